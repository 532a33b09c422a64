#pragma once

#include "engine/WakeSignal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace orrin
{

/** Carries a snapshot recall requested off the message thread over to the message thread.

    Host automation of "Snapshot" arrives on the audio thread, where decoding and parsing a
    snapshot (allocation, locks) must not run. The audio thread only stores the slot in an
    atomic and raises a wake signal whose descriptor the message loop polls, so the message
    thread recalls at its next turn; nothing runs on it while no recall waits. The latest
    request wins.

    Whatever the user does later to replace the sound (a state load, a preset, a paste, a
    recall from the menu, the randomizer) cancels a request still waiting: the recall must not
    overwrite the newer sound. Delivery takes the state lock before it looks at the request,
    and those actions cancel under the same lock, so a recall is either applied before them or
    not at all.
*/
class DeferredSnapshotRecall
{
public:
    DeferredSnapshotRecall (juce::CriticalSection& stateLock, std::function<void (int)> recallOnMessageThread);
    ~DeferredSnapshotRecall();

    /** Lock-free, allocation-free and never blocks: safe on the audio thread. */
    void post (int slot) noexcept
    {
        pendingSlot.store (slot);
        wake.signal();
    }

    /** Drops a request not yet delivered; call with the state lock held. */
    void cancel() noexcept { pendingSlot.store (nothingPending); }

    /** True when a request waits for the message thread. */
    bool isPending() const noexcept { return pendingSlot.load() != nothingPending; }

    /** True when the caller may recall at once (it is the message thread). */
    static bool canRecallHere() noexcept;

    /** Recalls the latest posted slot, if any; the message loop calls this when woken. */
    void deliverPending();

private:
    static constexpr int nothingPending = -1;

    juce::CriticalSection& lock;
    std::function<void (int)> recall;
    std::atomic<int> pendingSlot { nothingPending };
    WakeSignal wake;

    JUCE_DECLARE_NON_COPYABLE (DeferredSnapshotRecall)
};

} // namespace orrin
