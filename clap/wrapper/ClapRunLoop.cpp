/*
 * Receives the host's timer and file-descriptor callbacks through two extension tables and
 * forwards each to the instance. The instance passes it on to its runLoop only on the main thread
 * and only when a runLoop exists. HostRunLoop then ignores timer ids and descriptors it did not
 * register itself.
 */
#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

// The host's timer and file-descriptor callbacks, which drive JUCE's message loop.

namespace murlo::clap
{
namespace
{
void CLAP_ABI timerFired (const clap_plugin_t* p, clap_id timerId)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->onTimer (timerId);
}

void CLAP_ABI fdReady (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->onFd (fd, flags);
}
} // namespace

const clap_plugin_timer_support_t timerSupportExtension { timerFired };
const clap_plugin_posix_fd_support_t posixFdSupportExtension { fdReady };

void ClapPluginInstance::onTimer (clap_id timerId)
{
    // A call that arrives before the runLoop exists, or off the main thread, is dropped without
    // notice.
    if (runLoop != nullptr && isMainThread())
        runLoop->onTimer (timerId);
}

void ClapPluginInstance::onFd (int fd, clap_posix_fd_flags_t flags)
{
    if (runLoop != nullptr && isMainThread())
        runLoop->onFd (fd, flags);
}

} // namespace murlo::clap
