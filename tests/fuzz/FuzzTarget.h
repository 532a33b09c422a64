#pragma once

#include "processor/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/** One fuzz target per kind of outside data the plug-in reads.

    A target is a plain function of the input bytes. The same functions run under libFuzzer
    (one executable per target, clang build) and under GoogleTest, which replays the seed
    corpus and every checked-in regression input in the normal and the sanitizer builds.
*/
namespace murlo::fuzz
{
using TargetFunction = void (*) (const std::uint8_t* data, std::size_t size);

struct Target
{
    const char* name;
    TargetFunction run;
};

/** Every target linked into this program, in registration order. */
std::vector<Target>& targets();
const Target* findTarget (const juce::String& name);

struct Registrar
{
    Registrar (const char* name, TargetFunction run) { targets().push_back ({ name, run }); }
};

/** Stops the run when a property of the product does not hold; libFuzzer keeps the input. */
[[noreturn]] void fail (const char* what, const char* file, int line);

/** Reads the input as a few independent fields: a selector byte, then the rest. */
struct InputReader
{
    InputReader (const std::uint8_t* d, std::size_t n) : data (d), size (n) {}

    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }

    /** Text up to the next zero byte (or the end), read the way the product reads text from
        outside: malformed UTF-8 becomes U+FFFD. The framework's own fromUTF8 would keep a
        stray lead byte, and the target's first walk over the text would read past its end. */
    juce::String text()
    {
        const auto start = pos;
        while (pos < size && data[pos] != 0)
            ++pos;
        auto s = orrin::Utf8Text::fromBytes (data + start, pos - start);
        if (pos < size)
            ++pos;
        return s;
    }

    juce::MemoryBlock rest()
    {
        juce::MemoryBlock block (data + pos, size - pos);
        pos = size;
        return block;
    }

    bool empty() const { return pos >= size; }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

/** A folder of this process's own for files a target writes, emptied on every call. */
juce::File freshScratchFolder (const juce::String& name);

/** Writes bytes to a file, creating its folder. */
void writeFile (const juce::File& file, const void* data, std::size_t size);
} // namespace murlo::fuzz

#define MURLO_FUZZ_TARGET(name)                                                                 \
    static void murloFuzz_##name (const std::uint8_t*, std::size_t);                           \
    static const ::murlo::fuzz::Registrar murloFuzzRegistrar_##name (#name, murloFuzz_##name); \
    static void murloFuzz_##name (const std::uint8_t* data, std::size_t size)

#define MURLO_FUZZ_CHECK(condition)                                      \
    do                                                                   \
    {                                                                    \
        if (! (condition))                                               \
            ::murlo::fuzz::fail (#condition, __FILE__, __LINE__);        \
    } while (false)
