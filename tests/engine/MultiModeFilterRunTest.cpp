// The filter's stereo kernels (both channels, and both stages of a 4-pole pair, side by
// side) give exactly the samples of the per-frame calls, for every output and block size;
// runs of per-frame coefficients follow the per-frame controls to a float step.
#include "engine/MultiModeFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using orrin::MultiModeFilter;

constexpr double rate = 48000.0;

float input (int frame, int channel)
{
    return (float) std::sin (0.043 * frame * (channel + 1)) * 0.7f + (frame % 17 == 0 ? 0.3f : 0.0f);
}

MultiModeFilter stage (int type, float hz, float resonance)
{
    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setType (type);
    filter.setCutoff (hz);
    filter.setResonance (resonance);

    for (int i = 0; i < 1000; ++i)
        filter.processSample (0.0f, 0);

    return filter;
}

struct OutputCase
{
    int type;
    const char* name;
};

std::ostream& operator<< (std::ostream& os, const OutputCase& c)
{
    return os << c.name << " (output " << c.type << ")";
}

class FilterKernelOutputs : public ::testing::TestWithParam<OutputCase> {};

TEST_P (FilterKernelOutputs, FourPoleBlocksMatchTwoStagesFrameByFrame)
{
    // Different coefficients per stage, so a mixed-up lane would show.
    auto firstBlock = stage (GetParam().type, 900.0f, 0.7f), secondBlock = stage (GetParam().type, 2500.0f, 0.2f);
    auto firstFrame = firstBlock, secondFrame = secondBlock;
    int frame = 0;

    for (int block : { 1, 7, 33, 256, 2, 3, 4, 64 })
    {
        std::vector<float> left ((size_t) block), right ((size_t) block);

        for (int i = 0; i < block; ++i)
        {
            left[(size_t) i] = input (frame + i, 0);
            right[(size_t) i] = input (frame + i, 1);
        }

        MultiModeFilter::processStereoInSeries (firstBlock, secondBlock, left.data(), right.data(), block);

        for (int i = 0; i < block; ++i, ++frame)
        {
            const auto l = secondFrame.processSample (firstFrame.processSample (input (frame, 0), 0), 0);
            const auto r = secondFrame.processSample (firstFrame.processSample (input (frame, 1), 1), 1);
            ASSERT_EQ (left[(size_t) i], l) << "frame " << frame;
            ASSERT_EQ (right[(size_t) i], r) << "frame " << frame;
        }
    }
}

TEST_P (FilterKernelOutputs, PerFrameCoefficientRunsMatchFilterSample)
{
    // One stage, two with their own coefficients, and two on one run of them (the 4-pole
    // types' shared coefficients, which the kernel reads two frames at a time).
    for (const int stages : { 1, 2, 3 })
    {
        const auto twoStages = stages > 1, shared = stages == 3;
        auto firstRun = stage (GetParam().type, 700.0f, 0.4f), secondRun = stage (GetParam().type, 700.0f, 0.4f);
        auto firstFrame = firstRun, secondFrame = secondRun;
        int frame = 0;

        for (int block : { 1, 7, 33, 64, 2, 3, 4 })
        {
            std::vector<float> left ((size_t) block), right ((size_t) block);
            std::vector<float> g1 ((size_t) block), r1 ((size_t) block), g2 ((size_t) block), r2 ((size_t) block);

            for (int i = 0; i < block; ++i)
            {
                left[(size_t) i] = input (frame + i, 0);
                right[(size_t) i] = input (frame + i, 1);
                g1[(size_t) i] = 0.05f + 0.002f * (float) ((frame + i) % 100);
                r1[(size_t) i] = 0.3f + 0.001f * (float) ((frame + i) % 300);
                g2[(size_t) i] = 1.5f * g1[(size_t) i];
                r2[(size_t) i] = 0.9f - r1[(size_t) i];
            }

            if (shared)
            {
                g2 = g1;
                r2 = r1;
            }

            MultiModeFilter::filterRunInSeries (firstRun, g1.data(), r1.data(), twoStages ? &secondRun : nullptr,
                                                shared ? g1.data() : g2.data(), shared ? r1.data() : r2.data(),
                                                left.data(), right.data(), block);

            for (int i = 0; i < block; ++i, ++frame)
            {
                const auto k = (size_t) i;
                auto l = firstFrame.filterSample (input (frame, 0), 0, g1[k], r1[k]);
                auto r = firstFrame.filterSample (input (frame, 1), 1, g1[k], r1[k]);

                if (twoStages)
                {
                    l = secondFrame.filterSample (l, 0, g2[k], r2[k]);
                    r = secondFrame.filterSample (r, 1, g2[k], r2[k]);
                }

                ASSERT_EQ (left[k], l) << "frame " << frame << " of " << stages;
                ASSERT_EQ (right[k], r) << "frame " << frame << " of " << stages;
            }
        }
    }
}

TEST_P (FilterKernelOutputs, FixedCoefficientRunsMatchFilterSample)
{
    // One stage and two with coefficients of their own (a mixed-up lane would show), over
    // block sizes either side of the 4-pole kernel's start and end.
    for (const bool twoStages : { false, true })
    {
        auto firstRun = stage (GetParam().type, 900.0f, 0.7f), secondRun = stage (GetParam().type, 2500.0f, 0.2f);
        auto firstFrame = firstRun, secondFrame = secondRun;
        const auto g1 = firstRun.getG(), r1 = firstRun.getR(), g2 = secondRun.getG(), r2 = secondRun.getR();
        int frame = 0;

        for (int block : { 1, 2, 3, 4, 7, 33, 64 })
        {
            std::vector<float> left ((size_t) block), right ((size_t) block);

            for (int i = 0; i < block; ++i)
            {
                left[(size_t) i] = input (frame + i, 0);
                right[(size_t) i] = input (frame + i, 1);
            }

            MultiModeFilter::filterFixedInSeries (firstRun, g1, r1, twoStages ? &secondRun : nullptr, g2, r2,
                                                  left.data(), right.data(), block);

            for (int i = 0; i < block; ++i, ++frame)
            {
                auto l = firstFrame.filterSample (input (frame, 0), 0, g1, r1);
                auto r = firstFrame.filterSample (input (frame, 1), 1, g1, r1);

                if (twoStages)
                {
                    l = secondFrame.filterSample (l, 0, g2, r2);
                    r = secondFrame.filterSample (r, 1, g2, r2);
                }

                ASSERT_EQ (left[(size_t) i], l) << "frame " << frame << (twoStages ? " of two stages" : "");
                ASSERT_EQ (right[(size_t) i], r) << "frame " << frame << (twoStages ? " of two stages" : "");
            }
        }
    }
}

TEST (MultiModeFilterRun, StagesOfDifferentTypesRunFrameByFrameWithTheirOwnCoefficients)
{
    // The kernels need two stages of one type; any other pair goes frame by frame, each
    // stage and channel with its own gain and damping, per frame or fixed.
    for (const bool fixed : { false, true })
    {
        auto firstRun = stage (MultiModeFilter::lowPass, 900.0f, 0.7f), secondRun = stage (MultiModeFilter::highPass, 300.0f, 0.2f);
        auto firstFrame = firstRun, secondFrame = secondRun;
        constexpr int block = 33;
        std::vector<float> left (block), right (block), g1 (block), r1 (block), g2 (block), r2 (block);

        for (int i = 0; i < block; ++i)
        {
            const auto k = (size_t) i;
            left[k] = input (i, 0);
            right[k] = input (i, 1);
            g1[k] = fixed ? 0.2f : 0.05f + 0.01f * (float) i;
            r1[k] = fixed ? 0.5f : 0.3f + 0.004f * (float) i;
            g2[k] = fixed ? 0.07f : 1.5f * g1[k];
            r2[k] = fixed ? 1.1f : 0.9f - r1[k];
        }

        if (fixed)
            MultiModeFilter::filterFixedInSeries (firstRun, g1[0], r1[0], &secondRun, g2[0], r2[0], left.data(), right.data(), block);
        else
            MultiModeFilter::filterRunInSeries (firstRun, g1.data(), r1.data(), &secondRun, g2.data(), r2.data(),
                                                left.data(), right.data(), block);

        for (int i = 0; i < block; ++i)
        {
            const auto k = (size_t) i;
            const auto l = secondFrame.filterSample (firstFrame.filterSample (input (i, 0), 0, g1[k], r1[k]), 0, g2[k], r2[k]);
            const auto r = secondFrame.filterSample (firstFrame.filterSample (input (i, 1), 1, g1[k], r1[k]), 1, g2[k], r2[k]);
            ASSERT_EQ (left[k], l) << "frame " << i << (fixed ? " (fixed)" : "");
            ASSERT_EQ (right[k], r) << "frame " << i << (fixed ? " (fixed)" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Outputs, FilterKernelOutputs, ::testing::Values (
    OutputCase { MultiModeFilter::lowPass, "LowPass" },
    OutputCase { MultiModeFilter::bandPass, "BandPass" },
    OutputCase { MultiModeFilter::highPass, "HighPass" },
    OutputCase { MultiModeFilter::unitBandPass, "UnitBandPass" },
    OutputCase { MultiModeFilter::bandBoost, "BandBoost" },
    OutputCase { MultiModeFilter::notch, "Notch" },
    OutputCase { MultiModeFilter::wideNotch, "WideNotch" },
    OutputCase { MultiModeFilter::lowMinusHigh, "LowMinusHigh" },
    OutputCase { 11, "Silence" }),
    [] (const ::testing::TestParamInfo<OutputCase>& info) { return std::string (info.param.name); });

/** Ten chunks of 64 frames with no new targets, as a run and frame by frame; the run's last
    gain. */
float runOutBoth (MultiModeFilter& run, MultiModeFilter& frames)
{
    std::vector<float> gains (64), dampings (64);

    for (int k = 0; k < 10; ++k)
    {
        run.advanceControlsRun (nullptr, nullptr, gains.data(), dampings.data(), 64);

        for (int i = 0; i < 64; ++i)
            frames.advanceControls();
    }

    return gains[63];
}

TEST (MultiModeFilterRun, ControlRunsFollowTheFrameByFrameControls)
{
    // Targets every frame (the "Trip" sweep), a resonance that moves now and then, a cutoff
    // that hits both limits, and frames where nothing moves.
    auto run = stage (MultiModeFilter::lowPass, 1000.0f, 0.3f);
    auto frames = run;
    int frame = 0;

    for (int block : { 1, 7, 33, 64, 64, 5 })
    {
        std::vector<float> cutoffs ((size_t) block), resonances ((size_t) block), gains ((size_t) block), dampings ((size_t) block);

        for (int i = 0; i < block; ++i)
        {
            const auto f = frame + i;
            cutoffs[(size_t) i] = f % 40 == 3 ? 40000.0f : (f % 40 == 9 ? 0.0f : 200.0f + 90.0f * (float) (f % 97));
            resonances[(size_t) i] = 0.1f * (float) ((f / 20) % 11);
        }

        const auto withResonance = block != 33;
        run.advanceControlsRun (cutoffs.data(), withResonance ? resonances.data() : nullptr, gains.data(), dampings.data(), block);

        for (int i = 0; i < block; ++i, ++frame)
        {
            const auto k = (size_t) i;
            frames.setCutoff (cutoffs[k]);

            if (withResonance)
                frames.setResonance (resonances[k]);

            frames.advanceControls();
            ASSERT_EQ (dampings[k], frames.getR()) << "frame " << frame;
            ASSERT_NEAR (gains[k], frames.getG(), 2.4e-7f * frames.getG()) << "frame " << frame;
        }

        EXPECT_EQ (run.getCutoff(), frames.getCutoff());
        EXPECT_EQ (run.getCutoffTarget(), frames.getCutoffTarget());
        EXPECT_EQ (run.getResonanceTarget(), frames.getResonanceTarget());
        EXPECT_EQ (run.getR(), frames.getR());
        EXPECT_NEAR (run.getG(), frames.getG(), 2.4e-7f * frames.getG());
    }

    // With no new targets the ramps run out and then the coefficients stand.
    const auto lastGain = runOutBoth (run, frames);

    EXPECT_TRUE (run.isSettled());
    EXPECT_EQ (run.getCutoff(), frames.getCutoff());
    EXPECT_EQ (lastGain, run.getG());
    EXPECT_NEAR (run.getG(), frames.getG(), 2.4e-7f * frames.getG());
}
TEST (MultiModeFilterRun, CutoffSweepRunsStayWithinAFewFloatStepsOfTheFrameByFrameGlide)
{
    // Only the cutoff gets targets, every frame, the resonance standing still (the "Trip"
    // sweep of the cutoff alone): the run glides with the length's reciprocal instead of a
    // division, so its cutoff may sit some float steps from the divided glide's (2e-6 is
    // about 17 steps, a change in the filter's output far below -120 dB), but the glide
    // pulls that back in, so it never grows. Ten seconds of a sweep through both
    // limits and a NaN target, with a pause where the targets repeat and the glide runs out.
    auto run = stage (MultiModeFilter::lowPass, 1000.0f, 0.4f);
    auto frames = run;
    int frame = 0;
    double worstCutoff = 0.0, worstGain = 0.0;
    const int blocks[] = { 1, 7, 33, 64, 64, 5 };

    for (int b = 0; frame < 10 * (int) rate; ++b)
    {
        const auto block = blocks[b % 6];
        std::vector<float> cutoffs ((size_t) block), gains ((size_t) block), dampings ((size_t) block);

        for (int i = 0; i < block; ++i)
        {
            const auto f = frame + i;
            const auto paused = (f / 4000) % 5 == 4;
            const auto sweep = (float) std::sin (0.0007 * (paused ? 4000 * (f / 4000) : f));
            cutoffs[(size_t) i] = f % 3001 == 7 ? 40000.0f : (f % 2999 == 11 ? 0.0f : 2000.0f * std::exp (2.5f * sweep));

            if (f % 4001 == 13)
                cutoffs[(size_t) i] = std::numeric_limits<float>::quiet_NaN();   // ends at the upper limit
        }

        run.advanceControlsRun (cutoffs.data(), nullptr, gains.data(), dampings.data(), block);

        for (int i = 0; i < block; ++i, ++frame)
        {
            const auto k = (size_t) i;
            frames.setCutoff (cutoffs[k]);
            frames.advanceControls();
            ASSERT_EQ (dampings[k], frames.getR()) << "frame " << frame;
            worstGain = std::max (worstGain, std::abs ((double) gains[k] / frames.getG() - 1.0));
        }

        worstCutoff = std::max (worstCutoff, std::abs ((double) run.getCutoff() / frames.getCutoff() - 1.0));
        ASSERT_EQ (run.getCutoffTarget(), frames.getCutoffTarget());
    }

    EXPECT_LT (worstCutoff, 2.0e-6);
    EXPECT_LT (worstGain, 4.0e-6);

    // Once the targets stop, both glides land on the same target exactly.
    runOutBoth (run, frames);

    EXPECT_TRUE (run.isSettled());
    EXPECT_EQ (run.getCutoff(), frames.getCutoff());
}

struct HeldSweepCase
{
    const char* name;
    std::vector<float> targets;   // after the glide to the first has run out
    bool standsStill;
};

std::ostream& operator<< (std::ostream& os, const HeldSweepCase& c) { return os << c.name; }

class HeldCutoffSweep : public ::testing::TestWithParam<HeldSweepCase> {};

TEST_P (HeldCutoffSweep, ReportsStandingStillOnlyWhenNothingMoves)
{
    // A sweep held at a limit repeats one target (or targets that limit to it): the run
    // says so, and its coefficients are then the ones in use. One frame with a target of
    // its own starts a glide, and the run must not claim to stand still.
    const auto& targets = GetParam().targets;
    const auto n = (int) targets.size();
    auto run = stage (MultiModeFilter::lowPass, 1000.0f, 0.4f);
    std::vector<float> first (64, targets[0]), gains (64), dampings (64);

    // The glide to the held target runs out first (10 ms is 480 frames).
    for (int k = 0; k < 10; ++k)
        run.advanceControlsRun (first.data(), nullptr, gains.data(), dampings.data(), 64);

    ASSERT_TRUE (run.isSettled());
    auto frames = run;
    const auto standsStill = run.advanceControlsRun (targets.data(), nullptr, gains.data(), dampings.data(), n);
    EXPECT_EQ (standsStill, GetParam().standsStill);

    for (int i = 0; i < n; ++i)
    {
        const auto k = (size_t) i;
        frames.setCutoff (targets[k]);
        frames.advanceControls();
        EXPECT_EQ (dampings[k], frames.getR()) << "frame " << i;
        EXPECT_NEAR (gains[k], frames.getG(), 2.4e-7f * frames.getG()) << "frame " << i;

        if (standsStill)
        {
            EXPECT_EQ (gains[k], run.getG()) << "frame " << i;
            EXPECT_EQ (dampings[k], run.getR()) << "frame " << i;
        }
    }

    EXPECT_EQ (run.getCutoff(), frames.getCutoff());
    EXPECT_EQ (run.isSettled(), frames.isSettled());
}

std::vector<float> held (int n, float hz, int otherFrame = -1, float other = 0.0f)
{
    std::vector<float> targets ((size_t) n, hz);

    if (otherFrame >= 0)
        targets[(size_t) otherFrame] = other;

    return targets;
}

const auto nan = std::numeric_limits<float>::quiet_NaN();
const auto infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P (Targets, HeldCutoffSweep, ::testing::Values (
    HeldSweepCase { "OneTargetWholeChunk", held (64, 3000.0f), true },
    HeldSweepCase { "OneTargetOddRun", held (7, 3000.0f), true },
    HeldSweepCase { "OneFrame", held (1, 3000.0f), true },
    HeldSweepCase { "BeyondTheUpperLimit", { 40000.0f, 30000.0f, infinity, nan, 25000.0f }, true },
    HeldSweepCase { "BelowTheLowerLimit", { 0.0f, -5.0f, 0.5f, -infinity, 0.25f, 0.0f }, true },
    HeldSweepCase { "NewTargetInTheFourLaneBody", held (64, 3000.0f, 17, 3001.0f), false },
    HeldSweepCase { "NewTargetInTheTail", held (7, 3000.0f, 6, 2999.0f), false },
    HeldSweepCase { "NewTargetFirst", held (33, 3000.0f, 0, 5000.0f), false },
    HeldSweepCase { "NaNBelowTheUpperLimit", held (9, 3000.0f, 4, nan), false }),
    [] (const ::testing::TestParamInfo<HeldSweepCase>& info) { return std::string (info.param.name); });
} // namespace

namespace
{
// The trapezoidal state-variable low-pass in double precision, the textbook way round.
struct ExactLowPass
{
    double s1 = 0.0, s2 = 0.0;

    double process (double x, double g, double r)
    {
        const auto hp = (x - (2.0 * r + g) * s1 - s2) / (1.0 + 2.0 * r * g + g * g);
        const auto bp = s1 + g * hp;
        s1 = bp + g * hp;
        const auto lp = s2 + g * bp;
        s2 = lp + g * bp;
        return lp;
    }
};
} // namespace

TEST (MultiModeFilterRun, FloatRecurrenceStaysCloseToTheExactFilter)
{
    // From the lowest cutoff to near Nyquist, with and without heavy resonance: the float
    // increments keep within 2e-5 of the peak of a double-precision filter over a second of
    // noise (rounding that accumulated would grow far beyond that).
    for (const float hz : { 20.0f, 300.0f, 1262.0f, 5000.0f, 20000.0f })
        for (const float resonance : { 0.0f, 0.39f, 0.9f, 0.98f })
        {
            auto filter = stage (MultiModeFilter::lowPass, hz, resonance);
            filter.reset();
            ExactLowPass exact;
            const auto g = (double) filter.getG(), r = (double) filter.getR();
            std::vector<float> input (480), left (480), right (480);
            double worst = 0.0, peak = 0.0;
            unsigned noise = 12345u;

            for (int block = 0; block < 100; ++block)
            {
                for (auto& x : input)
                {
                    noise = noise * 1664525u + 1013904223u;
                    x = (float) (noise >> 8) / 16777216.0f - 0.5f;
                }

                left = input;
                right = input;
                filter.processStereo (left.data(), right.data(), 480);

                for (size_t i = 0; i < input.size(); ++i)
                {
                    const auto e = exact.process ((double) input[i], g, r);
                    peak = std::max (peak, std::abs (e));
                    worst = std::max (worst, std::abs ((double) left[i] - e));
                    ASSERT_EQ (left[i], right[i]);
                }
            }

            EXPECT_LT (worst, 2.0e-5 * peak) << hz << " Hz, resonance " << resonance;
        }
}
