#include "toolkit/DesktopOpener.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orrin
{

namespace
{
    // The desktop's opener first; on a machine without one, the browsers the framework's own
    // opener would have tried next.
    const char* const openerCandidates[] = { "xdg-open", "/etc/alternatives/x-www-browser", "firefox", "mozilla",
                                             "google-chrome", "chromium-browser", "opera", "konqueror" };

    bool isExecutableFile (const std::string& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() && ::access (path.c_str(), X_OK) == 0;
    }

    /** The full path of a program, looked up along PATH the way a shell would. */
    std::string findProgram (const std::string& name)
    {
        if (name.find ('/') != std::string::npos)
            return isExecutableFile (name) ? name : std::string();

        const auto* pathVariable = std::getenv ("PATH");
        const auto folders = juce::StringArray::fromTokens (pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin", ":", {});

        for (const auto& folder : folders)
        {
            const auto candidate = (folder + "/" + juce::String (name)).toStdString();

            if (isExecutableFile (candidate))
                return candidate;
        }

        return {};
    }

    std::string findOpener()
    {
        for (const auto* candidate : openerCandidates)
            if (auto path = findProgram (candidate); ! path.empty())
                return path;

        return {};
    }

    /** Runs in the opener's process between fork and exec, so only async-signal-safe calls:
        it must not inherit the host's blocked signals, ignored children, stdin or any other
        open file. */
    void detachFromHost (long highestDescriptor)
    {
        ::setsid();

        sigset_t none;
        sigemptyset (&none);
        ::sigprocmask (SIG_SETMASK, &none, nullptr);
        ::signal (SIGPIPE, SIG_DFL);
        ::signal (SIGCHLD, SIG_DFL);

        if (const auto devNull = ::open ("/dev/null", O_RDONLY); devNull >= 0)
        {
            ::dup2 (devNull, STDIN_FILENO);

            if (devNull != STDIN_FILENO)
                ::close (devNull);
        }

        if (::close_range (3, ~0u, 0) != 0)
            for (long descriptor = 3; descriptor <= highestDescriptor; ++descriptor)
                ::close ((int) descriptor);
    }

    /** Starts program with one argument in a grandchild process. The child in between exits
        at once, so the opener is adopted (and later reaped) by the system, however long it
        runs. */
    bool startDetached (std::string program, std::string argument)
    {
        // Everything the new processes use is made before the fork: after it, in a process
        // with other threads, allocating or locking could deadlock.
        char* const arguments[] = { program.data(), argument.data(), nullptr };
        const auto openMax = ::sysconf (_SC_OPEN_MAX);
        const auto highestDescriptor = openMax > 0 ? std::min (openMax, 1L << 20) : 1024L;

        const auto child = ::fork();

        if (child < 0)
            return false;

        if (child == 0)
        {
            if (::fork() == 0)
            {
                detachFromHost (highestDescriptor);
                ::execve (arguments[0], arguments, environ);
                ::_exit (127);
            }

            ::_exit (0);
        }

        int status = 0;

        while (::waitpid (child, &status, 0) < 0)
            if (errno != EINTR)
                return errno == ECHILD;   // the host ignores SIGCHLD: the child was reaped for us

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    bool startOpenerWith (const juce::String& argument)
    {
        const auto opener = findOpener();
        return ! opener.empty() && startDetached (opener, argument.toStdString());
    }
}

bool DesktopOpener::showFolderOf (const juce::File& fileOrFolder)
{
    if (fileOrFolder == juce::File())
        return false;

    if (fileOrFolder.isDirectory())
        return startOpenerWith (fileOrFolder.getFullPathName());

    const auto parent = fileOrFolder.getParentDirectory();
    return parent.isDirectory() && startOpenerWith (parent.getFullPathName());
}

bool DesktopOpener::isWebAddress (const juce::String& address)
{
    const auto hasWebScheme = address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://");
    const auto afterScheme = address.fromFirstOccurrenceOf ("://", false, false);
    return hasWebScheme && afterScheme.isNotEmpty() && ! afterScheme.startsWithChar ('/');
}

bool DesktopOpener::openWebAddress (const juce::URL& address)
{
    const auto text = address.toString (true);
    return isWebAddress (text) && startOpenerWith (text);
}

} // namespace orrin
