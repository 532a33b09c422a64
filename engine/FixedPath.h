#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstring>

namespace orrin
{

/** A file path held in fixed storage, so the audio thread can take and pass on a path
    without allocating or freeing memory (copying a juce::File could release the last
    reference to a string there).

    A path that does not fit is stored as empty: the kernel refuses paths of PATH_MAX bytes
    or more anyway, so such a file counts as missing.
*/
class FixedPath
{
public:
    static constexpr size_t capacity = 4096;

    /** Copies the file's full path; real-time safe (JUCE strings are stored as UTF-8). */
    void assign (const juce::File& file) noexcept
    {
        const auto& path = file.getFullPathName();
        const auto numBytes = path.getNumBytesAsUTF8();

        if (numBytes >= capacity)
        {
            clear();
            return;
        }

        std::memcpy (text.data(), path.toRawUTF8(), numBytes);
        text[numBytes] = 0;
    }

    void clear() noexcept { text[0] = 0; }

    bool isEmpty() const noexcept { return text[0] == 0; }

    /** Builds the juce::File; allocates, so call it off the audio thread. */
    juce::File toFile() const
    {
        if (isEmpty())
            return {};

        return juce::File (juce::String::fromUTF8 (text.data()));
    }

private:
    std::array<char, capacity> text {};
};

} // namespace orrin
