#include "clap/wrapper/HostRunLoop.h"

#include "clap/wrapper/X11ErrorTrap.h"

#include <algorithm>

namespace juce
{
// JUCE's Linux message loop step, defined in juce_linux_Messaging.cpp; plug-in wrappers call it
// from the host's run loop instead of running JUCE's own dispatch loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace murlo::clap
{
namespace
{
template <typename Extension>
const Extension* hostExtension (const clap_host_t& host, const char* id)
{
    return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
}
} // namespace

HostRunLoop::HostRunLoop (const clap_host_t& hostToUse) : host (hostToUse)
{
    timers = hostExtension<clap_host_timer_support_t> (host, CLAP_EXT_TIMER_SUPPORT);
    descriptors = hostExtension<clap_host_posix_fd_support_t> (host, CLAP_EXT_POSIX_FD_SUPPORT);

    if (timers != nullptr && (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
        timers = nullptr;

    if (descriptors != nullptr && (descriptors->register_fd == nullptr || descriptors->unregister_fd == nullptr))
        descriptors = nullptr;

    // A host that watches JUCE's descriptors is woken by every message JUCE posts (its timers
    // and async updates go through its queue, the editor's events through the X11 connection):
    // a timer of ours would only wake it sixty times a second for nothing.
    if (timers != nullptr && descriptors == nullptr)
    {
        clap_id id = CLAP_INVALID_ID;
        if (timers->register_timer (&host, timerPeriodMs, &id))
            timerId = id;
    }

    if (descriptors != nullptr)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        syncDescriptors();
    }
}

HostRunLoop::~HostRunLoop()
{
    if (descriptors != nullptr)
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);

        for (auto fd : registeredFds)
            descriptors->unregister_fd (&host, fd);
    }

    if (timerId != CLAP_INVALID_ID)
        timers->unregister_timer (&host, timerId);
}

void HostRunLoop::pumpPendingMessages()
{
    // Bounded, so a message that posts another can't keep the host's main thread forever.
    for (int i = 0; i < 256; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

// JUCE's messages and events are where an open editor repaints and reads its X connection:
// each runs inside an X11ErrorTrap, so the errors of our requests never reach the host.

void HostRunLoop::onTimer (clap_id id)
{
    if (id != timerId)
        return;

    const X11ErrorTrap trap;
    pumpPendingMessages();
}

void HostRunLoop::onFd (int fd, clap_posix_fd_flags_t)
{
    if (std::find (registeredFds.begin(), registeredFds.end(), fd) == registeredFds.end())
        return;

    const X11ErrorTrap trap;
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void HostRunLoop::onMainThread()
{
    const X11ErrorTrap trap;

    if (descriptorsChanged.exchange (false))
        syncDescriptors();

    if (! isDrivenByHostTimer())
        pumpPendingMessages();
}

void HostRunLoop::refreshDescriptors()
{
    if (descriptors != nullptr && descriptorsChanged.exchange (false))
        syncDescriptors();
}

void HostRunLoop::fdCallbacksChanged()
{
    // JUCE may add a descriptor on any thread; the host accepts them on its main thread only.
    descriptorsChanged = true;

    if (host.request_callback != nullptr)
        host.request_callback (&host);
}

void HostRunLoop::syncDescriptors()
{
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (wanted.begin(), wanted.end());

    for (auto fd : registeredFds)
        if (! std::binary_search (wanted.begin(), wanted.end(), fd))
            descriptors->unregister_fd (&host, fd);

    std::vector<int> accepted;
    for (auto fd : wanted)
    {
        const auto known = std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end();
        if (known || descriptors->register_fd (&host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
            accepted.push_back (fd);
    }

    registeredFds = std::move (accepted);
}

} // namespace murlo::clap
