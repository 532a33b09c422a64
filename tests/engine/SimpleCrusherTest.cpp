/*
 * Checks SimpleCrusher against plain reference arithmetic: how the bit control maps to a depth,
 * rounding onto the (x + 1) × levels grid, sample holding and the bit-depth glide. It also checks
 * that the run, in-place mixed and quantiseRun forms match frame-by-frame process bit for bit,
 * including NaN and huge inputs. Most tests build a crusher through settled(), which sets the
 * targets before prepare() so they take effect at once. One test instead sets the target after
 * prepare() to exercise the ramp. The last test drives the crusher through the EffectProcessor
 * base.
 */
#include "engine/SimpleCrusher.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using orrin::SimpleCrusher;

// Sets the targets before prepare(), so the crusher starts at them without ramping; the tests that
// ramp call prepare() first instead.
SimpleCrusher settled (float bits, float downsample)
{
    SimpleCrusher crusher;
    crusher.setBitsTarget (bits);
    crusher.setDownsampleTarget (downsample);
    crusher.prepare (44100.0);
    return crusher;
}

struct BitsCase
{
    float control;
    int bits;
};

// Gives gtest a readable form of the parameter for its messages.
std::ostream& operator<< (std::ostream& os, const BitsCase& c)
{
    return os << "control " << c.control << " gives " << c.bits << " bits";
}

class CrusherBits : public ::testing::TestWithParam<BitsCase> {};

// The expected mapping is trunc (24 - 22 × control), limited to 2..24; for example 0.5 gives 24 -
// 11 = 13 bits and 8191 levels.
TEST_P (CrusherBits, ControlMapsToBitDepthWithinTwoAndTwentyFour)
{
    const auto c = GetParam();
    const auto crusher = settled (c.control, 0.0f);
    EXPECT_EQ (crusher.getBits(), c.bits) << c.control;
    EXPECT_EQ (crusher.getLevels(), (1 << c.bits) - 1) << c.control;

    // The same through the ramp instead of prepare.
    SimpleCrusher ramped;
    // Calling prepare() before setBitsTarget() makes the depth ramp; 441 frames at 44100 Hz are 10
    // ms, and each frame must stay inside 2..24 while it ramps.
    ramped.prepare (44100.0);
    ramped.setBitsTarget (c.control);
    for (int n = 0; n < 441; ++n)
    {
        float l = 0.1f, r = 0.1f;
        ramped.process (l, r);
        ASSERT_GE (ramped.getBits(), 2);
        ASSERT_LE (ramped.getBits(), 24);
    }
    EXPECT_EQ (ramped.getBits(), c.bits) << c.control;
}

INSTANTIATE_TEST_SUITE_P (Controls, CrusherBits, ::testing::Values (
    BitsCase { 0.0f, 24 },
    BitsCase { 0.01f, 23 },    // 23.78 truncated
    BitsCase { 0.5f, 13 },
    BitsCase { 0.9f, 4 },      // 4.2
    BitsCase { 1.0f, 2 },
    BitsCase { -1.0f, 24 },    // 46 before the limit
    BitsCase { 2.0f, 2 },      // -20 before the limit
    BitsCase { std::numeric_limits<float>::quiet_NaN(), 24 }), murlo::test::NameFromDescription {});

struct LevelCase
{
    float in, out;
};

std::ostream& operator<< (std::ostream& os, const LevelCase& c)
{
    return os << c.in << " becomes " << c.out;
}

class CrusherTwoBits : public ::testing::TestWithParam<LevelCase> {};

// With 3 levels, x maps to round ((x + 1) × 3) / 3 - 1; for example 0.2 gives 3.6, which rounds to
// 4, and 4 / 3 - 1 = 1/3, while -0.2 gives 2.4, which rounds to 2 and lands on -1/3.
TEST_P (CrusherTwoBits, QuantisesOntoThreeSteps)
{
    const auto c = GetParam();
    auto crusher = settled (1.0f, 0.0f);
    ASSERT_EQ (crusher.getLevels(), 3);

    // The right channel gets the negated input in the same call, so its result can be compared
    // with the left channel's below.
    float l = c.in, r = -c.in;
    crusher.process (l, r);
    EXPECT_FLOAT_EQ (l, c.out) << c.in;

    // Mirror image: (x + 1) x 3 for -x; halves round away from zero on the (x + 1) scale.
    float l2 = -c.in, r2 = 0.0f;
    crusher.process (l2, r2);
    // The left channel's result for -x must equal the right channel's from the first call, so both
    // channels quantise alike.
    EXPECT_FLOAT_EQ (r, l2);
}

// Grid points -1, -1/3, 1/3, 1 (levels 0..3 of (x + 1) x 3).
INSTANTIATE_TEST_SUITE_P (Levels, CrusherTwoBits, ::testing::Values (
    LevelCase { 0.2f, 1.0f / 3.0f },
    LevelCase { 0.0f, 0.0f },
    LevelCase { -1.0f, -1.0f },
    LevelCase { 1.0f, 1.0f },
    LevelCase { 0.9f, 1.0f },
    LevelCase { -0.2f, -1.0f / 3.0f }), murlo::test::NameFromDescription {});

TEST (SimpleCrusher, ZeroAndMinusOnePassExactlyAtEveryDepth)
{
    for (int bits = 2; bits <= 24; ++bits)
    {
        // The 1e-6 keeps rounding from truncating a hair below the wanted depth; for 13 bits, 24 -
        // 22 × (0.5 - 1e-6) ≈ 13.00002, which truncates to 13.
        auto crusher = settled ((24.0f - (float) bits) / 22.0f - 1.0e-6f, 0.0f);
        ASSERT_EQ (crusher.getBits(), bits);

        float l = 0.0f, r = -1.0f;
        crusher.process (l, r);
        // 0 maps to exactly levels on the (x + 1) scale and -1 maps to 0, so both are grid points
        // at every depth.
        EXPECT_EQ (l, 0.0f) << bits;
        EXPECT_EQ (r, -1.0f) << bits;

        // Any input lands within half a step of itself.
        float a = 0.3141f, b = -0.777f;
        crusher.process (a, b);
        // Grid points lie 2 / levels apart, so no sample may move more than 1 / levels; the extra
        // margin allows for float error.
        const float halfStep = 1.0f / (float) crusher.getLevels();
        EXPECT_NEAR (a, 0.3141f, halfStep * 1.01f + 1.0e-6f) << bits;
        EXPECT_NEAR (b, -0.777f, halfStep * 1.01f + 1.0e-6f) << bits;
    }
}

TEST (SimpleCrusher, RoundsLikeStdRoundEverywhere)
{
    // Halves on the level scale (both signs), values beyond 2^23 on it, and odd values
    // between: each sample must land where std::round puts it.
    for (const int bits : { 2, 8, 23, 24 })
    {
        auto crusher = settled ((24.0f - (float) bits) / 22.0f - 1.0e-6f, 0.0f);
        ASSERT_EQ (crusher.getBits(), bits);
        const auto scale = (float) crusher.getLevels();

        std::vector<float> inputs { -0.0f, 1.0e-30f, 3.0e38f, -3.0e38f, 1.0e7f, -1.0e7f, 0.3141f, -0.777f };

        for (int k = -40; k <= 40; ++k)
        {
            // These inputs sit exactly on halves of the level scale, where std::round rounds away
            // from zero, across both signs around -1.
            inputs.push_back (((float) k + 0.5f) / scale - 1.0f);
            inputs.push_back ((float) k * 0.137f);
        }

        for (const auto x : inputs)
        {
            float l = x, r = -x;
            crusher.process (l, r);
            // The expected value uses the same float expression, so exact equality is required,
            // not a tolerance.
            EXPECT_EQ (l, std::round ((x + 1.0f) * scale) / scale - 1.0f) << bits << " " << x;
            EXPECT_EQ (r, std::round ((-x + 1.0f) * scale) / scale - 1.0f) << bits << " " << x;
        }
    }
}

TEST (SimpleCrusher, RunsMatchFrameByFrame)
{
    // Settled and gliding depths and holds, halves on the level scale, values beyond 2^23 on
    // it, NaN, and run lengths that leave a tail after the groups of four.
    for (const float bits : { 0.0f, 16.0f / 22.0f, 1.0f })
    for (const float downsample : { 0.0f, 1.0f / 49.0f, 3.0f / 49.0f, 4.0f / 49.0f, 7.0f / 49.0f, 1.0f })
    {
        // Each crusher sees the same input: runs through processRun into separate buffers, frames
        // through process one frame at a time, and mixed through processRunMixed in place.
        SimpleCrusher runs, frames, mixed;

        for (auto* crusher : { &runs, &frames, &mixed })
        {
            crusher->setBitsTarget (bits);
            crusher->setDownsampleTarget (downsample);
            crusher->prepare (44100.0);
            crusher->setOutputGain (0.8f);
        }

        // Counts frames across blocks; it advances in the inner comparison loop, not here.
        int frame = 0;

        for (int block : { 1, 7, 33, 64, 64, 3, 64, 64, 64, 64, 64, 64, 64, 64, 64, 17, 64, 64, 64, 64, 64, 64, 64, 64, 64, 29 })
        {
            // A depth glide, then (settled again) a hold that shrinks below the count.
            if (frame > 100 && frame < 200)
                for (auto* crusher : { &runs, &frames, &mixed })
                    crusher->setBitsTarget (0.3f);   // glides over the next 441 frames

            if (frame > 600)
                for (auto* crusher : { &runs, &frames, &mixed })
                    crusher->setDownsampleTarget (downsample > 0.5f ? 2.0f / 49.0f : 0.5f);

            std::vector<float> left ((size_t) block), right ((size_t) block), outLeft ((size_t) block), outRight ((size_t) block);
            // Read from runs each block, so the level-scale halves follow the depth while it
            // glides.
            const auto scale = (float) runs.getLevels();

            for (int i = 0; i < block; ++i)
            {
                const auto f = frame + i;
                // Every fifth left sample is a half on the current level scale; the rest are a
                // sine.
                left[(size_t) i] = f % 5 == 0 ? ((float) (f % 61 - 30) + 0.5f) / scale - 1.0f : std::sin (0.1f * (float) f);
                // Right samples are NaN every 13th frame, 3e7 (beyond 2^23 on the level scale)
                // every 7th, and otherwise a ramp from -0.9 to -0.41.
                right[(size_t) i] = f % 13 == 0 ? std::numeric_limits<float>::quiet_NaN() : (f % 7 == 0 ? 3.0e7f : -0.9f + 0.01f * (float) (f % 50));
            }

            runs.processRun (left.data(), right.data(), outLeft.data(), outRight.data(), block);

            // Mixed into the input in place, with a dry part that keeps the input's NaNs.
            constexpr float dry = 0.375f, amount = 0.625f;
            // Copies, so left and right keep the dry input for the per-frame crusher and the
            // expected mix.
            auto mixedLeft = left, mixedRight = right;
            mixed.processRunMixed (mixedLeft.data(), mixedRight.data(), block, dry, amount);

            for (int i = 0; i < block; ++i, ++frame)
            {
                float l = left[(size_t) i], r = right[(size_t) i];
                frames.process (l, r);
                // NaN never compares equal, so only its position is checked here and the value
                // checks below skip it.
                ASSERT_EQ (std::isnan (outLeft[(size_t) i]), std::isnan (l)) << frame;
                ASSERT_EQ (std::isnan (outRight[(size_t) i]), std::isnan (r)) << frame;

                // The expected mix is dry input × dry + crushed × amount in float, so an exact
                // match needs processRunMixed to compute the same sum.
                const auto wetLeft = left[(size_t) i] * dry + l * amount, wetRight = right[(size_t) i] * dry + r * amount;
                ASSERT_EQ (std::isnan (mixedLeft[(size_t) i]), std::isnan (wetLeft)) << frame;
                ASSERT_EQ (std::isnan (mixedRight[(size_t) i]), std::isnan (wetRight)) << frame;

                if (! std::isnan (wetLeft))
                {
                    ASSERT_EQ (mixedLeft[(size_t) i], wetLeft) << "bits " << bits << ", hold control " << downsample << ", frame " << frame;
                }

                if (! std::isnan (wetRight))
                {
                    ASSERT_EQ (mixedRight[(size_t) i], wetRight) << "bits " << bits << ", hold control " << downsample << ", frame " << frame;
                }

                if (! std::isnan (l))
                {
                    ASSERT_EQ (outLeft[(size_t) i], l) << "bits " << bits << ", frame " << frame;
                }

                if (! std::isnan (r))
                {
                    ASSERT_EQ (outRight[(size_t) i], r) << "bits " << bits << ", frame " << frame;
                }
            }
        }
    }
}

TEST (SimpleCrusher, QuantisedRunsRoundLikeStdRound)
{
    for (const int bits : { 2, 8, 23, 24 })
    {
        auto crusher = settled ((24.0f - (float) bits) / 22.0f - 1.0e-6f, 0.0f);
        ASSERT_EQ (crusher.getBits(), bits);
        const auto scale = (float) crusher.getLevels();

        std::vector<float> inputs { -0.0f, 1.0e-30f, 3.0e38f, -3.0e38f, 1.0e7f, -1.0e7f, -3.0f, 5.0f };

        for (int k = -300; k <= 300; ++k)
        {
            inputs.push_back (((float) k + 0.5f) / scale - 1.0f);
            // The floats just above and below each half check that rounding flips exactly at the
            // midpoint.
            inputs.push_back (std::nextafter (((float) k + 0.5f) / scale - 1.0f, 2.0f));
            inputs.push_back (std::nextafter (((float) k + 0.5f) / scale - 1.0f, -2.0f));
            inputs.push_back ((float) k * 0.0137f);
        }

        std::vector<float> out (inputs.size());
        // Inputs far outside -1..1, such as -3, 5 and 3e38, must also land where std::round puts
        // them.
        crusher.quantiseRun (inputs.data(), out.data(), (int) inputs.size());

        for (size_t i = 0; i < inputs.size(); ++i)
            ASSERT_EQ (out[i], std::round ((inputs[i] + 1.0f) * scale) / scale - 1.0f) << bits << " " << inputs[i];
    }
}

struct HoldCase
{
    float control;
    float hold;
};

std::ostream& operator<< (std::ostream& os, const HoldCase& c)
{
    return os << "control " << c.control;
}

class CrusherHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P (CrusherHold, TakesANewValueEveryHoldSamples)
{
    const auto c = GetParam();
    // A bits control of 0 gives 24 bits, fine enough that inputs 0.001 apart stay distinct.
    auto crusher = settled (0.0f, c.control);
    ASSERT_EQ (crusher.getHoldSamples(), c.hold);

    // 24 bits keep the test values apart; after prepare the first new value arrives on sample hold.
    const int hold = (int) std::max (1.0f, c.hold);
    for (int n = 1; n <= 5 * hold; ++n)
    {
        float l = 0.001f * (float) n, r = -0.001f * (float) n;
        crusher.process (l, r);

        // The last sample taken is the largest multiple of hold not above n; with hold 2, n = 1
        // still shows 0, and n = 2 and n = 3 show 0.002.
        const int lastTaken = (n / hold) * hold;
        const float expected = lastTaken == 0 ? 0.0f : 0.001f * (float) lastTaken;
        ASSERT_NEAR (l, expected, 1.0e-6f) << "sample " << n;
        ASSERT_NEAR (r, -expected, 1.0e-6f) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Holds, CrusherHold, ::testing::Values (
    HoldCase { 0.0f, 1.0f },
    HoldCase { 1.5f / 49.0f, 2.0f },
    HoldCase { 0.5f, 25.0f },
    HoldCase { 1.0f, 50.0f },
    HoldCase { -0.5f, 0.0f },     // negative control: every sample passes
    HoldCase { 3.0f, 50.0f },     // held to the longest hold
    HoldCase { std::numeric_limits<float>::quiet_NaN(), 50.0f }), murlo::test::NameFromDescription {});

TEST (SimpleCrusher, BitsGlideThroughTheRamp)
{
    SimpleCrusher crusher;
    crusher.prepare (48000.0);   // 10 ms: 480 samples
    // With no target set, the depth is 23, the value the glide below starts from (control 0.01
    // gives 23.78).
    EXPECT_EQ (crusher.getBits(), 23);

    crusher.setBitsTarget (1.0f);
    int previous = crusher.getBits();
    int changes = 0;
    for (int n = 1; n <= 480; ++n)
    {
        float l = 0.0f, r = 0.0f;
        crusher.process (l, r);

        // Linear glide of b from 0.01: bits = trunc (24 - 22 b).
        const float b = 0.01f + (1.0f - 0.01f) * (float) n / 480.0f;
        // One bit of tolerance allows the crusher's ramp to be a sample ahead of or behind this
        // straight-line model.
        ASSERT_NEAR (crusher.getBits(), std::max (2, (int) (24.0f - 22.0f * b)), 1) << n;
        changes += crusher.getBits() != previous ? 1 : 0;
        previous = crusher.getBits();
    }

    EXPECT_EQ (crusher.getBits(), 2);
    // From 23 down to 2 there are at most 21 changes, so 20 or more means the depth stepped
    // through the glide rather than jumping.
    EXPECT_GE (changes, 20);
}

TEST (SimpleCrusher, OutputGainAndBaseClassCalls)
{
    // The setters exist only on SimpleCrusher, hence the casts; prepare() and process() go through
    // the base.
    std::unique_ptr<orrin::EffectProcessor> effect = std::make_unique<SimpleCrusher>();
    static_cast<SimpleCrusher&> (*effect).setBitsTarget (1.0f);
    static_cast<SimpleCrusher&> (*effect).setOutputGain (0.5f);
    effect->prepare (44100.0);

    float l = 0.2f, r = 1.0f;
    effect->process (l, r);
    // Two bits put 0.2 on 1/3 and 1.0 on 1; halving both shows the gain applies after quantising.
    EXPECT_FLOAT_EQ (l, 0.5f / 3.0f);
    EXPECT_FLOAT_EQ (r, 0.5f);
}

} // namespace
