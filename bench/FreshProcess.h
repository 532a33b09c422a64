#pragma once

#include <dlfcn.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace murlo::bench
{

/** Whether the plug-in file is loaded in this process already: a child forked from it would
    not be the fresh process a host gives a plug-in. */
inline bool pluginFileAlreadyLoaded (const char* path)
{
    void* loaded = dlopen (path, RTLD_NOW | RTLD_NOLOAD);
    if (loaded != nullptr)
        dlclose (loaded);
    return loaded != nullptr;
}

/** Runs `measure` in a forked child, a process into which the plug-in file is loaded for the
    first time, and hands back what it measured (plain data); nothing when the child did not
    report. */
template <typename Figures, typename Measure>
std::optional<Figures> measureInAFreshProcess (Measure&& measure)
{
    int channel[2];
    if (pipe (channel) != 0)
        return std::nullopt;

    const auto child = fork();
    if (child == 0)
    {
        close (channel[0]);
        const Figures measured = measure();
        (void) ! write (channel[1], &measured, sizeof (measured));
        close (channel[1]);
        _exit (0);
    }

    close (channel[1]);
    Figures figures {};
    const auto got = read (channel[0], &figures, sizeof (figures));
    close (channel[0]);
    int status = 0;
    waitpid (child, &status, 0);

    if (got != (ssize_t) sizeof (figures))
        return std::nullopt;

    return figures;
}

} // namespace murlo::bench
