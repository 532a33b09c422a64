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
*/
class DeferredSnapshotRecall : private juce::Timer
{
public:
    explicit DeferredSnapshotRecall (std::function<void (int)> recallOnMessageThread);
    ~DeferredSnapshotRecall() override;

    /** Lock-free and allocation-free: safe on the audio thread. */
    void post (int slot) noexcept { pendingSlot.store (slot); }

    /** True when the caller may recall at once (it is the message thread). */
    static bool canRecallHere() noexcept;

    /** Recalls the latest posted slot, if any; the message-thread timer calls this. */
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    static constexpr int nothingPending = -1;
    static constexpr int pollIntervalMs = 20;

    std::function<void (int)> recall;
    std::atomic<int> pendingSlot { nothingPending };

    JUCE_DECLARE_NON_COPYABLE (DeferredSnapshotRecall)
};

} // namespace orrin
