#include "engine/Lfo.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <limits>

namespace
{

using orrin::Lfo;
using orrin::test::pi;

// The triangle that is 0 at phase 0 and 1 at a quarter cycle.
double referenceTriangle (double phase)
{
    return 2.0 / pi * std::asin (std::sin (phase));
}

TEST (Lfo, TriangleStartsAtZeroAndFollowsTheShape)
{
    Lfo lfo;
    lfo.setWaveform (Lfo::triangle);
    lfo.prepare (48000.0);

    EXPECT_NEAR (lfo.nextValue(), 0.0f, 1.0e-6f);

    // 1 Hz at 48 kHz: one cycle, sample k sits at phase 2 pi k / 48000.
    for (int k = 1; k < 48000; ++k)
    {
        const double expected = referenceTriangle (2.0 * pi * k / 48000.0);
        ASSERT_NEAR (lfo.nextValue(), expected, 2.0e-6) << "sample " << k;
    }

    EXPECT_NEAR (lfo.nextValue(), 0.0f, 1.0e-5f);   // back at the start of the next cycle
}

TEST (Lfo, FrequencyGlidesOver2205SamplesAtAnyRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        Lfo lfo;
        lfo.setWaveform (Lfo::triangle);
        lfo.prepare (rate);
        lfo.setFrequency (5.0);

        for (int n = 0; n < 1000; ++n)
            lfo.nextValue();

        EXPECT_NEAR (lfo.getIncrement(), (1.0 + 4.0 * 1000.0 / 2205.0) * 2.0 * pi / rate, 1.0e-9);

        lfo.setFrequency (5.0);   // the same frequency again: the glide runs on
        for (int n = 1000; n < 2204; ++n)
            lfo.nextValue();
        EXPECT_LT (lfo.getIncrement(), 5.0 * 2.0 * pi / rate) << rate;

        lfo.nextValue();
        EXPECT_DOUBLE_EQ (lfo.getIncrement(), 5.0 * 2.0 * pi / rate) << rate;
    }
}

TEST (Lfo, SampleAndHoldDrawsAtPhaseZeroAndHalfway)
{
    constexpr juce::int64 seed = 987654321;
    juce::Random draws (seed);
    auto draw = [&draws] { return (draws.nextFloat() - 0.5f) * 2.0f; };

    Lfo lfo;
    lfo.setRandomSeed (seed);
    lfo.setWaveform (Lfo::sampleAndHold);
    lfo.prepare (48000.0);   // 1 Hz: a half cycle is 24000 samples

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        const float first = draw();
        const float second = draw();

        for (int k = 0; k < 48000; ++k)
        {
            const float v = lfo.nextValue();

            if (k > 10 && k < 23990)
            {
                ASSERT_EQ (v, first) << "cycle " << cycle << " sample " << k;
            }
            else if (k > 24010 && k < 47990)
            {
                ASSERT_EQ (v, second) << "cycle " << cycle << " sample " << k;
            }
        }
    }
}

// Seed that makes juce::Random's first nextFloat() exactly 0.5 (a drawn level of 0, the value an
// oscillator holds before its first draw): the top 32 of its 48 state bits must become 0x80000000.
// The multiplier is odd, so it is invertible modulo 2^48.
juce::int64 seedForHalf()
{
    constexpr std::uint64_t mask = 0xffffffffffffULL, a = 0x5deece66dULL;
    constexpr std::uint64_t wantedState = 0x800000001234ULL;   // low bits keep the next draw elsewhere
    std::uint64_t inverse = a;
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - a * inverse;

    return (juce::int64) (((wantedState - 11) * inverse) & mask);
}

TEST (Lfo, SampleAndHoldRedrawsOnceWhenTheDrawRepeatsTheHeldValue)
{
    const juce::int64 seed = seedForHalf();
    juce::Random draws (seed);
    ASSERT_EQ (draws.nextFloat(), 0.5f);   // (0.5 - 0.5) x 2 = 0: the held value
    const float redrawn = (draws.nextFloat() - 0.5f) * 2.0f;
    const float nextLevel = (draws.nextFloat() - 0.5f) * 2.0f;
    ASSERT_NE (redrawn, 0.0f);

    Lfo lfo;
    lfo.setRandomSeed (seed);
    lfo.setWaveform (Lfo::sampleAndHold);
    lfo.prepare (48000.0);

    EXPECT_EQ (lfo.nextValue(), redrawn);

    for (int k = 1; k < 24010; ++k)
        lfo.nextValue();

    EXPECT_EQ (lfo.nextValue(), nextLevel);   // exactly two draws were used at the first edge
}

TEST (Lfo, FirstSampleAndHoldValueAfterPrepareIsAFreshDraw)
{
    Lfo a, b;
    a.setRandomSeed (1);
    b.setRandomSeed (2);

    for (auto* lfo : { &a, &b })
    {
        lfo->setWaveform (Lfo::sampleAndHold);
        lfo->prepare (44100.0);
    }

    const float va = a.nextValue();
    EXPECT_NE (va, b.nextValue());
    EXPECT_NE (va, 0.0f);
    EXPECT_GE (va, -1.0f);
    EXPECT_LT (va, 1.0f);
}

struct PhaseCase
{
    const char* name;
    double sampleRate, seconds, offset, expectedSamples;   // expected: round (seconds x rate), ties to even
};

std::ostream& operator<< (std::ostream& os, const PhaseCase& c)
{
    return os << c.name;
}

class LfoResetPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P (LfoResetPhase, LocksToTheHostPosition)
{
    const auto c = GetParam();
    Lfo lfo;
    lfo.setWaveform (Lfo::triangle);
    lfo.prepare (c.sampleRate);

    const double increment = 2.0 * pi / c.sampleRate;   // 1 Hz
    ASSERT_DOUBLE_EQ (lfo.getIncrement(), increment);

    lfo.resetPhase (c.seconds, c.offset);

    const long double raw = (long double) c.expectedSamples * (long double) increment + (long double) c.offset;
    const long double twoPi = 2.0L * 3.141592653589793238462643383279502884L;
    const long double expected = raw - twoPi * std::floor (raw / twoPi);

    EXPECT_NEAR (lfo.getPhase(), (double) expected, 1.0e-9) << c.name;
    EXPECT_GE (lfo.getPhase(), 0.0);
    EXPECT_LT (lfo.getPhase(), 2.0 * pi);
}

INSTANTIATE_TEST_SUITE_P (Cases, LfoResetPhase, ::testing::Values (
    PhaseCase { "one second at 48k, quarter back",  48000.0, 1.0,     -pi / 2.0, 48000.0 },
    PhaseCase { "1.5 samples rounds to 2",          8.0,     0.1875,  0.0,       2.0 },
    PhaseCase { "2.5 samples rounds to 2",          8.0,     0.3125,  0.0,       2.0 },
    PhaseCase { "0.5 samples rounds to 0",          8.0,     0.0625,  0.3,       0.0 },
    PhaseCase { "3.5 samples rounds to 4",          8.0,     0.4375,  0.0,       4.0 },
    PhaseCase { "negative host time",               44100.0, -3.7,    0.2,       -163170.0 },
    PhaseCase { "offset alone negative",            44100.0, 0.0,     -0.5,      0.0 }), murlo::test::NameFromDescription {});

TEST (Lfo, ResetPhaseIsTheElapsedSamplesTimesTheSettledIncrementPlusTheOffset)
{
    // A frequency whose increment at 48 kHz is 0.001 rad; one second is 48 rad minus a quarter turn.
    Lfo lfo;
    lfo.prepare (48000.0);
    lfo.setFrequency (0.001 * 48000.0 / (2.0 * pi));
    for (int n = 0; n < 2205; ++n)
        lfo.nextValue();

    ASSERT_NEAR (lfo.getIncrement(), 0.001, 1.0e-9);
    lfo.resetPhase (1.0, -pi / 2.0);
    EXPECT_NEAR (lfo.getPhase(), std::fmod (48000.0 * lfo.getIncrement() - pi / 2.0, 2.0 * pi), 1.0e-9);
    EXPECT_NEAR (lfo.getPhase(), std::fmod (48.0 - pi / 2.0, 2.0 * pi), 1.0e-4);
}

TEST (Lfo, BrokenHostTimesLeaveAUsablePhase)
{
    Lfo lfo;
    lfo.setWaveform (Lfo::triangle);
    lfo.prepare (48000.0);

    for (const double seconds : { -1.0e12, 1.0e12, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity() })
    {
        lfo.resetPhase (seconds, -1.5707964);
        EXPECT_GE (lfo.getPhase(), 0.0) << seconds;
        EXPECT_LT (lfo.getPhase(), 2.0 * pi) << seconds;
        EXPECT_TRUE (std::isfinite (lfo.nextValue())) << seconds;
    }
}

TEST (Lfo, AbsurdFrequenciesKeepThePhaseInRange)
{
    Lfo lfo;
    lfo.setWaveform (Lfo::triangle);
    lfo.prepare (48000.0);

    for (const double hz : { std::numeric_limits<double>::infinity(), 1.0e9, -3.0,
                             std::numeric_limits<double>::quiet_NaN() })
    {
        lfo.setFrequency (hz);

        for (int n = 0; n < 3000; ++n)
        {
            const float v = lfo.nextValue();
            ASSERT_TRUE (std::isfinite (v)) << hz;
            ASSERT_GE (lfo.getPhase(), 0.0) << hz;
            ASSERT_LT (lfo.getPhase(), 2.0 * pi) << hz;
        }
    }

    // A rate drop after a high frequency: one step can then span more than a cycle.
    lfo.setFrequency (20000.0);
    for (int n = 0; n < 3000; ++n)
        lfo.nextValue();
    lfo.prepare (8000.0);
    lfo.nextValue();
    lfo.nextValue();
    EXPECT_LT (lfo.getPhase(), 2.0 * pi);
}

//==============================================================================
// The waveforms beside the engine's two, each read at a few points of its cycle.
struct ShapeCase
{
    const char* name;
    int waveform;
    double points[4][2];   // fraction of the cycle, expected value
};

std::ostream& operator<< (std::ostream& os, const ShapeCase& c)
{
    return os << c.name;
}

class LfoShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (LfoShapes, FollowTheirShapeOverTheCycle)
{
    const auto c = GetParam();
    Lfo lfo;
    lfo.setWaveform (c.waveform);
    lfo.prepare (48000.0);

    for (const auto& point : c.points)
    {
        lfo.resetPhase (0.0, point[0] * 2.0 * pi);   // time 0: the phase is the offset alone
        EXPECT_NEAR (lfo.nextValue(), point[1], 1.0e-5) << "at " << point[0] << " of the cycle";
    }
}

TEST_P (LfoShapes, StayWithinPlusMinusOne)
{
    Lfo lfo;
    lfo.setWaveform (GetParam().waveform);
    lfo.prepare (48000.0);

    for (int k = 0; k < 48000; ++k)
    {
        const auto v = lfo.nextValue();
        ASSERT_LE (std::abs (v), 1.0f + 1.0e-6f) << "sample " << k;
    }
}

// The exponential shapes (steepness 4) both pass 2 / (e^2 + 1) - 1 half way through the cycle.
const double expHalf = 2.0 / (std::exp (2.0) + 1.0) - 1.0;

INSTANTIATE_TEST_SUITE_P (Waveforms, LfoShapes, ::testing::Values (
    ShapeCase { "Sine",            Lfo::sine,            { { 0.0, 0.0 },  { 0.25, 1.0 },  { 0.5, 0.0 },  { 0.75, -1.0 } } },
    ShapeCase { "RisingSaw",       Lfo::sawUp,           { { 0.0, -1.0 }, { 0.25, -0.5 }, { 0.5, 0.0 },  { 0.75, 0.5 } } },
    ShapeCase { "FallingSaw",      Lfo::sawDown,         { { 0.0, 1.0 },  { 0.25, 0.5 },  { 0.5, 0.0 },  { 0.75, -0.5 } } },
    ShapeCase { "Pulse",           Lfo::pulse,           { { 0.0, 1.0 },  { 0.49, 1.0 },  { 0.51, -1.0 }, { 0.99, -1.0 } } },
    ShapeCase { "HalfCosineDown",  Lfo::halfCosineDown,  { { 0.0, 1.0 },  { 1.0 / 3.0, 0.5 }, { 0.5, 0.0 }, { 2.0 / 3.0, -0.5 } } },
    ShapeCase { "HalfCosineUp",    Lfo::halfCosineUp,    { { 0.0, -1.0 }, { 1.0 / 3.0, -0.5 }, { 0.5, 0.0 }, { 2.0 / 3.0, 0.5 } } },
    ShapeCase { "ExponentialRise", Lfo::exponentialRise, { { 0.0, -1.0 }, { 0.5, expHalf }, { 0.75, 2.0 * std::expm1 (3.0) / std::expm1 (4.0) - 1.0 }, { 0.9999999, 1.0 } } },
    ShapeCase { "ExponentialFall", Lfo::exponentialFall, { { 0.0, 1.0 },  { 0.5, expHalf }, { 0.25, 1.0 - 2.0 * std::expm1 (-1.0) / std::expm1 (-4.0) }, { 0.9999999, -1.0 } } }),
    murlo::test::NameFromDescription {});

TEST (Lfo, PulseWidthMovesTheEdge)
{
    Lfo lfo;
    lfo.setWaveform (Lfo::pulse);
    lfo.setWidth (0.25f);
    lfo.prepare (48000.0);

    int high = 0;
    for (int k = 0; k < 48000; ++k)
        high += lfo.nextValue() > 0.0f ? 1 : 0;

    EXPECT_NEAR (high, 12000, 1);
}

TEST (Lfo, SmoothRandomGlidesToANewLevelEveryCycle)
{
    constexpr juce::int64 seed = 31337;
    juce::Random draws (seed);

    Lfo lfo;
    lfo.setRandomSeed (seed);
    lfo.setWaveform (Lfo::smoothRandom);
    lfo.prepare (1000.0);   // 1 Hz: a cycle of 1000 samples; the filters' time constant is 159

    float previous = 0.0f;
    for (int cycle = 0; cycle < 6; ++cycle)
    {
        const float level = (draws.nextFloat() - 0.5f) * 2.0f;

        for (int k = 0; k < 1000; ++k)
        {
            const float v = lfo.nextValue();
            ASSERT_LT (std::abs (v - previous), 0.02f) << "no steps: cycle " << cycle << " sample " << k;
            previous = v;

            if (k == 990)
            {
                EXPECT_NEAR (v, level, 0.05f) << "cycle " << cycle << " has reached its level";
            }
        }
    }
}

// The block form against per-sample pulls, value for value: a triangle whose frequency glides
// and jumps past the rate's half (a step over a whole cycle), and the other waveforms, which
// the block form pulls one at a time.
TEST (Lfo, ValuesInBlocksMatchOneAtATime)
{
    for (const int waveform : { (int) Lfo::triangle, (int) Lfo::sampleAndHold, (int) Lfo::sine })
    {
        Lfo oneByOne, inBlocks;

        for (auto* lfo : { &oneByOne, &inBlocks })
        {
            lfo->setRandomSeed (8);
            lfo->prepare (48000.0);
            lfo->setWaveform (waveform);
            lfo->setFrequency (3.0);
        }

        int n = 0;
        for (const int size : { 1, 7, 33, 64, 256, 5, 3000, 3, 64 })
        {
            if (size == 256)
                for (auto* lfo : { &oneByOne, &inBlocks })
                    lfo->setFrequency (700.0);

            if (size == 3)
                for (auto* lfo : { &oneByOne, &inBlocks })
                    lfo->prepare (1000.0);   // a rate drop: one step may now span a cycle

            std::vector<float> block ((size_t) size);
            inBlocks.nextValues (block.data(), size);

            for (int i = 0; i < size; ++i)
                ASSERT_EQ (block[(size_t) i], oneByOne.nextValue()) << "waveform " << waveform << ", sample " << n + i;

            n += size;
            ASSERT_EQ (inBlocks.getPhase(), oneByOne.getPhase());
            ASSERT_EQ (inBlocks.getIncrement(), oneByOne.getIncrement());
        }
    }
}

} // namespace
