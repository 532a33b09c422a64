#include "engine/WavetableLfo.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

namespace
{

using orrin::WavetableLfo;
using orrin::test::pi;

constexpr double rate = 48000.0;

TEST (WavetableLfo, SmootherIsTunedTo100HzByPrepare)
{
    WavetableLfo lfo;
    EXPECT_DOUBLE_EQ (lfo.getSmootherPole() + lfo.getSmootherInput(), 1.0);

    for (const double r : { 44100.0, 48000.0, 192000.0 })
    {
        lfo.prepare (r);
        EXPECT_DOUBLE_EQ (lfo.getSmootherPole(), std::exp (-2.0 * pi * 100.0 / r));
        EXPECT_DOUBLE_EQ (lfo.getSmootherInput(), 1.0 - std::exp (-2.0 * pi * 100.0 / r));
    }
}

TEST (WavetableLfo, RandomLevelsAreStepsSoftenedByTheSmoother)
{
    constexpr juce::int64 seed = 4242;
    juce::Random draws (seed);
    const double a = 2.0 * draws.nextFloat() - 1.0;
    const double b = 2.0 * draws.nextFloat() - 1.0;
    const double c = 2.0 * draws.nextFloat() - 1.0;   // the table drawn at the first wrap

    WavetableLfo lfo;
    lfo.setSeed (seed);
    lfo.prepare (rate);   // 1 Hz: level a for 24000 samples, then b, then a new table

    // A one-pole step response: y(n) = level x (1 - e^(-2 pi 100 (n + 1) / rate)).
    auto settle = [] (double from, double to, int samplesIn)
    {
        return to + (from - to) * std::exp (-2.0 * pi * 100.0 * (samplesIn + 1) / rate);
    };

    // The table position advances in single precision, so the level edges fall where the float
    // sum of increments crosses 512 and 1024, a few samples off the ideal 24000 and 48000.
    const float increment = 1024.0f * 1.0f / (float) rate;
    int half = -1, wrap = -1;
    float position = 0.0f;
    for (int n = 0; wrap < 0; ++n)
    {
        if (position >= 1024.0f)
            wrap = n;
        else if (half < 0 && position >= 512.0f)
            half = n;
        position += increment;
    }
    ASSERT_NEAR (half, 24000, 50);
    ASSERT_NEAR (wrap, 48000, 100);

    std::vector<double> out;
    for (int n = 0; n < wrap + 2000; ++n)
        out.push_back (lfo.nextBipolarValue (WavetableLfo::random));

    for (const int n : { 0, 1, 10, 100, 1000, half - 1 })
        EXPECT_NEAR (out[(size_t) n], settle (0.0, a, n), 1.0e-6) << n;

    const double atHalf = out[(size_t) half - 1];
    for (const int n : { 0, 5, 50, 500, wrap - half - 1 })
        EXPECT_NEAR (out[(size_t) (half + n)], settle (atHalf, b, n), 1.0e-6) << n;

    const double atWrap = out[(size_t) wrap - 1];
    for (const int n : { 0, 50, 1999 })
        EXPECT_NEAR (out[(size_t) (wrap + n)], settle (atWrap, c, n), 1.0e-6) << n;
}

TEST (WavetableLfo, UnipolarMapsIntoZeroToAmount)
{
    WavetableLfo lfo;
    lfo.setRate (7.0f);
    lfo.setAmount (0.5f);
    lfo.prepare (rate);   // settles the amount at its target

    for (int n = 0; n < 5 * (int) rate; ++n)
    {
        const float v = lfo.nextUnipolarValue (WavetableLfo::random);
        ASSERT_GE (v, 0.0f);
        ASSERT_LT (v, 0.5f);
    }
}

TEST (WavetableLfo, SineTableReadsAnInterpolatedSine)
{
    WavetableLfo lfo;
    lfo.prepare (rate);
    lfo.setRate (3.0f);

    // The ideal sine through the same 100 Hz one-pole: differences are the table's interpolation error.
    const double pole = std::exp (-2.0 * pi * 100.0 / rate);
    double ideal = 0.0;
    float position = 0.0f;   // the table position is kept in single precision
    const float increment = 1024.0f * 3.0f / (float) rate;

    for (int n = 0; n < 48000; ++n)
    {
        if (position >= 1024.0f)
            position -= 1024.0f;
        ideal = ideal * pole + std::sin (2.0 * pi * position / 1024.0) * (1.0 - pole);
        position += increment;
        ASSERT_NEAR (lfo.nextBipolarValue (WavetableLfo::sine), ideal, 2.0e-5) << n;
    }
}

TEST (WavetableLfo, RateHasAFloorOf10Millihertz)
{
    WavetableLfo lfo;
    lfo.prepare (rate);

    for (const float hz : { 0.0f, 0.0f, -4.0f, 0.005f, std::nanf ("") })
    {
        lfo.setRate (hz);
        EXPECT_EQ (lfo.getRate(), 0.01f) << hz;
        EXPECT_FLOAT_EQ (lfo.getIncrement(), 1024.0f * 0.01f / 48000.0f) << hz;
    }

    lfo.setRate (2.5f);
    EXPECT_EQ (lfo.getRate(), 2.5f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 1024.0f * 2.5f / 48000.0f);

    lfo.prepare (96000.0);   // the rate is kept, the increment follows the sample rate
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 1024.0f * 2.5f / 96000.0f);
}

TEST (WavetableLfo, AmountGlidesOverTenMilliseconds)
{
    WavetableLfo lfo;
    lfo.setSeed (7);
    lfo.prepare (rate);

    // Hold the smoother on a steady level first, then compare against that level times the amount.
    for (int n = 0; n < 2000; ++n)
        lfo.nextBipolarValue (WavetableLfo::random);

    const float level = lfo.nextBipolarValue (WavetableLfo::random);
    lfo.setAmount (0.25f);

    for (int n = 1; n <= 480; ++n)
    {
        const float expectedAmount = 1.0f + (0.25f - 1.0f) * (float) n / 480.0f;
        ASSERT_NEAR (lfo.nextBipolarValue (WavetableLfo::random), level * expectedAmount, 1.0e-5f) << n;
    }

    EXPECT_NEAR (lfo.nextBipolarValue (WavetableLfo::random), level * 0.25f, 1.0e-6f);
}

TEST (WavetableLfo, ReadsNeverLeaveTheTable)
{
    // At a rate of 1024 Hz the table advances by its own size per sample: every read after the
    // first lands exactly on the end and must start over at 0 (sine 0), not past the guard point.
    WavetableLfo lfo;
    lfo.prepare (1024.0);
    lfo.setRate (2048.0f);
    ASSERT_EQ (lfo.getIncrement(), 2048.0f);

    for (int n = 0; n < 100; ++n)
    {
        EXPECT_EQ (lfo.nextBipolarValue (WavetableLfo::sine), 0.0f) << n;
        EXPECT_LT (lfo.getPhase(), 4096.0f);
    }
}

TEST (WavetableLfo, TablesHoldTheirShapes)
{
    WavetableLfo lfo;
    lfo.setSeed (99);
    juce::Random draws (99);
    const float a = 2.0f * draws.nextFloat() - 1.0f;
    const float b = 2.0f * draws.nextFloat() - 1.0f;

    for (int k = 0; k <= 1024; ++k)
    {
        EXPECT_NEAR (lfo.getSineEntry (k), std::sin (2.0 * pi * k / 1024.0), 1.0e-6) << k;
        EXPECT_EQ (lfo.getRandomEntry (k), k < 512 ? a : b) << k;
    }
}

TEST (WavetableLfo, SameMillisecondGivesSameLevels)
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        const auto before = juce::Time::currentTimeMillis();
        WavetableLfo first, second;
        const auto after = juce::Time::currentTimeMillis();

        if (before != after)
            continue;

        for (int k = 0; k <= 1024; ++k)
            ASSERT_EQ (first.getRandomEntry (k), second.getRandomEntry (k));
        return;
    }

    FAIL() << "never built two oscillators within one millisecond";
}

//==============================================================================
// The table modes beside sine and random. At a 100 Hz sample rate the 100 Hz smoother's pole is
// e^-2pi (0.002), so each output sits on the table value read; at 12.5 Hz a cycle is 8 samples,
// one every eighth of the table.
struct ModeCase
{
    const char* name;
    int mode;
    float eighths[8];   // expected at 0, 1/8, ... 7/8 of the cycle
};

std::ostream& operator<< (std::ostream& os, const ModeCase& c)
{
    return os << c.name;
}

class WavetableModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P (WavetableModes, ReadTheirShapeOverTheCycle)
{
    const auto c = GetParam();
    WavetableLfo lfo;
    lfo.prepare (100.0);
    lfo.setRate (12.5f);
    ASSERT_EQ (lfo.getIncrement(), 128.0f);

    for (int k = 0; k < 8; ++k)   // one cycle for the smoother to settle
        lfo.nextBipolarValue (c.mode);

    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR (lfo.nextBipolarValue (c.mode), c.eighths[k], 0.01f) << "at " << k << "/8 of the cycle";
}

TEST_P (WavetableModes, InterpolateBetweenEntries)
{
    const auto c = GetParam();
    WavetableLfo slow, fast;
    slow.prepare (100.0);
    slow.setRate (12.5f / 2.0f);   // every sixteenth: the odd reads fall half way between eighths
    fast.prepare (100.0);
    fast.setRate (12.5f);

    for (int k = 0; k < 16; ++k)
        slow.nextBipolarValue (c.mode);

    for (int k = 0; k < 16; k += 2)
    {
        const auto onEighth = slow.nextBipolarValue (c.mode);
        const auto between = slow.nextBipolarValue (c.mode);
        const auto next = c.eighths[(k / 2 + 1) % 8];
        EXPECT_NEAR (onEighth, c.eighths[k / 2], 0.01f);

        // Straight shapes lie on the line between neighbouring eighths, except across the
        // jumps (the square's edges, the saw's wrap), where the table itself steps.
        if (std::abs (next - c.eighths[k / 2]) <= 0.5f)
        {
            EXPECT_NEAR (between, 0.5f * (c.eighths[k / 2] + next), 0.01f) << "between " << k / 2 << "/8 and the next";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, WavetableModes, ::testing::Values (
    ModeCase { "Triangle",         WavetableLfo::triangle,         { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f } },
    ModeCase { "RisingSaw",        WavetableLfo::sawUp,            { -1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f } },
    ModeCase { "Square",           WavetableLfo::square,           { 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f } },
    ModeCase { "InvertedTriangle", WavetableLfo::invertedTriangle, { 0.0f, -0.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 0.5f } },
    ModeCase { "FallingSaw",       WavetableLfo::sawDown,          { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.75f } },
    ModeCase { "InvertedSquare",   WavetableLfo::invertedSquare,   { -1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    ModeCase { "ConstantUp",       WavetableLfo::constantUp,       { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    ModeCase { "ConstantDown",     WavetableLfo::constantDown,     { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f } }),
    murlo::test::NameFromDescription {});

TEST (WavetableLfo, ModesOutsideTheTablesGiveSilence)
{
    for (const int mode : { -1, 10, 99 })
    {
        WavetableLfo lfo;
        lfo.prepare (48000.0);
        for (int k = 0; k < 1000; ++k)
            ASSERT_EQ (lfo.nextBipolarValue (mode), 0.0f) << "mode " << mode;
    }
}

// The block form of the random mode is the per-sample one, value for value: across table
// redraws (a fast rate wraps often), an amount ramp and odd block sizes.
TEST (WavetableLfo, RandomValuesInBlocksMatchOneAtATime)
{
    WavetableLfo oneByOne, inBlocks;

    for (auto* lfo : { &oneByOne, &inBlocks })
    {
        lfo->setSeed (31);
        lfo->prepare (rate);
        lfo->setRate (97.0f);
    }

    int n = 0;
    for (const int size : { 1, 7, 33, 64, 256, 5, 1000, 3 })
    {
        if (size == 33)
            for (auto* lfo : { &oneByOne, &inBlocks })
                lfo->setAmount (0.25f);

        std::vector<float> block ((size_t) size);
        inBlocks.nextUnipolarRandomValues (block.data(), size);

        for (int i = 0; i < size; ++i, ++n)
            ASSERT_EQ (block[(size_t) i], oneByOne.nextUnipolarValue (WavetableLfo::random)) << n;

        ASSERT_EQ (inBlocks.getPhase(), oneByOne.getPhase());
    }
}

// A steady stretch taken at once against the same samples one at a time: it is taken only
// when every value is the same, and then leaves the oscillator where the samples would; when
// it is refused nothing moves. Through settling, half changes, redraws and an amount ramp.
TEST (WavetableLfo, SteadyStretchesMatchOneAtATime)
{
    WavetableLfo once, single;
    for (auto* lfo : { &once, &single })
    {
        lfo->setSeed (23);
        lfo->prepare (rate);
        lfo->setRate (3.0f);   // halves long enough for the smoother to settle in each
    }

    int taken = 0, refused = 0;
    for (int round = 0; round < 3000; ++round)
    {
        if (round == 1500)
            for (auto* lfo : { &once, &single })
                lfo->setAmount (0.3f);

        const int size = 1 + (round * 37) % 64;
        float value = -1.0f;
        const auto phaseBefore = once.getPhase();

        if (once.nextSteadyUnipolarRandomValue (value, size))
        {
            ++taken;
            for (int i = 0; i < size; ++i)
                ASSERT_EQ (value, single.nextUnipolarValue (WavetableLfo::random)) << round << " " << i;
        }
        else
        {
            ++refused;
            ASSERT_EQ (once.getPhase(), phaseBefore);
            std::vector<float> block ((size_t) size);
            once.nextUnipolarRandomValues (block.data(), size);
            for (int i = 0; i < size; ++i)
                ASSERT_EQ (block[(size_t) i], single.nextUnipolarValue (WavetableLfo::random)) << round << " " << i;
        }

        ASSERT_EQ (once.getPhase(), single.getPhase()) << round;
    }

    EXPECT_GT (taken, 100);
    EXPECT_GT (refused, 100);
}

// The steady answer asked chunk after chunk, with what the last one found kept in a hold,
// against the full look each time: the same answers, values and positions, through holds
// that run out at the end of a half or of an exact run, refusals (settling, redraws) and an
// amount that glides (its keeper forgets the hold when it changes the oscillator).
struct HeldSteadyCase
{
    const char* name;
    float rateHz;
    std::vector<int> chunks;
};

std::ostream& operator<< (std::ostream& os, const HeldSteadyCase& c) { return os << c.name; }

class WavetableHeldSteady : public ::testing::TestWithParam<HeldSteadyCase> {};

TEST_P (WavetableHeldSteady, MatchesTheFullLookEveryTime)
{
    const auto& c = GetParam();
    WavetableLfo held, looked;

    for (auto* lfo : { &held, &looked })
    {
        lfo->setSeed (31);
        lfo->prepare (rate);
        lfo->setRate (c.rateHz);
    }

    orrin::ExactRuns runs;
    WavetableLfo::SteadyHold hold;
    int taken = 0, fromHold = 0;

    // Some forty halves, so that holds run out at many ends of halves and of exact runs.
    const int total = (int) (20.0 * rate / c.rateHz);
    bool amountChanged = false;

    for (int round = 0, done = 0; done < total; ++round)
    {
        if (! amountChanged && done >= total / 2)
        {
            for (auto* lfo : { &held, &looked })
                lfo->setAmount (0.4f);

            hold.valid = false;
            amountChanged = true;
        }

        const int size = c.chunks[(size_t) round % c.chunks.size()];
        done += size;
        const auto wasHeld = hold.valid;
        float heldValue = -1.0f, lookedValue = -2.0f;
        const auto heldAnswer = held.nextSteadyUnipolarRandomValue (heldValue, size, runs, hold);
        const auto lookedAnswer = looked.nextSteadyUnipolarRandomValue (lookedValue, size);

        ASSERT_EQ (heldAnswer, lookedAnswer) << round;
        ASSERT_EQ (held.getPhase(), looked.getPhase()) << round;

        if (heldAnswer)
        {
            ASSERT_EQ (heldValue, lookedValue) << round;
            ++taken;
            fromHold += wasHeld && hold.valid ? 1 : 0;
            continue;
        }

        std::vector<float> a ((size_t) size), b ((size_t) size);
        held.nextUnipolarRandomValues (a.data(), size);
        looked.nextUnipolarRandomValues (b.data(), size);
        ASSERT_EQ (a, b) << round;
    }

    // The comparison means something only if both the hold and the full look answered.
    EXPECT_GT (fromHold, 0);
    EXPECT_GT (taken, fromHold);
}

INSTANTIATE_TEST_SUITE_P (Chunks, WavetableHeldSteady, ::testing::Values (
    HeldSteadyCase { "Chunks1", 5.0f, { 1 } },
    HeldSteadyCase { "Chunks7", 5.0f, { 7 } },
    HeldSteadyCase { "Chunks32", 5.0f, { 32 } },
    HeldSteadyCase { "Chunks33", 5.0f, { 33 } },
    HeldSteadyCase { "Chunks64", 5.0f, { 64 } },
    HeldSteadyCase { "Chunks256", 5.0f, { 256 } },
    HeldSteadyCase { "SlowMixed", 0.7f, { 1, 7, 32, 33, 64, 256 } },
    HeldSteadyCase { "FastMixed", 9.0f, { 1, 7, 32, 33, 64, 256 } }),
    [] (const ::testing::TestParamInfo<HeldSteadyCase>& info) { return murlo::test::caseName (info.param.name); });

// The two-oscillator block against each oscillator one sample at a time. Rates slow enough
// that the smoothers settle for long stretches (where the blocks only move the positions) and
// a fast one that crosses halves within a block; the pair's halves change at different
// samples, inside blocks and on their edges.
TEST (WavetableLfo, RandomPairInBlocksMatchesOneAtATime)
{
    for (const auto& [rateA, rateB] : { std::pair { 37.0f, 53.0f }, std::pair { 0.5f, 211.0f }, std::pair { 4000.0f, 3.0f } })
    {
        WavetableLfo oneA, oneB, blockA, blockB;
        for (auto* lfo : { &oneA, &oneB, &blockA, &blockB })
            lfo->prepare (rate);

        oneA.setSeed (5);  blockA.setSeed (5);
        oneB.setSeed (9);  blockB.setSeed (9);
        oneA.setRate (rateA);  blockA.setRate (rateA);
        oneB.setRate (rateB);  blockB.setRate (rateB);

        int n = 0;
        for (int round = 0; round < 40; ++round)
        {
            for (const int size : { 1, 7, 33, 64, 256, 5, 1000, 3 })
            {
                std::vector<float> a ((size_t) size), b ((size_t) size);
                WavetableLfo::nextUnipolarRandomValues (blockA, blockB, a.data(), b.data(), size);

                for (int i = 0; i < size; ++i, ++n)
                {
                    ASSERT_EQ (a[(size_t) i], oneA.nextUnipolarValue (WavetableLfo::random)) << rateA << " " << n;
                    ASSERT_EQ (b[(size_t) i], oneB.nextUnipolarValue (WavetableLfo::random)) << rateB << " " << n;
                }

                ASSERT_EQ (blockA.getPhase(), oneA.getPhase());
                ASSERT_EQ (blockB.getPhase(), oneB.getPhase());
            }
        }
    }
}

// The bipolar random block and the sine block at a rate per sample (how "Trip" drives its
// fuzz) against their per-sample calls: redraws, wraps, rates that repeat, fall below the
// floor or jump, an amount ramp and odd block sizes.
TEST (WavetableLfo, BipolarBlocksMatchOneAtATime)
{
    WavetableLfo randomOne, randomBlock, sineOne, sineBlock;

    for (auto* lfo : { &randomOne, &randomBlock, &sineOne, &sineBlock })
    {
        lfo->setSeed (17);
        lfo->prepare (rate);
        lfo->setRate (61.0f);
    }

    int n = 0;
    for (const int size : { 1, 7, 33, 64, 256, 5, 1000, 3 })
    {
        if (size == 33)
            for (auto* lfo : { &randomOne, &randomBlock, &sineOne, &sineBlock })
                lfo->setAmount (0.4f);

        std::vector<float> randoms ((size_t) size), rates ((size_t) size), sines ((size_t) size);
        randomBlock.nextBipolarRandomValues (randoms.data(), size);

        for (int i = 0; i < size; ++i)
        {
            ASSERT_EQ (randoms[(size_t) i], randomOne.nextBipolarValue (WavetableLfo::random)) << n + i;

            // Mostly a gliding rate, now and then the same rate again, one under the floor
            // or a leap far above the table's step.
            const auto kind = (n + i) % 97;
            rates[(size_t) i] = kind == 0 ? 0.0f : kind == 1 ? 4000.0f : kind % 5 == 0 && i > 0 ? rates[(size_t) i - 1]
                                                                      : 2.0f * randoms[(size_t) i] + 3.0f;
        }

        sineBlock.nextBipolarSineValuesAtRates (rates.data(), sines.data(), size);

        for (int i = 0; i < size; ++i)
        {
            sineOne.setRate (rates[(size_t) i]);
            ASSERT_EQ (sines[(size_t) i], sineOne.nextBipolarValue (WavetableLfo::sine)) << n + i;
        }

        n += size;
        ASSERT_EQ (randomBlock.getPhase(), randomOne.getPhase());
        ASSERT_EQ (sineBlock.getPhase(), sineOne.getPhase());
        ASSERT_EQ (sineBlock.getRate(), sineOne.getRate());
        ASSERT_EQ (sineBlock.getIncrement(), sineOne.getIncrement());
    }
}


// Two oscillators stepped side by side, a sample at a time, against each one's per-sample
// call: a run of next() per block, handed back with finish() and taken up again by a new pair
// for the next block, as the drift takes them. While an amount ramps the pair is refused
// (canRun()) and the block goes sample by sample instead. Rates that settle for long stretches
// (both smoothers at their fixed points, giving the same values sample after sample, and
// leaving a half from there), that cross halves and redraw inside blocks, and a step longer
// than the table.
struct RandomPairCase
{
    const char* name;
    float rateA, rateB;
    bool holds;
};

std::ostream& operator<< (std::ostream& os, const RandomPairCase& c) { return os << c.name; }

class WavetableRandomPair : public ::testing::TestWithParam<RandomPairCase> {};

TEST_P (WavetableRandomPair, MatchesEachOscillatorOneAtATime)
{
    WavetableLfo oneA, oneB, pairA, pairB;
    for (auto* lfo : { &oneA, &oneB, &pairA, &pairB })
        lfo->prepare (rate);

    oneA.setSeed (5);  pairA.setSeed (5);
    oneB.setSeed (9);  pairB.setSeed (9);
    oneA.setRate (GetParam().rateA);  pairA.setRate (GetParam().rateA);
    oneB.setRate (GetParam().rateB);  pairB.setRate (GetParam().rateB);

    int n = 0, paired = 0, held = 0;
    for (int round = 0; round < 30; ++round)
    {
        if (round == 10)
            for (auto* lfo : { &oneB, &pairB })
                lfo->setAmount (0.3f);   // a ramp of 480 samples

        for (const int size : { 1, 7, 33, 64, 256 })
        {
            if (! WavetableLfo::UnipolarRandomPair::canRun (pairA, pairB))
            {
                ASSERT_TRUE (round >= 10) << "refused before any ramp";

                for (int i = 0; i < size; ++i, ++n)
                {
                    ASSERT_EQ (pairA.nextUnipolarValue (WavetableLfo::random), oneA.nextUnipolarValue (WavetableLfo::random)) << n;
                    ASSERT_EQ (pairB.nextUnipolarValue (WavetableLfo::random), oneB.nextUnipolarValue (WavetableLfo::random)) << n;
                }

                continue;
            }

            WavetableLfo::UnipolarRandomPair pair (pairA, pairB);
            float previous[2] = { -1.0f, -1.0f };

            for (int i = 0; i < size; ++i, ++n)
            {
                alignas (16) float values[4];
                _mm_store_ps (values, pair.next());
                held += values[0] == previous[0] && values[1] == previous[1] ? 1 : 0;
                previous[0] = values[0];
                previous[1] = values[1];
                ASSERT_EQ (values[0], oneA.nextUnipolarValue (WavetableLfo::random)) << n;
                ASSERT_EQ (values[1], oneB.nextUnipolarValue (WavetableLfo::random)) << n;
            }

            pair.finish();
            paired += size;
            ASSERT_EQ (pairA.getPhase(), oneA.getPhase()) << n;
            ASSERT_EQ (pairB.getPhase(), oneB.getPhase()) << n;
        }
    }

    EXPECT_GT (paired, n / 2);   // the ramp lasts a few blocks only

    if (GetParam().holds)
    {
        EXPECT_GT (held, n / 10);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, WavetableRandomPair, ::testing::Values (
    RandomPairCase { "settling 3 and 4.5 Hz", 3.0f, 4.5f, true },
    RandomPairCase { "redrawing 37 and 211 Hz", 37.0f, 211.0f, false },
    RandomPairCase { "a step past the table's end", 100000.0f, 0.5f, false }),
    [] (const ::testing::TestParamInfo<RandomPairCase>& info) { return murlo::test::caseName (info.param.name); });

// A broken sample rate leaves a step of NaN: the pair leaves such oscillators to the
// per-sample path, which starts the position over every sample.
TEST (WavetableLfo, RandomPairRefusesABrokenStep)
{
    WavetableLfo a, b;
    a.prepare (rate);
    b.prepare (std::numeric_limits<double>::quiet_NaN());
    a.setRate (3.0f);
    b.setRate (3.0f);

    // Let the amount ramps of prepare() run out.
    for (int i = 0; i < 1000; ++i)
    {
        a.nextUnipolarValue (WavetableLfo::random);
        b.nextUnipolarValue (WavetableLfo::random);
    }

    EXPECT_FALSE (WavetableLfo::UnipolarRandomPair::canRun (a, b));
    EXPECT_TRUE (WavetableLfo::UnipolarRandomPair::canRun (a, a));
}

} // namespace
