#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace murlo::test
{

/** Puts something that is not a regular file under a file's name, as a folder copied from
    anywhere may hold: "fifo" (nobody writes to it), "dev-zero" (a link to the endless
    device), "directory" or "socket". Returns false when it could not be made. */
inline bool makeSpecialFile (const juce::String& kind, const juce::File& file)
{
    file.deleteRecursively();
    const auto path = file.getFullPathName();

    if (kind == "fifo")
        return ::mkfifo (path.toRawUTF8(), 0600) == 0;

    if (kind == "dev-zero")
        return ::symlink ("/dev/zero", path.toRawUTF8()) == 0;

    if (kind == "directory")
        return file.createDirectory().wasOk();

    if (kind == "socket")
    {
        // A socket's path must fit in 108 bytes; the folder's descriptor keeps it short.
        const auto folder = ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const auto sock = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto shortPath = "/proc/self/fd/" + juce::String (folder) + "/" + file.getFileName();
        shortPath.copyToUTF8 (address.sun_path, sizeof (address.sun_path));

        const auto bound = folder >= 0 && sock >= 0 && ::bind (sock, (const sockaddr*) &address, sizeof (address)) == 0;

        if (sock >= 0)
            ::close (sock);   // the socket's file stays behind, which is all the test needs

        if (folder >= 0)
            ::close (folder);

        return bound;
    }

    return false;
}

} // namespace murlo::test
