#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace orrin
{

/** Reads a whole file from a folder that anybody may have filled (a bank, say) without
    trusting what its name leads to.

    A name may lead to a FIFO, whose open waits for a writer for ever; to a device such as
    /dev/zero, which never ends; to a folder or a socket. The file is therefore opened without
    waiting (O_NONBLOCK) and only then looked at: the type and size checked are those of the
    open descriptor, so nothing can be swapped in between the check and the read.
*/
struct RegularFile
{
    /** Asked between slices of the read; true ends it with nothing. */
    using StopQuery = std::function<bool()>;

    /** The whole content of a regular file of at most maxBytes, or nothing when the path
        leads to anything else, the file is larger (also when it grows while being read),
        cannot be read, or shouldStop said so. */
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes,
                                                  const StopQuery& shouldStop = {});
};

} // namespace orrin
