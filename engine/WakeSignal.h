#pragma once

#include <atomic>

namespace orrin
{

/** Wakes a sleeping thread, or the message loop, on behalf of a thread that may not wait or
    lock: the audio thread.

    signal() raises a flag and, only when the flag was down, adds one to an eventfd: no lock,
    no allocation and at most one non-blocking system call per wake, however often it is
    raised before the woken side gets round to it. The woken side sees the descriptor become
    readable, in wait() on a thread of its own or through a run loop that polls descriptors
    (the message loop), and calls take() before it looks for the work that was announced, so
    a signal raised while it works wakes it once more instead of being lost.
*/
class WakeSignal
{
public:
    WakeSignal();
    ~WakeSignal();

    /** Wait-free, allocation-free and never blocks: safe on the audio thread. */
    void signal() noexcept;

    /** Lowers the flag and empties the descriptor; call before looking for work. Whatever the
        signalling thread wrote before its signal() is visible after this. */
    void take() noexcept;

    /** Sleeps until a signal waits to be taken. */
    void wait() const noexcept;

    /** Readable while a signal waits to be taken; for run loops that poll descriptors.
        Negative when the process has no descriptor left to give. */
    int getDescriptor() const noexcept { return descriptor; }

private:
    const int descriptor;
    std::atomic<bool> raised { false };

    WakeSignal (const WakeSignal&) = delete;
    WakeSignal& operator= (const WakeSignal&) = delete;
};

} // namespace orrin
