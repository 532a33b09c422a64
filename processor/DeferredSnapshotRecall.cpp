#include "processor/DeferredSnapshotRecall.h"

namespace orrin
{

DeferredSnapshotRecall::DeferredSnapshotRecall (juce::CriticalSection& stateLock,
                                                std::function<void (int)> recallOnMessageThread)
    : lock (stateLock), recall (std::move (recallOnMessageThread))
{
    // Registered with the framework's run loop, which the host's main loop polls through the
    // wrapper; the callback runs on the message thread.
    if (wake.getDescriptor() >= 0)
        juce::LinuxEventLoop::registerFdCallback (wake.getDescriptor(), [this] (int)
        {
            wake.take();
            deliverPending();
        });
}

DeferredSnapshotRecall::~DeferredSnapshotRecall()
{
    if (wake.getDescriptor() >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (wake.getDescriptor());
}

bool DeferredSnapshotRecall::canRecallHere() noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

void DeferredSnapshotRecall::deliverPending()
{
    if (! isPending())
        return;

    const juce::ScopedLock sl (lock);
    const auto slot = pendingSlot.exchange (nothingPending);

    if (slot != nothingPending && recall)
        recall (slot);
}

} // namespace orrin
