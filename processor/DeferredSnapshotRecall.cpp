#include "processor/DeferredSnapshotRecall.h"

namespace orrin
{

DeferredSnapshotRecall::DeferredSnapshotRecall (juce::CriticalSection& stateLock,
                                                std::function<void (int)> recallOnMessageThread)
    : lock (stateLock), recall (std::move (recallOnMessageThread))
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
    // Cheap check first: the timer runs every 20 ms and nearly always finds nothing.
    if (! isPending())
        return;

    const juce::ScopedLock sl (lock);
    const auto slot = pendingSlot.exchange (nothingPending);

    if (slot != nothingPending && recall)
        recall (slot);
}

} // namespace orrin
