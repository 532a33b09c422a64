#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

#include <emmintrin.h>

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

/** The inverse of an odd number modulo 2^64 (so also modulo any smaller power of two):
    Newton's iteration doubles the number of correct low bits each time. */
constexpr juce::uint64 inverseModulo2To64 (juce::uint64 a) noexcept
{
    juce::uint64 x = a;   // right in the lowest 3 bits for any odd a

    for (int i = 0; i < 5; ++i)
        x *= 2 - a * x;

    return x;
}

/** The same sequence drawn in pairs, each pair's two draws from a recurrence of its own.

    Draw 2k + 1 follows from draw 2k - 1 by two steps of the generator, which fold into one
    step with the squared multiplier: the two halves of each pair then depend only on the
    previous pair's halves, and a loop runs the two recurrences side by side instead of one
    after the other. The draws come out as the 32-bit integers behind nextFloat(), so a
    vectorised loop can turn many into floats at once (toFloat()). The values and their order
    are juce::Random's.
*/
struct InlineRandomPairs
{
    explicit InlineRandomPairs (const juce::Random& source) noexcept
        : second ((juce::uint64) source.getSeed() << 16),
          first ((second - shiftedIncrement) * inverseMultiplier)   // the seed one draw back
    {
    }

    /** Hands the seed on. (By assignment: setSeed() first asks, out of line, whether the
        target is JUCE's shared generator, which costs more than the rest of the hand-over.) */
    void writeBack (juce::Random& target) const noexcept { target = juce::Random ((juce::int64) (second >> 16)); }

    /** The integers of the next two draws, in order. */
    void nextInts (juce::uint32& a, juce::uint32& b) noexcept
    {
        first = first * pairMultiplier + shiftedPairIncrement;
        second = second * pairMultiplier + shiftedPairIncrement;
        a = (juce::uint32) (first >> 32);
        b = (juce::uint32) (second >> 32);
    }

    /** The next two draws as juce::Random::nextFloat() gives them, in lanes 0 and 1 (2 and 3
        hold 0). */
    __m128 nextFloatPair() noexcept
    {
        juce::uint32 a, b;
        nextInts (a, b);
        return floatPairOf (a, b);
    }

    /** toFloat() of two integers, in lanes 0 and 1 (2 and 3 hold 0). Each integer is below
        2^32, so converting it as a 64-bit integer gives the nearest float, as nextFloat()'s
        conversion of the unsigned integer does: fewer steps than the split conversion. */
    static __m128 floatPairOf (juce::uint32 a, juce::uint32 b) noexcept
    {
        const auto pair = _mm_unpacklo_ps (_mm_cvtsi64_ss (_mm_setzero_ps(), (long long) a),
                                           _mm_cvtsi64_ss (_mm_setzero_ps(), (long long) b));
        const auto result = _mm_mul_ps (pair, _mm_set1_ps (1.0f / 4294967296.0f));   // exact: a power of two

        // An integer that rounds up to 2^32 gives 1, which nextFloat() takes back by an epsilon.
        const auto isOne = _mm_cmpeq_ps (result, _mm_set1_ps (1.0f));
        return _mm_sub_ps (result, _mm_and_ps (isOne, _mm_set1_ps (std::numeric_limits<float>::epsilon())));
    }

    /** Two lanes of scale factors (lanes 2 and 3 at 0) folded for scaledFloatPairOf(). */
    struct Scale
    {
        explicit Scale (__m128 scale) noexcept
            : factor (_mm_mul_ps (scale, _mm_set1_ps (1.0f / 4294967296.0f))),
              topFix (_mm_sub_ps (scale, _mm_mul_ps (scale, _mm_set1_ps (1.0f - std::numeric_limits<float>::epsilon()))))
        {
        }

        __m128 factor, topFix;
    };

    /** The next two draws times scale, as scale * nextFloatPair() gives them, with one
        multiplication fewer. */
    __m128 nextScaledFloatPair (const Scale& scale) noexcept
    {
        juce::uint32 a, b;
        nextInts (a, b);
        return scaledFloatPairOf (a, b, scale);
    }

    /** scale * floatPairOf (a, b), bit for bit, for scale factors of normal size. The power of
        two that turns an integer into a draw moves into the factor exactly, so one rounding
        is left, as in the product of the draw. An integer that rounds up to 2^32 gives scale
        itself, where the draw held below 1 gives scale times (1 - epsilon): the two lie within
        a factor of two, so topFix, their difference, and scale minus it are both exact. */
    static __m128 scaledFloatPairOf (juce::uint32 a, juce::uint32 b, const Scale& scale) noexcept
    {
        const auto pair = _mm_unpacklo_ps (_mm_cvtsi64_ss (_mm_setzero_ps(), (long long) a),
                                           _mm_cvtsi64_ss (_mm_setzero_ps(), (long long) b));
        const auto isTop = _mm_cmpeq_ps (pair, _mm_set1_ps (4294967296.0f));
        return _mm_sub_ps (_mm_mul_ps (pair, scale.factor), _mm_and_ps (isTop, scale.topFix));
    }

    /** juce::Random::nextFloat()'s float for a drawn integer. The integer converts as its two
        16-bit halves, both exact, with one rounding in their sum: the nearest float, as the
        direct conversion gives, in a form SSE2 has for four at once. */
    static float toFloat (juce::uint32 drawn) noexcept
    {
        const auto value = (float) (int) (drawn >> 16) * 65536.0f + (float) (int) (drawn & 0xffffu);
        const auto result = value * (1.0f / 4294967296.0f);   // exact: a power of two
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    /** toFloat() of four integers at once. */
    static __m128 toFloats (__m128i drawn) noexcept
    {
        const auto high = _mm_cvtepi32_ps (_mm_srli_epi32 (drawn, 16));
        const auto low = _mm_cvtepi32_ps (_mm_and_si128 (drawn, _mm_set1_epi32 (0xffff)));
        const auto value = _mm_add_ps (_mm_mul_ps (high, _mm_set1_ps (65536.0f)), low);
        const auto result = _mm_mul_ps (value, _mm_set1_ps (1.0f / 4294967296.0f));
        const auto isOne = _mm_cmpeq_ps (result, _mm_set1_ps (1.0f));
        return _mm_or_ps (_mm_andnot_ps (isOne, result),
                          _mm_and_ps (isOne, _mm_set1_ps (1.0f - std::numeric_limits<float>::epsilon())));
    }

private:
    static constexpr juce::uint64 multiplier = 0x5deece66dULL, increment = 11, mask = 0xffffffffffffULL;
    static constexpr juce::uint64 pairMultiplier = (multiplier * multiplier) & mask;
    static constexpr juce::uint64 pairIncrement = (multiplier * increment + increment) & mask;
    static constexpr juce::uint64 inverseMultiplier = inverseModulo2To64 (multiplier);
    static_assert (((multiplier * inverseMultiplier) & mask) == 1);

    // The 48-bit seeds are kept 16 bits up, in the top of 64: arithmetic modulo 2^64 then is
    // the generator's modulo 2^48, with no mask to apply after each step, and a draw's 32
    // bits are the top 32.
    static constexpr juce::uint64 shiftedIncrement = increment << 16, shiftedPairIncrement = pairIncrement << 16;

    juce::uint64 second, first;
};

} // namespace murlo
