#include <gtest/gtest.h>

#include "engine/DriftRandom.h"

#include <cstring>

namespace
{

using murlo::InlineRandomPairs;

// juce::Random::nextFloat()'s own arithmetic on a drawn integer.
float referenceFloat (juce::uint32 drawn)
{
    const auto result = static_cast<float> (drawn) / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
    return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
}

std::uint32_t bitsOf (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

TEST (DriftRandom, PairsFollowJuceRandomsSequenceAndHandItOn)
{
    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) -1, (juce::int64) 0x123456789abLL,
                                    (juce::int64) 0xffffffffffffLL, (juce::int64) 977 })
    {
        juce::Random reference (seed), source (seed);
        InlineRandomPairs pairs (source);

        for (int k = 0; k < 5000; ++k)
        {
            juce::uint32 a = 0, b = 0;
            pairs.nextInts (a, b);
            ASSERT_EQ (bitsOf (InlineRandomPairs::toFloat (a)), bitsOf (reference.nextFloat())) << seed << " pair " << k;
            ASSERT_EQ (bitsOf (InlineRandomPairs::toFloat (b)), bitsOf (reference.nextFloat())) << seed << " pair " << k;
        }

        // The pair of floats at once takes the same draws on.
        for (int k = 0; k < 5000; ++k)
        {
            alignas (16) float two[4];
            _mm_store_ps (two, pairs.nextFloatPair());
            ASSERT_EQ (bitsOf (two[0]), bitsOf (reference.nextFloat())) << seed << " float pair " << k;
            ASSERT_EQ (bitsOf (two[1]), bitsOf (reference.nextFloat())) << seed << " float pair " << k;
            ASSERT_EQ (two[2], 0.0f);
            ASSERT_EQ (two[3], 0.0f);
        }

        // So do the scaled pairs.
        const InlineRandomPairs::Scale scale (_mm_setr_ps (0.0096f, 0.0088f, 0.0f, 0.0f));

        for (int k = 0; k < 5000; ++k)
        {
            alignas (16) float two[4];
            _mm_store_ps (two, pairs.nextScaledFloatPair (scale));
            ASSERT_EQ (bitsOf (two[0]), bitsOf (0.0096f * reference.nextFloat())) << seed << " scaled pair " << k;
            ASSERT_EQ (bitsOf (two[1]), bitsOf (0.0088f * reference.nextFloat())) << seed << " scaled pair " << k;
        }

        // Draws made afterwards through the Random continue the same sequence.
        pairs.writeBack (source);
        EXPECT_EQ (source.nextFloat(), reference.nextFloat()) << seed;
        EXPECT_EQ (source.nextInt(), reference.nextInt()) << seed;
    }
}

// The split conversion and the pair's 64-bit one must round exactly as the direct one: every
// 257th integer, and every one near the top, where floats are 256 apart and the largest round
// up to 1 (then held below it).
TEST (DriftRandom, FloatsAreNextFloatsForEveryKindOfInteger)
{
    auto check = [] (juce::uint32 first)
    {
        alignas (16) juce::uint32 drawn[4] = { first, first + 1, first + 2, first + 3 };
        alignas (16) float four[4];
        _mm_store_ps (four, InlineRandomPairs::toFloats (_mm_load_si128 ((const __m128i*) drawn)));

        alignas (16) float pairs[2][4];
        _mm_store_ps (pairs[0], InlineRandomPairs::floatPairOf (drawn[0], drawn[1]));
        _mm_store_ps (pairs[1], InlineRandomPairs::floatPairOf (drawn[2], drawn[3]));

        // Scaled draws (the drift's two depths, and factors with long and short mantissas)
        // against the product of the draw.
        for (const auto factor : { 0.0096f, 0.0088f, 1.0f, 0.1f, 3.0f, 1.0f - std::numeric_limits<float>::epsilon(), 1.7e-20f })
        {
            const InlineRandomPairs::Scale scale (_mm_setr_ps (factor, factor * 0.75f, 0.0f, 0.0f));
            alignas (16) float scaled[4];
            _mm_store_ps (scaled, InlineRandomPairs::scaledFloatPairOf (drawn[0], drawn[3], scale));
            ASSERT_EQ (bitsOf (scaled[0]), bitsOf (factor * referenceFloat (drawn[0]))) << drawn[0] << " x " << factor;
            ASSERT_EQ (bitsOf (scaled[1]), bitsOf (factor * 0.75f * referenceFloat (drawn[3]))) << drawn[3] << " x " << factor;
            ASSERT_EQ (scaled[2], 0.0f);
            ASSERT_EQ (scaled[3], 0.0f);
        }

        for (int k = 0; k < 4; ++k)
        {
            const auto expected = bitsOf (referenceFloat (drawn[k]));
            ASSERT_EQ (bitsOf (InlineRandomPairs::toFloat (drawn[k])), expected) << drawn[k];
            ASSERT_EQ (bitsOf (four[k]), expected) << drawn[k];
            ASSERT_EQ (bitsOf (pairs[k / 2][k % 2]), expected) << drawn[k];
        }
    };

    for (juce::uint64 x = 0; x + 3 <= 0xffffffffULL; x += 257 * 4)
        check ((juce::uint32) x);

    for (juce::uint64 x = 0xffffffffULL - 4096 + 1; x + 3 <= 0xffffffffULL; x += 4)
        check ((juce::uint32) x);

    for (juce::uint32 x = 0; x < 4096; x += 4)
        check (x);

    EXPECT_EQ (InlineRandomPairs::toFloat (0xffffffffu), 1.0f - std::numeric_limits<float>::epsilon());
    EXPECT_EQ (_mm_cvtss_f32 (InlineRandomPairs::floatPairOf (0xffffffffu, 0)), 1.0f - std::numeric_limits<float>::epsilon());
}

} // namespace
