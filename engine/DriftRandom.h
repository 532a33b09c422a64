#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

namespace murlo
{

/** juce::Random's nextFloat() sequence with the seed held in a local, so a per-sample loop
    keeps the generator in a register instead of calling out of line for every draw. It
    starts from a Random's seed and hands the seed back, so draws made here and draws made
    through the Random form one sequence.
*/
struct InlineRandom
{
    explicit InlineRandom (const juce::Random& source) noexcept : seed (source.getSeed()) {}

    void writeBack (juce::Random& target) const noexcept { target.setSeed (seed); }

    // The same recurrence, conversion and upper limit as juce::Random::nextInt/nextFloat.
    int nextInt() noexcept
    {
        seed = (juce::int64) (((((juce::uint64) seed) * 0x5deece66dLL) + 11) & 0xffffffffffffLL);
        return (int) (seed >> 16);
    }

    float nextFloat() noexcept
    {
        const auto result = static_cast<float> (static_cast<juce::uint32> (nextInt()))
                          / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    juce::int64 seed;
};

} // namespace murlo
