#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace orrin
{

/** Carries a snapshot recall requested off the message thread over to the message thread.

    Host automation of "Snapshot" arrives on the audio thread, where decoding and parsing a
    snapshot (allocation, locks) must not run. The audio thread only stores the slot in an
    atomic; a short message-thread timer picks it up. The latest request wins.

    A state load or a preset that lands while a request waits replaces what the request
    asked for, so it cancels the request: the recall must not overwrite the session the host
    restored after it. Delivery takes the state lock before it looks at the request, and the
    loads cancel under the same lock, so a recall is either applied before a load or not at all.
*/
class DeferredSnapshotRecall : private juce::Timer
{
public:
    DeferredSnapshotRecall (juce::CriticalSection& stateLock, std::function<void (int)> recallOnMessageThread);
    ~DeferredSnapshotRecall() override;

    /** Lock-free and allocation-free: safe on the audio thread. */
    void post (int slot) noexcept { pendingSlot.store (slot); }

    /** Drops a request not yet delivered; call with the state lock held. */
    void cancel() noexcept { pendingSlot.store (nothingPending); }

    /** True when a request waits for the message thread. */
    bool isPending() const noexcept { return pendingSlot.load() != nothingPending; }

    /** True when the caller may recall at once (it is the message thread). */
    static bool canRecallHere() noexcept;

    /** Recalls the latest posted slot, if any; the message-thread timer calls this. */
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    static constexpr int nothingPending = -1;
    static constexpr int pollIntervalMs = 20;

    juce::CriticalSection& lock;
    std::function<void (int)> recall;
    std::atomic<int> pendingSlot { nothingPending };

    JUCE_DECLARE_NON_COPYABLE (DeferredSnapshotRecall)
};

} // namespace orrin
