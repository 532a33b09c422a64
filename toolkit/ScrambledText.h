#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace orrin
{

/** Short fixed texts kept XOR-ed in the binary, so a plain string search of the plug-in
    does not find them. Decoding happens on each call; only interface code uses it. */
struct ScrambledText
{
    static constexpr unsigned char key = 0x5a;

    template <std::size_t size>
    static juce::String decode (const unsigned char (&bytes)[size])
    {
        char text[size + 1] {};

        for (std::size_t i = 0; i < size; ++i)
            text[i] = (char) (bytes[i] ^ key);

        return juce::String::fromUTF8 (text, (int) size);
    }
};

} // namespace orrin
