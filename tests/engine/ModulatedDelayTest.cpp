#include "engine/ModulatedDelay.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

namespace
{

using orrin::ModulatedDelay;
using orrin::test::pi;

// The delay as the processor sets it up: depth 0.05, rate 1 Hz, mix fading in to 1.
void setUpAsInstrument (ModulatedDelay& delay, double rate)
{
    delay.setDepth (0.05f);
    delay.setRate (1.0f);
    delay.setMix (1.0f);
    delay.prepare (rate);
    delay.getWander().prepare (rate);
    delay.getMixRamp().reset (rate, 0.01);
}

TEST (ModulatedDelay, WithoutSweepAnImpulseLeavesExactlyThreeSamplesLater)
{
    // Below 500 Hz two milliseconds are less than one sample, so the sweep has no depth at all.
    ModulatedDelay delay;
    delay.prepare (400.0);
    ASSERT_EQ (delay.getDelayScale(), 0);

    orrin::test::Noise noise;
    std::vector<float> in (1300);
    for (auto& x : in)
        x = noise.next();
    in[10] = 1.0f;

    for (size_t n = 0; n < in.size(); ++n)
    {
        float left = in[n], right = -in[n];
        delay.processSample (left, right);
        const float expected = n >= 3 ? in[n - 3] : 0.0f;   // runs across three ring wraps
        ASSERT_EQ (left, expected) << n;
        ASSERT_EQ (right, -expected) << n;
        ASSERT_EQ (delay.getDelaySamples(), 3.0f);
    }
}

TEST (ModulatedDelay, TwoMillisecondsInSamples)
{
    struct Case { double rate; int samples; };

    for (const auto c : { Case { 44100.0, 88 }, Case { 48000.0, 96 }, Case { 96000.0, 192 }, Case { 22050.0, 44 } })
    {
        ModulatedDelay delay;
        delay.prepare (c.rate);
        EXPECT_EQ (delay.getDelayScale(), c.samples) << c.rate;
    }
}

// A cubic through four points reproduces straight lines exactly, so a ramp input reveals the
// delay that was used for each sample: out = in (n - delay).
TEST (ModulatedDelay, CubicReadReturnsARampAtTheSweptDelay)
{
    ModulatedDelay delay;
    setUpAsInstrument (delay, 44100.0);

    float lowest = 100.0f, highest = 0.0f;

    for (int n = 0; n < 44100; ++n)
    {
        const float x = 1.0f + 1.0e-4f * (float) (n % 20000);   // restarts twice; each ramp spans many ring wraps
        float left = x, right = 2.0f * x;
        delay.processSample (left, right);

        const float d = delay.getDelaySamples();
        lowest = std::min (lowest, d);
        highest = std::max (highest, d);

        const int age = n % 20000;
        if (age < 12)
            continue;   // the read still reaches back into the previous ramp

        const double expected = 1.0 + 1.0e-4 * ((double) age - d);
        ASSERT_NEAR (left, expected, 2.0e-6) << n;
        ASSERT_NEAR (right, 2.0 * expected, 4.0e-6) << n;
    }

    // 3 samples plus up to 88 x 0.05 = 4.4 samples of sweep at 44.1 kHz.
    EXPECT_GE (lowest, 3.0f);
    EXPECT_LE (highest, 7.4f + 1.0e-5f);
    EXPECT_GT (highest - lowest, 2.0f);
}

TEST (ModulatedDelay, CubicReadIsExactForParabolas)
{
    ModulatedDelay delay;
    setUpAsInstrument (delay, 48000.0);

    for (int n = 0; n < 3000; ++n)
    {
        const auto curve = [] (double t) { return 1.0e-6 * (t - 1500.0) * (t - 1500.0); };
        float left = (float) curve (n), right = 0.0f;
        delay.processSample (left, right);

        if (n >= 12)
        {
            ASSERT_NEAR (left, curve (n - delay.getDelaySamples()), 3.0e-6) << n;
        }
    }
}

TEST (ModulatedDelay, SineRateWandersBetweenAFifthAndOneAndAFifthHertz)
{
    ModulatedDelay delay;
    setUpAsInstrument (delay, 48000.0);

    float low = 100.0f, high = 0.0f;
    for (int n = 0; n < 20 * 48000; ++n)
    {
        float l = 0.0f, r = 0.0f;
        delay.processSample (l, r);

        if (n > 4800)
        {
            low = std::min (low, delay.getSine().getFrequency());
            high = std::max (high, delay.getSine().getFrequency());
        }
    }

    EXPECT_GE (low, 0.2f - 1.0e-4f);
    EXPECT_LE (high, 1.2f + 1.0e-4f);
    EXPECT_GT (high - low, 0.3f);   // it does wander
}

TEST (ModulatedDelay, MixOfZeroPassesAudioWhileTheSineTurns)
{
    ModulatedDelay delay;
    delay.getMixRamp().setCurrentAndTarget (0.0f);
    delay.prepare (48000.0);

    orrin::test::Noise noise;
    float firstLfo = -1.0f;

    for (int n = 0; n < 5000; ++n)
    {
        const float x = noise.next();
        float left = x, right = 0.5f * x;
        delay.processSample (left, right);
        ASSERT_EQ (left, x);
        ASSERT_EQ (right, 0.5f * x);

        if (n == 0)
            firstLfo = delay.getLastLfo();
    }

    EXPECT_NE (delay.getLastLfo(), firstLfo);

    // Switching the mix on reads what the rings kept filling all along.
    delay.getMixRamp().setCurrentAndTarget (1.0f);
    float left = 0.0f, right = 0.0f;
    delay.processSample (left, right);
    EXPECT_NE (left, 0.0f);
}

TEST (ModulatedDelay, NewRateKeepsTheBufferAndTheSinePhase)
{
    ModulatedDelay delay;
    setUpAsInstrument (delay, 44100.0);

    int n = 0;
    auto ramp = [] (int i) { return 1.0e-4f * (float) i; };

    // Run until the sine is far from its starting value, so a restarted phase would show.
    while (delay.getLastLfo() < 0.9f && n < 10 * 44100)
    {
        float l = ramp (n), r = 0.0f;
        delay.processSample (l, r);
        ++n;
    }
    ASSERT_GE (delay.getLastLfo(), 0.9f);
    const float lfoBefore = delay.getLastLfo();

    setUpAsInstrument (delay, 48000.0);
    float l = ramp (n), r = 0.0f;
    delay.processSample (l, r);

    EXPECT_NEAR (delay.getLastLfo(), lfoBefore, 0.01f);
    EXPECT_NEAR (l, ramp (n) - 1.0e-4f * delay.getDelaySamples(), 1.0e-5f);
}

TEST (ModulatedDelay, HugeMixKeepsTheReadInsideTheRing)
{
    // The mix scales the depth; far beyond 1 the sweep would ask for more than the ring holds.
    ModulatedDelay delay;
    delay.setMix (1000.0f);
    delay.prepare (192000.0);
    delay.getMixRamp().reset (192000.0, 0.01);

    float longest = 0.0f;
    for (int n = 0; n < 4000; ++n)
    {
        float l = 1.0e-4f * (float) n, r = 0.0f;
        delay.processSample (l, r);
        longest = std::max (longest, delay.getDelaySamples());
        ASSERT_LE (delay.getDelaySamples(), (float) (ModulatedDelay::ringSize - 1));
        ASSERT_GE (delay.getDelaySamples(), 3.0f);

        if (n > ModulatedDelay::ringSize + 4)
        {
            ASSERT_NEAR (l, 1.0e-4 * (n - delay.getDelaySamples()), 1.0e-4) << n;
        }
    }

    EXPECT_EQ (longest, (float) (ModulatedDelay::ringSize - 1));
}

// processBlock must give exactly what processSample gives sample by sample: same output bits,
// same sweep state, over odd block sizes, ring wraps, changes of the mix mid-block, and
// sweeps long enough (a mix of 20 reaches most of the ring at 192 kHz) to go back and forth
// between reading each frame in turn and pushing a chunk before its reads.
TEST (ModulatedDelay, BlocksMatchSampleBySampleProcessing)
{
    struct Step { int blockSize; float mix; };
    const Step steps[] = { { 256, 1.0f }, { 1, 1.0f }, { 7, 1.0f }, { 33, 1.0f }, { 64, 1.0f }, { 100, 0.0f },
                           { 300, 0.0f }, { 5, 1.0f }, { 1000, 1.0f }, { 17, 0.4f }, { 640, 0.4f }, { 999, 1000.0f },
                           { 63, 1.0f }, { 2000, 1.0f }, { 100000, 20.0f }, { 3000, 1.0f }, { 50000, 1000.0f }, { 700, 1.0f } };

    for (const double rate : { 44100.0, 48000.0, 192000.0 })
    {
        ModulatedDelay perSample, inBlocks;
        for (auto* d : { &perSample, &inBlocks })
        {
            setUpAsInstrument (*d, rate);
            d->getWander().setSeed (99);
        }

        orrin::test::Noise noise;
        int n = 0;

        for (const auto& step : steps)
        {
            perSample.setMix (step.mix);
            inBlocks.setMix (step.mix);

            std::vector<float> left ((size_t) step.blockSize), right ((size_t) step.blockSize);
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = noise.next();
                right[i] = 0.5f * noise.next();
            }

            auto expectedLeft = left, expectedRight = right;
            for (size_t i = 0; i < left.size(); ++i)
                perSample.processSample (expectedLeft[i], expectedRight[i]);

            inBlocks.processBlock (left.data(), right.data(), step.blockSize);

            for (size_t i = 0; i < left.size(); ++i)
            {
                ASSERT_EQ (left[i], expectedLeft[i]) << rate << " Hz, sample " << n + (int) i;
                ASSERT_EQ (right[i], expectedRight[i]) << rate << " Hz, sample " << n + (int) i;
            }

            ASSERT_EQ (inBlocks.getDelaySamples(), perSample.getDelaySamples());
            ASSERT_EQ (inBlocks.getLastLfo(), perSample.getLastLfo());
            ASSERT_EQ (inBlocks.getSine().getPhase(), perSample.getSine().getPhase());
            ASSERT_EQ (inBlocks.getRate(), perSample.getRate());
            n += step.blockSize;
        }
    }
}

// A level applied as the delay writes its output is the same as the block first and then
// x * level * level, bit for bit: on the per-sample path (the mix gliding or dry), on reads
// in turn (a sweep across most of the ring) and on reads after pushing, at odd block sizes.
TEST (ModulatedDelay, LevelAppliedOnOutputMatchesALevelPassAfterwards)
{
    struct Step { int blockSize; float mix; float level; };
    const Step steps[] = { { 256, 1.0f, 0.7f }, { 1, 1.0f, 0.7f }, { 7, 1.0f, 1.3f }, { 33, 1.0f, 0.0f },
                           { 64, 0.0f, 0.5f }, { 100, 0.4f, 0.9f }, { 999, 1000.0f, 0.8f }, { 3000, 20.0f, 0.6f },
                           { 63, 1.0f, 1.0f }, { 700, 1.0f, 0.3f } };

    ModulatedDelay separate, fused;
    for (auto* d : { &separate, &fused })
    {
        setUpAsInstrument (*d, 192000.0);
        d->getWander().setSeed (99);
    }

    orrin::test::Noise noise;
    int n = 0;

    for (const auto& step : steps)
    {
        separate.setMix (step.mix);
        fused.setMix (step.mix);

        std::vector<float> left ((size_t) step.blockSize), right ((size_t) step.blockSize);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise.next();
            right[i] = 0.5f * noise.next();
        }

        auto expectedLeft = left, expectedRight = right;
        separate.processBlock (expectedLeft.data(), expectedRight.data(), step.blockSize);

        for (size_t i = 0; i < left.size(); ++i)
        {
            expectedLeft[i] = expectedLeft[i] * step.level * step.level;
            expectedRight[i] = expectedRight[i] * step.level * step.level;
        }

        fused.processBlock (left.data(), right.data(), step.blockSize, step.level);

        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ (left[i], expectedLeft[i]) << "sample " << n + (int) i;
            ASSERT_EQ (right[i], expectedRight[i]) << "sample " << n + (int) i;
        }

        n += step.blockSize;
    }
}

// Input gains applied as the delay writes its ring are the same as a pass of the gains over
// the block first, bit for bit: on reads after pushing (every block size, the ring's wrap
// inside a chunk), on reads in turn (a sweep across most of the ring), on the per-sample
// path (the mix gliding, or dry), with a level on top, and for gains that zero or flip a
// sample.
struct InputGainsCase
{
    const char* name;
    double rate;
    float mix;                  // set before the first block (fading in from the last)
    std::vector<int> blocks;
    float level;
};

std::ostream& operator<< (std::ostream& os, const InputGainsCase& c) { return os << c.name; }

class DelayInputGains : public ::testing::TestWithParam<InputGainsCase> {};

TEST_P (DelayInputGains, MatchAGainPassBeforeTheBlock)
{
    const auto& c = GetParam();
    ModulatedDelay separate, fused;

    for (auto* d : { &separate, &fused })
    {
        setUpAsInstrument (*d, c.rate);
        d->getWander().setSeed (99);
    }

    // A first second at the instrument's mix, so that most cases start settled and wet.
    orrin::test::Noise noise;

    for (int warmUp = 0; warmUp < (int) c.rate; warmUp += 64)
    {
        float l[64], r[64], l2[64], r2[64], g[128];

        for (int i = 0; i < 64; ++i)
        {
            l[i] = l2[i] = noise.next();
            r[i] = r2[i] = noise.next();
            g[2 * i] = g[2 * i + 1] = 1.0f;
        }

        separate.processBlock (l, r, 64, 1.0f);
        fused.processBlock (l2, r2, 64, 1.0f, g);
    }

    separate.setMix (c.mix);
    fused.setMix (c.mix);
    int n = 0;

    for (int round = 0; round < 40; ++round)
    {
        for (const auto blockSize : c.blocks)
        {
            std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), gains (2 * (size_t) blockSize);

            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = noise.next();
                right[i] = 0.5f * noise.next();
                gains[2 * i] = 1.0f + 0.01f * noise.next();
                gains[2 * i + 1] = (n + (int) i) % 97 == 0 ? 0.0f : ((n + (int) i) % 89 == 0 ? -1.0f : 0.99f + 0.01f * noise.next());
            }

            auto expectedLeft = left, expectedRight = right;

            for (size_t i = 0; i < left.size(); ++i)
            {
                expectedLeft[i] *= gains[2 * i];
                expectedRight[i] *= gains[2 * i + 1];
            }

            separate.processBlock (expectedLeft.data(), expectedRight.data(), blockSize, c.level);
            fused.processBlock (left.data(), right.data(), blockSize, c.level, gains.data());

            for (size_t i = 0; i < left.size(); ++i)
            {
                ASSERT_EQ (left[i], expectedLeft[i]) << "sample " << n + (int) i;
                ASSERT_EQ (right[i], expectedRight[i]) << "sample " << n + (int) i;
            }

            n += blockSize;
        }
    }

    EXPECT_EQ (fused.getDelaySamples(), separate.getDelaySamples());
    EXPECT_EQ (fused.getLastLfo(), separate.getLastLfo());
}

INSTANTIATE_TEST_SUITE_P (Paths, DelayInputGains, ::testing::Values (
    InputGainsCase { "Block1", 48000.0, 1.0f, { 1 }, 1.0f },
    InputGainsCase { "Block7", 48000.0, 1.0f, { 7 }, 1.0f },
    InputGainsCase { "Block32", 48000.0, 1.0f, { 32 }, 1.0f },
    InputGainsCase { "Block33", 48000.0, 1.0f, { 33 }, 0.7f },
    InputGainsCase { "Block64", 48000.0, 1.0f, { 64 }, 1.0f },
    InputGainsCase { "Block256", 48000.0, 1.0f, { 256 }, 1.3f },
    InputGainsCase { "MixedBlocks", 44100.0, 1.0f, { 1, 7, 32, 33, 64, 256, 5 }, 0.5f },
    InputGainsCase { "MixGliding", 48000.0, 0.4f, { 32, 7, 33 }, 0.9f },
    InputGainsCase { "Dry", 48000.0, 0.0f, { 32, 64, 33 }, 0.8f },
    InputGainsCase { "ReadsInTurn", 192000.0, 20.0f, { 32, 256, 33 }, 0.6f }),
    [] (const ::testing::TestParamInfo<InputGainsCase>& info) { return std::string (info.param.name); });

} // namespace
