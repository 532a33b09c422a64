/*
 * Tests one MultiModeFilter stage against closed-form results. Steady sines are compared with the
 * analogue prototype, warped with tan, and the band boost with its added band. Settled g, R and Q
 * are checked against their equations, along with target limits, ramp timing, silent unknown
 * outputs, and block calls giving the same samples as per-frame calls. Filters are prepared at 48
 * kHz, or at other rates where the limits depend on the rate. They run past the 10 ms (480-frame)
 * glides before anything is measured. Only channel-0 calls move the ramps, so glide tests feed
 * channel 0 and use channel 1 to show it moves nothing.
 */
#include "engine/MultiModeFilter.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <complex>
#include <limits>

namespace
{

using orrin::MultiModeFilter;
using orrin::test::pi;

// Every glide length and tan warp below is worked at this rate: 10 ms is 480 frames.
constexpr double rate = 48000.0;

// The trapezoidal SVF is the bilinear transform of the analogue state-variable filter, so its
// response at f equals the analogue prototype's at the pre-warped frequency
// w = tan (pi f / fs) / tan (pi fc / fs), with damping R = 1 - resonance.
double analogueMagnitude (int type, double f, double cutoff, double resonance)
{
    // At the cutoff itself w = 1, so s = j and the lowpass denominator is -1 + 2Rj + 1 = 2Rj,
    // giving 1/(2R): 1/2 at resonance 0, 1 at 0.5, 5 at 0.9, as the case names say.
    const double w = std::tan (pi * f / rate) / std::tan (pi * cutoff / rate);
    const std::complex<double> s (0.0, w);
    const double R = 1.0 - resonance;
    // The damping enters as 2R, so resonance 1 (R = 0) leaves the denominator with no real damping
    // term.
    const std::complex<double> den = s * s + 2.0 * R * s + 1.0;

    switch (type)
    {
        case MultiModeFilter::lowPass:      return std::abs (1.0 / den);
        case MultiModeFilter::highPass:     return std::abs (s * s / den);
        case MultiModeFilter::unitBandPass: return std::abs (2.0 * R * s / den);
        // The notch numerator s^2 + 1 is zero at w = 1, which is why a tone exactly at the cutoff
        // vanishes.
        case MultiModeFilter::notch:        return std::abs ((s * s + 1.0) / den);
        // Only these four outputs have a closed form here; every FilterResponse case uses one of
        // them.
        default:                            return -1.0;
    }
}

// Settled filter fed a steady sine on both channels; returns the amplitude of each channel's
// second second of output.
std::pair<double, double> steadyAmplitudes (int type, double cutoff, double resonance, double toneHz)
{
    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setType (type);
    filter.setCutoff ((float) cutoff);
    filter.setResonance ((float) resonance);

    std::vector<float> left, right;

    // Two seconds in all: the first second lets the glides and ringing die out, and only the
    // second is measured.
    for (int n = 0; n < 2 * (int) rate; ++n)
    {
        const float x = (float) std::sin (2.0 * pi * toneHz * n / rate);
        const float l = filter.processSample (x, 0);
        // Channel 1 gets half the input, so it must come out at half the amplitude through its own
        // state. It is called after channel 0 in each frame, matching per-frame stereo use.
        const float r = filter.processSample (0.5f * x, 1);

        if (n >= (int) rate)
        {
            left.push_back (l);
            right.push_back (r);
        }
    }

    // toneAmplitude measures only the tone's frequency, so other content in the output does not
    // count.
    return { orrin::test::toneAmplitude (left, toneHz, rate),
             orrin::test::toneAmplitude (right, toneHz, rate) };
}

struct ToneCase
{
    const char* name;
    int type;
    double cutoff, resonance, toneHz;
};

std::ostream& operator<< (std::ostream& os, const ToneCase& c)
{
    return os << c.name;
}

class FilterResponse : public ::testing::TestWithParam<ToneCase> {};

TEST_P (FilterResponse, SteadySineMatchesAnalogueProtoype)
{
    const auto c = GetParam();
    // expected is computed from the requested cutoff and resonance, which the filter reaches after
    // the glides.
    const double expected = analogueMagnitude (c.type, c.toneHz, c.cutoff, c.resonance);
    const auto [left, right] = steadyAmplitudes (c.type, c.cutoff, c.resonance, c.toneHz);

    // 0.2% relative plus a 1e-4 floor, so stop-band cases with tiny expected values are not held
    // to a relative bound they cannot meet.
    EXPECT_NEAR (left, expected, 0.002 * expected + 1.0e-4) << c.name;
    EXPECT_NEAR (right, 0.5 * expected, 0.002 * expected + 1.0e-4) << c.name << " (channel 1, half input)";
}

// Stop-band and pass-band cases sit far from the cutoff so the tan warp, not only the cutoff
// point, is checked; the notch cases check the numerator off its zero.
INSTANTIATE_TEST_SUITE_P (Outputs, FilterResponse, ::testing::Values (
    ToneCase { "lp at cutoff, no resonance: 1/2",      MultiModeFilter::lowPass,      1000.0, 0.0,  1000.0 },
    ToneCase { "lp at cutoff, resonance 0.5: 1",       MultiModeFilter::lowPass,      1000.0, 0.5,  1000.0 },
    ToneCase { "lp at cutoff, resonance 0.9: q = 5",   MultiModeFilter::lowPass,      2000.0, 0.9,  2000.0 },
    ToneCase { "lp pass band",                         MultiModeFilter::lowPass,      4000.0, 0.3,   250.0 },
    ToneCase { "lp stop band",                         MultiModeFilter::lowPass,       500.0, 0.3,  8000.0 },
    ToneCase { "hp at cutoff, resonance 0.5: 1",       MultiModeFilter::highPass,     1000.0, 0.5,  1000.0 },
    ToneCase { "hp stop band",                         MultiModeFilter::highPass,     4000.0, 0.2,   200.0 },
    ToneCase { "hp pass band",                         MultiModeFilter::highPass,      300.0, 0.2, 12000.0 },
    ToneCase { "unit band-pass peak, resonance 0",     MultiModeFilter::unitBandPass, 1000.0, 0.0,  1000.0 },
    ToneCase { "unit band-pass peak, resonance 0.8",   MultiModeFilter::unitBandPass, 3000.0, 0.8,  3000.0 },
    ToneCase { "unit band-pass skirt",                 MultiModeFilter::unitBandPass, 1000.0, 0.6,  4000.0 },
    ToneCase { "notch next to cutoff",                 MultiModeFilter::notch,        1000.0, 0.5,  1500.0 },
    ToneCase { "notch far from cutoff",                MultiModeFilter::notch,        1000.0, 0.5,  9000.0 }), murlo::test::NameFromDescription {});

//==============================================================================
// Output 4, the band boost: input plus the unit-gain band times a gliding gain, so its
// analogue prototype is 1 + gain x 2Rs / (s^2 + 2Rs + 1): 1 + gain at the cutoff, 1 far away.
struct BoostCase
{
    const char* name;
    float gain;             // what setBandGain is given
    double toneHz;          // against a 1 kHz cutoff at resonance 0.5
    double expectedGain;    // the gain the limits leave
};

std::ostream& operator<< (std::ostream& os, const BoostCase& c)
{
    return os << c.name;
}

class BandBoost : public ::testing::TestWithParam<BoostCase> {};

// At the cutoff the unit band is 1, so the output is 1 + gain: gain 1 doubles, 3 quadruples, 0
// passes the input, -1 cancels it.
TEST_P (BandBoost, AddsTheBandScaledByItsGain)
{
    const auto c = GetParam();
    constexpr double cutoff = 1000.0, resonance = 0.5;

    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setType (MultiModeFilter::bandBoost);
    filter.setCutoff ((float) cutoff);
    filter.setResonance ((float) resonance);
    filter.setBandGain (c.gain);
    // The limit is applied when the target is set, before any frame runs, so 40 reads back as 16
    // and -5 as -1.
    EXPECT_FLOAT_EQ (filter.getBandGainTarget(), (float) c.expectedGain);

    std::vector<float> out;
    for (int n = 0; n < 2 * (int) rate; ++n)
    {
        const float x = (float) std::sin (2.0 * pi * c.toneHz * n / rate);
        const float y = filter.processSample (x, 0);
        // Channel 1 is fed the same tone each frame, but only channel 0's output is measured.
        filter.processSample (x, 1);
        if (n >= (int) rate)
            out.push_back (y);
    }

    const double w = std::tan (pi * c.toneHz / rate) / std::tan (pi * cutoff / rate);
    const std::complex<double> s (0.0, w);
    const double R = 1.0 - resonance;
    // The same warped prototype as analogueMagnitude, with the unit band-pass term scaled by the
    // limited gain and added to 1.
    const auto expected = std::abs (1.0 + c.expectedGain * 2.0 * R * s / (s * s + 2.0 * R * s + 1.0));

    EXPECT_NEAR (orrin::test::toneAmplitude (out, c.toneHz, rate), expected, 1.0e-3 + 1.0e-3 * expected);
}

INSTANTIATE_TEST_SUITE_P (Gains, BandBoost, ::testing::Values (
    BoostCase { "unset gain doubles the cutoff",   1.0f,  1000.0, 1.0 },
    BoostCase { "gain 3 quadruples the cutoff",    3.0f,  1000.0, 3.0 },
    BoostCase { "gain 0 passes the input",         0.0f,  1000.0, 0.0 },
    BoostCase { "gain -1 is the notch",            -1.0f, 1000.0, -1.0 },
    BoostCase { "gain 3 far below the cutoff",     3.0f,    60.0, 3.0 },
    BoostCase { "gain 3 far above the cutoff",     3.0f, 15000.0, 3.0 },
    BoostCase { "gain 40 is limited to 16",        40.0f, 1000.0, 16.0 },
    BoostCase { "gain -5 is limited to -1",        -5.0f, 1000.0, -1.0 }), murlo::test::NameFromDescription {});

TEST (MultiModeFilter, BandGainGlidesPerFrameOnlyWhileOutputFourIsHeard)
{
    MultiModeFilter filter;
    filter.prepare (rate);                       // 10 ms glides: 480 frames
    filter.setType (MultiModeFilter::lowPass);
    filter.setBandGain (5.0f);

    for (int n = 0; n < 1000; ++n)
        filter.processSample (0.0f, 0);
    // While another output is selected, the gain target of 5 is stored but the gain stays at 1
    // across all 1000 frames.
    EXPECT_EQ (filter.getBandGain(), 1.0f) << "another output leaves the gain where it was";

    filter.setType (MultiModeFilter::bandBoost);
    for (int n = 0; n < 240; ++n)
    {
        filter.processSample (0.0f, 0);
        filter.processSample (0.0f, 1);
    }
    // The glide is linear over 480 frames: from 1 to 5, 240 channel-0 frames reach 1 + 4 × 240/480
    // = 3. The 240 channel-1 calls add nothing.
    EXPECT_NEAR (filter.getBandGain(), 3.0f, 1.0e-4f) << "half way after half the frames; channel 1 moves nothing";

    for (int n = 0; n < 240; ++n)
        filter.processSample (0.0f, 0);
    // The remaining 240 channel-0 frames complete the 480 and land exactly on 5.
    EXPECT_EQ (filter.getBandGain(), 5.0f);
}

TEST (MultiModeFilter, StereoBlockMatchesFramesWhileTheBandGainGlides)
{
    MultiModeFilter block, single;

    for (auto* f : { &block, &single })
    {
        f->prepare (rate);
        f->setType (MultiModeFilter::bandBoost);
        f->setCutoff (1800.0f);
        f->setResonance (0.6f);
        // 1000 frames outlast the 480-frame glides, so cutoff and resonance stand still before the
        // gain target is set.
        for (int n = 0; n < 1000; ++n)   // cutoff and resonance settle; only the gain moves below
            f->processSample (0.0f, 0);
        f->setBandGain (6.0f);
    }

    orrin::test::Noise noise;
    std::vector<float> left (1024), right (1024);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.next();
        right[i] = noise.next();
    }

    auto expectedLeft = left, expectedRight = right;
    for (size_t i = 0; i < left.size(); ++i)
    {
        expectedLeft[i] = single.processSample (expectedLeft[i], 0);
        expectedRight[i] = single.processSample (expectedRight[i], 1);
    }

    // One block call over the whole buffer must reproduce the interleaved per-frame calls bit for
    // bit, even while the gain glides.
    block.processStereo (left.data(), right.data(), (int) left.size());
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
    // 1024 frames exceed the 480-frame glide, so the gain has reached 6 exactly.
    EXPECT_EQ (block.getBandGain(), 6.0f);
}

TEST (MultiModeFilter, NotchRemovesItsCutoff)
{
    for (const double resonance : { 0.0, 0.5, 0.9 })
    {
        const auto [left, right] = steadyAmplitudes (MultiModeFilter::notch, 1200.0, resonance, 1200.0);
        // A tone exactly at the cutoff must be below 1e-3 for every resonance, because the
        // numerator's zero does not depend on R.
        EXPECT_LT (left, 1.0e-3) << "resonance " << resonance;   // deeper than 60 dB
        EXPECT_LT (right, 1.0e-3) << "resonance " << resonance;
    }
}

TEST (MultiModeFilter, SettledCoefficientsFollowTheirEquations)
{
    struct Case { float cutoff, resonance; };

    for (const auto c : { Case { 1000.0f, 0.0f }, Case { 50.0f, 0.5f }, Case { 18000.0f, 0.98f } })
    {
        MultiModeFilter filter;
        filter.prepare (rate);
        filter.setCutoff (c.cutoff);
        filter.setResonance (c.resonance);

        // 480 frames is exactly one glide, so the last frame lands the coefficients on their
        // targets.
        for (int n = 0; n < 480; ++n)
            filter.processSample (0.0f, 0);

        EXPECT_FLOAT_EQ (filter.getCutoff(), c.cutoff);
        // g = tan(pi fc / fs), checked with a relative bound because g spans from about 0.0033 at
        // 50 Hz to near 2.4 at 18 kHz.
        EXPECT_NEAR (filter.getG(), std::tan (pi * c.cutoff / rate), 2.0e-6 * std::tan (pi * c.cutoff / rate));
        EXPECT_NEAR (filter.getR(), 1.0 - c.resonance, 1.0e-6);
        // Q = 1/(2R): 0.5 at resonance 0, 1 at 0.5, 25 at 0.98. The tolerance scales with 1/R
        // because Q grows that way.
        EXPECT_NEAR (filter.getQ(), 1.0 / (2.0 * (1.0 - c.resonance)), 1.0e-5 / (1.0 - c.resonance));
    }
}

struct ClampCase
{
    double sampleRate;
    float requested;
    float expectedTarget;
};

std::ostream& operator<< (std::ostream& os, const ClampCase& c)
{
    return os << c.requested << " Hz at " << c.sampleRate << " Hz";
}

class CutoffClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P (CutoffClamp, LimitsTheTarget)
{
    const auto c = GetParam();
    MultiModeFilter filter;
    filter.prepare (c.sampleRate);
    filter.setCutoff (c.requested);
    // The target is limited as it is set, and 2000 frames of gliding then bring the cutoff onto
    // that limited value.
    EXPECT_FLOAT_EQ (filter.getCutoffTarget(), c.expectedTarget);

    for (int n = 0; n < 2000; ++n)
        filter.processSample (0.0f, 0);

    EXPECT_FLOAT_EQ (filter.getCutoff(), c.expectedTarget);
}

// The lower limit is 1 Hz. The upper limit is 22000 Hz at 44.1 and 96 kHz and 15999 Hz at 32 kHz.
// NaN and infinity land on the upper limit, while a request already inside the range passes
// unchanged.
INSTANTIATE_TEST_SUITE_P (Limits, CutoffClamp, ::testing::Values (
    ClampCase { 44100.0, 0.5f, 1.0f },
    ClampCase { 44100.0, -100.0f, 1.0f },
    ClampCase { 44100.0, 30000.0f, 22000.0f },
    ClampCase { 96000.0, 30000.0f, 22000.0f },
    ClampCase { 32000.0, 30000.0f, 15999.0f },
    ClampCase { 32000.0, 15000.0f, 15000.0f },
    ClampCase { 44100.0, std::numeric_limits<float>::quiet_NaN(), 22000.0f },
    ClampCase { 44100.0, std::numeric_limits<float>::infinity(), 22000.0f }), murlo::test::NameFromDescription {});

TEST (MultiModeFilter, ResonanceIsLimitedToZeroAndOne)
{
    MultiModeFilter filter;
    filter.prepare (rate);

    filter.setResonance (-0.2f);
    EXPECT_EQ (filter.getResonanceTarget(), 0.0f);
    for (int n = 0; n < 480; ++n)
        filter.processSample (0.0f, 0);
    // After a full glide to resonance 0 the damping R = 1 - 0 is 1.
    EXPECT_EQ (filter.getR(), 1.0f);

    filter.setResonance (1.5f);
    EXPECT_EQ (filter.getResonanceTarget(), 1.0f);
    for (int n = 0; n < 480; ++n)
        filter.processSample (0.0f, 0);
    EXPECT_EQ (filter.getR(), 0.0f);
    // With R at 0, Q = 1/(2R) divides by zero and is infinite.
    EXPECT_TRUE (std::isinf (filter.getQ()));
}

TEST (MultiModeFilter, RepeatedTargetKeepsTheRampAndNewTargetRestartsIt)
{
    MultiModeFilter filter;
    filter.prepare (rate);   // 10 ms ramps: 480 samples; the cutoff starts at 0.01 Hz
    const float start = 0.01f;

    filter.setCutoff (1000.0f);
    for (int n = 0; n < 100; ++n)
        filter.processSample (0.0f, 0);

    // After 100 of 480 frames the cutoff is 0.01 + 999.99 × 100/480, about 208.3 Hz.
    EXPECT_NEAR (filter.getCutoff(), start + (1000.0f - start) * 100.0f / 480.0f, 0.01f);

    // Setting the same target again does not restart the ramp. Frames 100 to 478 leave it short of
    // 1000, and frame 480 lands exactly.
    filter.setCutoff (1000.0f);   // same target: the ramp runs on
    for (int n = 100; n < 479; ++n)
        filter.processSample (0.0f, 0);
    EXPECT_LT (filter.getCutoff(), 1000.0f);
    filter.processSample (0.0f, 0);
    EXPECT_EQ (filter.getCutoff(), 1000.0f);

    // A new target mid-ramp starts a full ramp from where the cutoff is.
    filter.setCutoff (2000.0f);
    for (int n = 0; n < 240; ++n)
        filter.processSample (0.0f, 0);
    // Halfway from 1000 to 2000 after 240 frames is 1500. The new target 500 starts a fresh
    // 480-frame ramp from there.
    filter.setCutoff (500.0f);
    const float from = filter.getCutoff();
    EXPECT_NEAR (from, 1500.0f, 0.05f);

    for (int n = 0; n < 479; ++n)
        filter.processSample (0.0f, 0);
    // After 479 frames the cutoff is 1500 - 1000 × 479/480, about 502.08, still one step short of
    // 500.
    EXPECT_NEAR (filter.getCutoff(), from + (500.0f - from) * 479.0f / 480.0f, 0.05f);
    filter.processSample (0.0f, 0);
    EXPECT_EQ (filter.getCutoff(), 500.0f);
}

TEST (MultiModeFilter, OnlyChannelZeroMovesTheRamps)
{
    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setCutoff (5000.0f);
    const float before = filter.getCutoff();

    for (int n = 0; n < 1000; ++n)
        filter.processSample (0.1f, 1);

    // A thousand channel-1 calls leave the cutoff exactly where setCutoff put it.
    EXPECT_EQ (filter.getCutoff(), before);

    filter.processSample (0.1f, 0);
    EXPECT_GT (filter.getCutoff(), before);
}

TEST (MultiModeFilter, SameRateKeepsRampsRunningNewRateStopsThemAtTarget)
{
    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setCutoff (3000.0f);
    for (int n = 0; n < 10; ++n)
        filter.processSample (0.0f, 0);

    // Preparing again at the same rate keeps the ramp running, so the cutoff is still below 3000
    // one frame later.
    filter.prepare (rate);
    filter.processSample (0.0f, 0);
    EXPECT_LT (filter.getCutoff(), 3000.0f);

    // A new rate ends the ramp on its target, and g is recomputed for the new rate: tan(pi ×
    // 3000/96000) = tan(pi/32), about 0.0985.
    filter.prepare (96000.0);
    EXPECT_EQ (filter.getCutoff(), 3000.0f);
    EXPECT_NEAR (filter.getG(), std::tan (pi * 3000.0 / 96000.0), 1.0e-6);
}

TEST (MultiModeFilter, UnknownOutputIsSilentWhileStatesRun)
{
    MultiModeFilter reference, switched;

    for (auto* f : { &reference, &switched })
    {
        f->prepare (rate);
        f->setCutoff (800.0f);
        f->setResonance (0.4f);
    }

    orrin::test::Noise noise;

    for (int n = 0; n < 3000; ++n)
    {
        const float x = noise.next();
        // Output 9 is selected for frames 1000 to 1999 and low-pass otherwise.
        switched.setType (n >= 1000 && n < 2000 ? 9 : MultiModeFilter::lowPass);

        const float expected = reference.processSample (x, 0);
        const float got = switched.processSample (x, 0);

        if (n >= 1000 && n < 2000)
        {
            EXPECT_EQ (got, 0.0f);
        }
        else
        {
            // Exact equality after frame 2000 shows the states kept running on the same input
            // while the output was silent.
            EXPECT_EQ (got, expected) << "sample " << n;
        }
    }
}

TEST (MultiModeFilter, StereoBlockMatchesFramesOfSamples)
{
    MultiModeFilter block, single;

    for (auto* f : { &block, &single })
    {
        f->prepare (rate);
        f->setType (MultiModeFilter::highPass);
        f->setCutoff (2500.0f);
        f->setResonance (0.7f);
    }

    orrin::test::Noise noise;
    std::vector<float> left (1024), right (1024);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise.next();
        right[i] = noise.next();
    }

    auto expectedLeft = left, expectedRight = right;
    for (size_t i = 0; i < left.size(); ++i)
    {
        expectedLeft[i] = single.processSample (expectedLeft[i], 0);
        expectedRight[i] = single.processSample (expectedRight[i], 1);
    }

    block.processStereo (left.data(), right.data(), (int) left.size());
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);

    // A length of zero or below must leave both buffers as they were.
    auto untouched = left;
    block.processStereo (left.data(), right.data(), 0);
    block.processStereo (left.data(), right.data(), -5);
    EXPECT_EQ (left, untouched);
}

TEST (MultiModeFilter, FullResonanceLeavesNoDampingButStaysFinite)
{
    for (const float cutoff : { 1.0f, 100.0f, 21999.0f, 30000.0f })
    {
        // Noise runs for ten seconds per case at full resonance, including a requested cutoff
        // above the limit, and each output must stay finite.
        for (const int type : { 0, 2, 3, 5 })
        {
            MultiModeFilter filter;
            filter.prepare (rate);
            filter.setType (type);
            filter.setCutoff (cutoff);
            filter.setResonance (1.0f);
            orrin::test::Noise noise;

            for (int n = 0; n < 10 * (int) rate; ++n)
            {
                const float x = noise.next();
                const float y = filter.processSample (x, 0);
                ASSERT_TRUE (std::isfinite (y)) << "cutoff " << cutoff << " type " << type << " sample " << n;

                // Past 1000 frames the resonance glide has ended with R = 0, so the unit
                // band-pass's 2R factor zeroes it exactly.
                if (n > 1000 && type == MultiModeFilter::unitBandPass)
                {
                    ASSERT_EQ (y, 0.0f);   // 2r x bp with r = 0
                }

                if (n > 1000 && type == MultiModeFilter::notch)
                {
                    // The notch is the input minus that zero band, so it returns the input
                    // unchanged.
                    ASSERT_EQ (y, x);      // x - 0
                }
            }
        }
    }
}

TEST (MultiModeFilter, ResonantSineAtTheCutoffStaysFinite)
{
    MultiModeFilter filter;
    filter.prepare (rate);
    filter.setCutoff (440.0f);
    filter.setResonance (1.0f);

    float peak = 0.0f;
    for (int n = 0; n < 20 * (int) rate; ++n)
    {
        const float y = filter.processSample ((float) std::sin (2.0 * pi * 440.0 * n / rate), 0);
        ASSERT_TRUE (std::isfinite (y));
        peak = std::max (peak, std::abs (y));
    }

    // With no damping a sine at the cutoff keeps feeding the resonance; over 20 seconds the peak
    // must pass 100 yet stay finite.
    EXPECT_GT (peak, 100.0f);   // undamped: it keeps building, as an undamped resonator does
}

// Preparing at the rate the filter was constructed for leaves cutoff, g and the 22000 Hz upper
// limit untouched.
TEST (MultiModeFilter, FirstPrepareAtTheConstructionRateChangesNothing)
{
    MultiModeFilter filter;
    filter.prepare (44100.0);
    EXPECT_EQ (filter.getMaxCutoff(), 22000.0f);
    EXPECT_EQ (filter.getCutoff(), 1000.0f);
    EXPECT_EQ (filter.getG(), 1.0f);

    // A different rate sets the upper limit to 15999 Hz and lands the cutoff on its stored target
    // of 0.01 Hz.
    filter.prepare (32000.0);
    EXPECT_EQ (filter.getMaxCutoff(), 15999.0f);
    EXPECT_FLOAT_EQ (filter.getCutoff(), 0.01f);   // the construction target
}

} // namespace
