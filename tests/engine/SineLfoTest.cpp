#include "engine/SineLfo.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using orrin::SineLfo;
using orrin::test::pi;

TEST (SineLfo, UnipolarSineFromThePhaseBeforeTheStep)
{
    SineLfo sine;
    sine.setSampleRate (48000.0f);
    sine.setFrequency (3.0f);

    // The phase is kept in single precision: follow the same float sum of steps.
    const float step = (float) (3.0 * 2.0 * pi / 48000.0);
    float phase = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        ASSERT_NEAR (sine.nextValue(), 0.5 * (1.0 + std::sin ((double) phase)), 1.0e-6) << n;
        phase += step;
        if (phase > (float) (2.0 * pi))
            phase -= (float) (2.0 * pi);
    }
}

TEST (SineLfo, QuarterCycleSteps)
{
    SineLfo sine;
    sine.setSampleRate (4.0f);
    sine.setFrequency (1.0f);

    const float expected[] = { 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f };
    for (const float e : expected)
        EXPECT_NEAR (sine.nextValue(), e, 1.0e-6f);
}

TEST (SineLfo, FrequencyFloorAndCeiling)
{
    SineLfo sine;
    sine.setSampleRate (48000.0f);

    for (const float hz : { 0.0f, -2.0f, std::nanf ("") })
    {
        sine.setFrequency (hz);
        EXPECT_EQ (sine.getFrequency(), 0.0001f) << hz;
    }

    sine.setFrequency (1.0e9f);
    for (int n = 0; n < 1000; ++n)
    {
        ASSERT_TRUE (std::isfinite (sine.nextValue()));
        ASSERT_LE (sine.getPhase(), 2.0f * (float) pi);
    }
}

float floatFromBits (std::uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

std::uint32_t bitsOf (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

// The delay's read position hangs on the last bit of the sine, so the inline sine must be the
// library's, not merely close. Every 61st float of the cycle (all exponents, both sides of
// every quarter-turn switch), every float right around the switch points, and the values
// that leave the fast path.
TEST (SineLfo, SineIsTheLibrarysSineBitForBit)
{
    const auto end = bitsOf (2.0f * (float) pi + 0.01f);
    long checked = 0;

    for (std::uint32_t bits = 0; bits <= end; bits += 61, ++checked)
    {
        const auto x = floatFromBits (bits);
        ASSERT_EQ (bitsOf (SineLfo::sine (x)), bitsOf (std::sin (x))) << x;
    }

    EXPECT_GT (checked, 17000000);

    for (const double centre : { 2.4414062e-4, 0.75, 0.5 * pi, 0.75 * pi, pi, 1.25 * pi, 1.5 * pi, 1.75 * pi,
                                 2.0 * pi, 2.25 * pi, 119.99, 120.0 })
    {
        for (const double sign : { 1.0, -1.0 })
        {
            const auto middle = bitsOf ((float) (sign * centre));

            for (std::uint32_t bits = middle - 2000; bits <= middle + 2000; ++bits)
            {
                const auto x = floatFromBits (bits);
                ASSERT_EQ (bitsOf (SineLfo::sine (x)), bitsOf (std::sin (x))) << x;
            }
        }
    }

    for (const float x : { 0.0f, -0.0f, 1.0e-30f, -3.0f, 1000.0f, -1.0e20f, 3.0e38f })
        EXPECT_EQ (bitsOf (SineLfo::sine (x)), bitsOf (std::sin (x))) << x;

    EXPECT_TRUE (std::isnan (SineLfo::sine (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (SineLfo::sine (std::numeric_limits<float>::infinity())));
}

// The two-at-a-time form gives what nextValue() gives for each phase: every 211th float of the
// cycle, odd counts, and phases that leave its fast range (tiny, zero, beyond 120, NaN).
TEST (SineLfo, ValuesOfManyPhasesMatchOneAtATime)
{
    std::vector<float> phases;
    for (std::uint32_t bits = 0; bits <= bitsOf (2.0f * (float) pi + 0.01f); bits += 211)
        phases.push_back (floatFromBits (bits));

    for (const float x : { 0.0f, 1.0e-5f, 3.0f, 200.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 6.0f })
        phases.push_back (x);

    phases.push_back (1.0f);   // an odd count

    std::vector<float> values (phases.size());
    SineLfo::unipolarValues (phases.data(), values.data(), (int) phases.size());

    for (size_t i = 0; i < phases.size(); ++i)
    {
        const auto expected = (SineLfo::sine (phases[i]) + 1.0f) * 0.5f;
        if (std::isnan (expected))
            ASSERT_TRUE (std::isnan (values[i])) << i;
        else
            ASSERT_EQ (bitsOf (values[i]), bitsOf (expected)) << phases[i];
    }
}

// Groups of four that the block form evaluates with the sine's polynomial only, the cosine's
// only, or both: dense runs through every quarter turn (both signs), groups that straddle a
// quarter-turn edge in every arrangement, and groups with one phase outside the fast range in
// each position; then the tails of one to three phases.
TEST (SineLfo, GroupsOfEveryQuarterTurnMixMatchOneAtATime)
{
    std::vector<float> phases;

    for (const float sign : { 1.0f, -1.0f })
        for (std::uint32_t bits = bitsOf (0x1p-12f); bits <= bitsOf (2.0f * (float) pi + 0.01f); bits += 4099)
            phases.push_back (sign * floatFromBits (bits));

    for (int edge = -4; edge <= 8; ++edge)
    {
        const auto at = (float) (edge * 0.25 * pi);   // a quarter-turn edge, roughly

        for (int arrangement = 0; arrangement < 16; ++arrangement)
            for (int k = 0; k < 4; ++k)
                phases.push_back (at + ((arrangement >> k) & 1 ? 1.0e-3f : -1.0e-3f) * (float) (k + 1));
    }

    for (const float odd : { 0.0f, 1.0e-5f, 200.0f, -500.0f, std::numeric_limits<float>::quiet_NaN() })
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                phases.push_back (j == k ? odd : 1.0f + 0.5f * (float) j);

    for (const int tail : { 0, 1, 2, 3 })
    {
        const auto count = (int) (phases.size() / 4 * 4) - 4 + tail;
        std::vector<float> values ((size_t) count);
        SineLfo::unipolarValues (phases.data(), values.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto expected = (SineLfo::sine (phases[(size_t) i]) + 1.0f) * 0.5f;
            if (std::isnan (expected))
                ASSERT_TRUE (std::isnan (values[(size_t) i])) << i;
            else
                ASSERT_EQ (bitsOf (values[(size_t) i]), bitsOf (expected)) << phases[(size_t) i] << " at " << i;
        }
    }
}

} // namespace

namespace
{

// Phases in chunks against one at a time, bit for bit: slow rates (long runs inside a binade,
// below 1 radian too), fast ones that wrap every few samples, odd chunk sizes and a start
// right under the wrap; the step changes halfway, and again just before a long chunk. The
// chunks go through both forms, the one that works its runs out each time and the one that
// keeps them from chunk to chunk.
TEST (SineLfo, PhasesInChunksMatchOneAtATime)
{
    for (const float hz : { 0.2f, 0.7321f, 1.2f, 3.0f, 440.0f, 9000.0f, 22050.0f })
    {
        orrin::SineLfo chunked, kept, single;
        orrin::ExactRuns runs;
        for (auto* lfo : { &chunked, &kept, &single })
        {
            lfo->setSampleRate (44100.0f);
            lfo->setFrequency (hz);
        }

        int n = 0;
        for (int round = 0; round < 600; ++round)
        {
            if (round == 300)   // a new step from wherever the phase is
                for (auto* lfo : { &chunked, &kept, &single })
                    lfo->setFrequency (hz * 1.37f);

            for (const int size : { 1, 7, 32, 33, 64, 256, 64, 5 })
            {
                if (round == 450 && size == 64)   // again, just before a long chunk
                    for (auto* lfo : { &chunked, &kept, &single })
                        lfo->setFrequency (hz * 0.61f);

                std::vector<float> phases ((size_t) size), keptPhases ((size_t) size);
                chunked.nextPhases (phases.data(), size);
                kept.nextPhases (keptPhases.data(), size, runs);

                for (int i = 0; i < size; ++i, ++n)
                {
                    const auto expected = single.nextPhase();
                    ASSERT_EQ (std::memcmp (&phases[(size_t) i], &expected, sizeof (float)), 0) << hz << " Hz, sample " << n;
                    ASSERT_EQ (std::memcmp (&keptPhases[(size_t) i], &expected, sizeof (float)), 0) << hz << " Hz, kept, sample " << n;
                }

                ASSERT_EQ (chunked.getPhase(), single.getPhase()) << hz;
                ASSERT_EQ (kept.getPhase(), single.getPhase()) << hz;
            }
        }
    }
}

} // namespace
