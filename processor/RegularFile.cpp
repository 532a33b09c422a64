#include "processor/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrin
{
namespace
{
// Between two slices a stop request is seen; a megabyte reads in about a millisecond.
constexpr size_t sliceBytes = 1 << 20;

struct Descriptor
{
    explicit Descriptor (const char* path) : fd (::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }

    const int fd;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

/** Reads up to n bytes, retrying after signals; the count read, or -1 on an error. */
ssize_t readSome (int fd, void* into, size_t n)
{
    for (;;)
    {
        const auto got = ::read (fd, into, n);

        if (got >= 0 || errno != EINTR)
            return got;
    }
}
} // namespace

std::optional<juce::MemoryBlock> RegularFile::read (const juce::File& file, size_t maxBytes, const StopQuery& shouldStop)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return std::nullopt;

    const Descriptor descriptor (path.toRawUTF8());
    struct stat info;

    if (descriptor.fd < 0 || ::fstat (descriptor.fd, &info) != 0 || ! S_ISREG (info.st_mode)
        || info.st_size < 0 || (unsigned long long) info.st_size > maxBytes)
        return std::nullopt;

    // One byte more than allowed is asked for, so a file that grew since fstat is refused.
    juce::MemoryBlock bytes;
    size_t size = 0;

    for (;;)
    {
        if (shouldStop != nullptr && shouldStop())
            return std::nullopt;

        const auto wanted = std::min (sliceBytes, maxBytes + 1 - size);

        if (bytes.getSize() < size + wanted)
            bytes.setSize (std::max ((size_t) info.st_size + 1, size + wanted));

        const auto got = readSome (descriptor.fd, static_cast<char*> (bytes.getData()) + size, wanted);

        if (got < 0)
            return std::nullopt;

        if (got == 0)
            break;

        size += (size_t) got;

        if (size > maxBytes)
            return std::nullopt;
    }

    bytes.setSize (size);
    return bytes;
}

} // namespace orrin
