#include "processor/DeferredSnapshotRecall.h"

namespace orrin
{

DeferredSnapshotRecall::DeferredSnapshotRecall (std::function<void (int)> recallOnMessageThread)
    : recall (std::move (recallOnMessageThread))
{
    startTimer (pollIntervalMs);
}

DeferredSnapshotRecall::~DeferredSnapshotRecall()
{
    stopTimer();
}

bool DeferredSnapshotRecall::canRecallHere() noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

void DeferredSnapshotRecall::deliverPending()
{
    const auto slot = pendingSlot.exchange (nothingPending);

    if (slot != nothingPending && recall)
        recall (slot);
}

} // namespace orrin
