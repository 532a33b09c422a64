#pragma once

#include "clap/abi/ext/posix-fd-support.h"
#include "clap/abi/ext/timer-support.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <vector>

namespace murlo::clap
{

/** Runs JUCE's message loop on the host's main thread, the way a plug-in must on Linux.

    A plug-in may not start its own event loop: the host owns the main thread. So JUCE's file
    descriptors (its message queue, later the X11 connection of the editor) are registered with
    the host's posix-fd-support and dispatched when they become readable; everything JUCE has to
    do (timers, async updates, events) makes one of them readable, so the host sleeps while there
    is nothing. A host without posix-fd-support is asked for a timer that pumps JUCE's messages
    instead. A host without either still works; JUCE's messages are then only pumped when the
    host calls us on the main thread.
*/
class HostRunLoop final : private juce::LinuxEventLoopInternal::Listener
{
public:
    explicit HostRunLoop (const clap_host_t& host);
    ~HostRunLoop() override;

    void onTimer (clap_id timerId);
    void onFd (int fd, clap_posix_fd_flags_t flags);
    /** The host's main-thread callback: re-registers changed descriptors and, without a host
        timer, pumps pending messages. */
    void onMainThread();

    /** Hands descriptors JUCE added since the last look to the host now (main thread), e.g.
        the X11 connection an editor has just opened. */
    void refreshDescriptors();

    bool isDrivenByHostTimer() const noexcept { return timerId != CLAP_INVALID_ID; }

    /** Dispatches JUCE's pending messages on the calling (main) thread, a bounded number at a time. */
    static void pumpPendingMessages();

    static constexpr uint32_t timerPeriodMs = 16;

private:
    void fdCallbacksChanged() override;
    void syncDescriptors();

    const clap_host_t& host;
    const clap_host_timer_support_t* timers = nullptr;
    const clap_host_posix_fd_support_t* descriptors = nullptr;
    clap_id timerId = CLAP_INVALID_ID;
    std::vector<int> registeredFds;
    std::atomic<bool> descriptorsChanged { false };

    JUCE_DECLARE_NON_COPYABLE (HostRunLoop)
};

} // namespace murlo::clap
