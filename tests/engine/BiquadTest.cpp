/*
 * Checks the Biquad against an independent bilinear transform of unit-cutoff analogue prototypes:
 * first the five coefficients, then the frequency response at pre-warped frequencies. Further
 * tests cover the pass-through start state, clamping of cutoff, Q and gain, and out-of-range types
 * leaving the coefficients alone. They also check that setters only move ramp targets. Every test
 * sets cutoff, Q and gain, then calls applyTargets, then setType, because setType computes from
 * the fc and q already held rather than from the targets. All normalisation here assumes 44100 Hz.
 */
#include "engine/Biquad.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <array>
#include <complex>

namespace
{

using orrin::Biquad;
using orrin::test::pi;
using cplx = std::complex<double>;

// Analogue prototypes with unit cutoff; the display biquad is their bilinear transform with
// the cutoff pre-warped, so H(e^jw) must equal H(j tan (w/2) / tan (pi fc)).
cplx analogue (int type, cplx s, double q)
{
    // All four pass types share this denominator; at the cutoff, s = j, it reduces to j/q.
    const cplx den = s * s + s / q + 1.0;

    switch (type)
    {
        case Biquad::lowPass:  return 1.0 / den;
        case Biquad::highPass: return s * s / den;
        case Biquad::bandPass: return (s / q) / den;
        case Biquad::notch:    return (s * s + 1.0) / den;
        // Gain types return 0 here, so only the four pass types use this response check.
        default:               return 0.0;
    }
}

cplx digital (const Biquad& b, double w)
{
    // z1 is z^-1 = e^(-jw); the getA values form the numerator and getB1, getB2 the denominator,
    // whose z^0 term is 1.
    const cplx z1 = std::polar (1.0, -w);
    return (b.getA0() + b.getA1() * z1 + b.getA2() * z1 * z1) / (1.0 + b.getB1() * z1 + b.getB2() * z1 * z1);
}

// Bilinear transform by polynomial algebra: s = (1 - z^-1) / (K (1 + z^-1)); numerator and
// denominator are multiplied by K^2 (1 + z^-1)^2 and normalised by the denominator's z^0 term.
std::array<double, 5> bilinear (const std::array<double, 3>& num, const std::array<double, 3>& den, double K)
{
    // c2 s^2 + c1 s + c0  ->  coefficients in z^-1 of c2 (1 - z)^2 + c1 K (1 - z)(1 + z) + c0 K^2 (1 + z)^2
    auto map = [K] (const std::array<double, 3>& c)
    {
        // For the low-pass numerator {1, 0, 0} this gives {K^2, 2K^2, K^2}; the denominator {1,
        // 1/q, 1} gives d[0] = 1 + K/q + K^2, so a0 = K^2 / (1 + K/q + K^2).
        return std::array<double, 3> { c[2] + c[1] * K + c[0] * K * K,
                                       -2.0 * c[2] + 2.0 * c[0] * K * K,
                                       c[2] - c[1] * K + c[0] * K * K };
    };

    const auto n = map (num);
    const auto d = map (den);
    // The result is in getter order a0, a1, a2, b1, b2; the denominator's leading term, now 1, is
    // dropped.
    return { n[0] / d[0], n[1] / d[0], n[2] / d[0], d[1] / d[0], d[2] / d[0] };
}

struct CoefficientCase
{
    int type;
    double cutoffHz, q;
};

const char* typeName (int type)
{
    static const char* const names[] = { "low-pass", "high-pass", "band-pass", "notch", "peak", "low shelf", "high shelf" };
    // Values outside 0..6 print as "other" rather than reading past the table.
    return type >= 0 && type < 7 ? names[type] : "other";
}

std::ostream& operator<< (std::ostream& os, const CoefficientCase& c)
{
    return os << typeName (c.type) << " " << c.cutoffHz << " Hz Q " << c.q;
}

class BiquadCoefficients : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P (BiquadCoefficients, AreTheBilinearTransformOfThePrototype)
{
    const auto c = GetParam();
    Biquad b;
    b.setCutoffHz (c.cutoffHz);
    b.setQ (c.q);
    // Applying targets before setType makes the coefficients come from the requested cutoff and Q.
    b.applyTargets();
    b.setType (c.type);

    // Pre-warping by tan(pi fc / fs) maps the prototype's unit cutoff exactly onto the digital
    // cutoff.
    const double K = std::tan (pi * c.cutoffHz / 44100.0);
    const std::array<double, 3> den { 1.0, 1.0 / c.q, 1.0 };   // c0, c1, c2 of s^2 + s/q + 1
    std::array<double, 3> num {};

    switch (c.type)
    {
        case Biquad::lowPass:  num = { 1.0, 0.0, 0.0 }; break;
        case Biquad::highPass: num = { 0.0, 0.0, 1.0 }; break;
        case Biquad::bandPass: num = { 0.0, 1.0 / c.q, 0.0 }; break;
        case Biquad::notch:    num = { 1.0, 0.0, 1.0 }; break;
        // Only pass types are instantiated for this suite; any other type fails at once.
        default: FAIL();
    }

    const auto expected = bilinear (num, den, K);
    const double got[5] = { b.getA0(), b.getA1(), b.getA2(), b.getB1(), b.getB2() };

    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (got[i], expected[(size_t) i], 1.0e-12) << "coefficient " << i;

    // The checked frequencies include the cutoff itself and 20000 Hz, close to Nyquist, where
    // tan(w/2) grows large.
    for (const double f : { 20.0, 200.0, c.cutoffHz, 5000.0, 20000.0 })
    {
        const double w = 2.0 * pi * f / 44100.0;
        const cplx want = analogue (c.type, cplx (0.0, std::tan (w * 0.5) / K), c.q);
        const cplx have = digital (b, w);
        // The tolerance is relative to |want| plus an absolute floor, so both large gains and
        // near-zero notch values are judged fairly.
        EXPECT_NEAR (std::abs (have - want), 0.0, 1.0e-9 * (1.0 + std::abs (want))) << "at " << f << " Hz";
    }
}

// The 21000 Hz notch with Q 0.1 puts the cutoff close to Nyquist, where K is large.
INSTANTIATE_TEST_SUITE_P (DisplayTypes, BiquadCoefficients, ::testing::Values (
    CoefficientCase { Biquad::lowPass,  1000.0, 0.707 },
    CoefficientCase { Biquad::lowPass,  150.0,  9.8 },
    CoefficientCase { Biquad::highPass, 1000.0, 0.707 },
    CoefficientCase { Biquad::highPass, 12000.0, 3.0 },
    CoefficientCase { Biquad::bandPass, 2000.0, 0.5 },
    CoefficientCase { Biquad::bandPass, 440.0,  8.0 },
    CoefficientCase { Biquad::notch,    1000.0, 1.0 },
    CoefficientCase { Biquad::notch,    21000.0, 0.1 }), murlo::test::NameFromDescription {});

TEST (Biquad, StartsAsAWireWithoutComputing)
{
    // A new filter passes its input unchanged (a0 = 1, all other coefficients 0) and reports
    // cutoff 20000 Hz and Q 0.707.
    const Biquad b;
    EXPECT_EQ (b.getA0(), 1.0);
    EXPECT_EQ (b.getA1(), 0.0);
    EXPECT_EQ (b.getA2(), 0.0);
    EXPECT_EQ (b.getB1(), 0.0);
    EXPECT_EQ (b.getB2(), 0.0);
    EXPECT_EQ (b.getCutoffHz(), 20000.0);
    EXPECT_EQ (b.getQSetting(), 0.707);
}

// At s = j the band-pass is (j/q)/(j/q) = 1, the notch numerator is -1 + 1 = 0, and the low-pass
// is 1/(j/q), magnitude q; for q = 10 that is 10.
TEST (Biquad, BandPassPeaksAtUnityAndNotchIsZeroAtTheCutoff)
{
    for (const double q : { 0.1, 0.707, 10.0 })
    {
        Biquad b;
        b.setCutoffHz (3000.0);
        b.setQ (q);
        b.applyTargets();

        const double w = 2.0 * pi * 3000.0 / 44100.0;
        b.setType (Biquad::bandPass);
        EXPECT_NEAR (std::abs (digital (b, w)), 1.0, 1.0e-12);
        b.setType (Biquad::notch);
        EXPECT_NEAR (std::abs (digital (b, w)), 0.0, 1.0e-12);
        b.setType (Biquad::lowPass);
        EXPECT_NEAR (std::abs (digital (b, w)), q, 1.0e-9 * q);
    }
}

TEST (Biquad, SettersOnlyMoveTargets)
{
    Biquad b;
    b.setCutoffHz (1000.0);
    b.setQ (2.0);
    // No applyTargets yet, so the low-pass uses the fc held before, the value checked below, and
    // the default Q 0.707 rather than 2.
    b.setType (Biquad::lowPass);   // computes from fc and q as they are, not from the targets

    const double K = std::tan (pi * 0.49990022675736963);
    const double n = 1.0 / (1.0 + K / 0.707 + K * K);
    EXPECT_NEAR (b.getA0(), K * K * n, 1.0e-12);
    // Ramp targets hold the cutoff normalised to the sample rate, not in Hz.
    EXPECT_EQ (b.getFcRamp().getTarget(), 1000.0 / 44100.0);
    EXPECT_EQ (b.getQRamp().getTarget(), 2.0);
    EXPECT_EQ (b.getFc(), 0.49990022675736963);

    b.applyTargets();
    EXPECT_EQ (b.getFc(), 1000.0 / 44100.0);
    EXPECT_EQ (b.getQ(), 2.0);
}

struct LimitCase
{
    // Each case pairs an input with the value the filter must store after clamping.
    double cutoffIn, cutoffStored, qIn, qStored;
};

std::ostream& operator<< (std::ostream& os, const LimitCase& c)
{
    return os << "cutoff " << c.cutoffIn << " Hz Q " << c.qIn;
}

class BiquadLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P (BiquadLimits, ClampCutoffAndQ)
{
    const auto c = GetParam();
    Biquad b;
    b.setCutoffHz (c.cutoffIn);
    b.setQ (c.qIn);
    EXPECT_EQ (b.getCutoffHz(), c.cutoffStored);
    EXPECT_EQ (b.getFcRamp().getTarget(), c.cutoffStored / 44100.0);
    EXPECT_EQ (b.getQSetting(), c.qStored);
    EXPECT_EQ (b.getQRamp().getTarget(), c.qStored);

    b.applyTargets();
    b.setType (Biquad::lowPass);
    // However extreme the input, the clamped settings must still give finite coefficients.
    for (const double coefficient : { b.getA0(), b.getA1(), b.getA2(), b.getB1(), b.getB2() })
        EXPECT_TRUE (std::isfinite (coefficient));
}

// Cutoff clamps to 1..22000 Hz and Q to 0.1..10; NaN lands on the upper limits, 22000 Hz and 10.
INSTANTIATE_TEST_SUITE_P (Edges, BiquadLimits, ::testing::Values (
    LimitCase { 0.0, 1.0, 20.0, 10.0 },
    LimitCase { -50.0, 1.0, 0.0, 0.1 },
    LimitCase { 30000.0, 22000.0, 0.05, 0.1 },
    LimitCase { 22000.0, 22000.0, 10.0, 10.0 },
    LimitCase { std::nan (""), 22000.0, std::nan (""), 10.0 }), murlo::test::NameFromDescription {});

//==============================================================================
// Peak and shelves: the gain types. Their analogue sections, written out here on their own:
// boost and cut trade numerator and denominator, so equal and opposite gains cancel.
struct GainCase
{
    const char* name;
    int type;
    double cutoffHz, q, gainDb;
};

std::ostream& operator<< (std::ostream& os, const GainCase& c)
{
    return os << c.name;
}

std::pair<std::array<double, 3>, std::array<double, 3>> gainPrototype (const GainCase& c)
{
    // v is the linear amplitude of |gain|; for 12 dB, v = 10^0.6, about 3.98.
    const double v = std::pow (10.0, std::abs (c.gainDb) / 20.0);
    const double r2 = std::sqrt (2.0), r2v = std::sqrt (2.0 * v);
    std::array<double, 3> up, down;   // c0, c1, c2 of the boosting numerator and its denominator

    switch (c.type)
    {
        // At s = j the peak gives (jv/q)/(j/q) = v; the low shelf is v/1 at s = 0, and the high
        // shelf tends to v as s grows.
        case Biquad::peak:      up = { 1.0, v / c.q, 1.0 }; down = { 1.0, 1.0 / c.q, 1.0 }; break;
        case Biquad::lowShelf:  up = { v, r2v, 1.0 };       down = { 1.0, r2, 1.0 };       break;
        case Biquad::highShelf: up = { 1.0, r2v, v };       down = { 1.0, r2, 1.0 };       break;
        default:                up = down = { 1.0, 0.0, 0.0 };                             break;
    }

    // A cut is the reciprocal of the matching boost, so equal and opposite gains multiply to 1.
    return c.gainDb >= 0.0 ? std::make_pair (up, down) : std::make_pair (down, up);
}

double levelDb (const Biquad& b, double hz)
{
    return 20.0 * std::log10 (std::abs (digital (b, 2.0 * pi * hz / 44100.0)));
}

class BiquadGainTypes : public ::testing::TestWithParam<GainCase>
{
protected:
    // Same order as elsewhere: targets applied before setType, so the section uses the requested
    // values.
    Biquad configured() const
    {
        const auto c = GetParam();
        Biquad b;
        b.setCutoffHz (c.cutoffHz);
        b.setQ (c.q);
        b.setPeakGainDb (c.gainDb);
        b.applyTargets();
        b.setType (c.type);
        return b;
    }
};

TEST_P (BiquadGainTypes, AreTheBilinearTransformOfTheirSection)
{
    const auto c = GetParam();
    const auto b = configured();
    const auto [num, den] = gainPrototype (c);
    const auto expected = bilinear (num, den, std::tan (pi * c.cutoffHz / 44100.0));
    const double got[5] = { b.getA0(), b.getA1(), b.getA2(), b.getB1(), b.getB2() };

    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (got[i], expected[(size_t) i], 1.0e-12) << "coefficient " << i;
}

TEST_P (BiquadGainTypes, PutTheGainWhereTheTypeSays)
{
    const auto c = GetParam();
    const auto b = configured();
    // At Nyquist z = -1 and the prototype's s is unbounded, so the shelves reach their far level
    // there; those checks use a looser tolerance.
    const double nyquist = 22050.0;

    switch (c.type)
    {
        case Biquad::peak:
            EXPECT_NEAR (levelDb (b, c.cutoffHz), c.gainDb, 1.0e-9);
            EXPECT_NEAR (levelDb (b, 0.0), 0.0, 1.0e-9);
            EXPECT_NEAR (levelDb (b, nyquist), 0.0, 1.0e-6);
            break;

        case Biquad::lowShelf:
            EXPECT_NEAR (levelDb (b, 0.0), c.gainDb, 1.0e-9);
            EXPECT_NEAR (levelDb (b, nyquist), 0.0, 1.0e-6);
            break;

        case Biquad::highShelf:
            EXPECT_NEAR (levelDb (b, 0.0), 0.0, 1.0e-9);
            EXPECT_NEAR (levelDb (b, nyquist), c.gainDb, 1.0e-6);
            break;

        default:
            FAIL();
    }

    // At the cutoff every one lies between 0 dB and its gain.
    const auto atCutoff = levelDb (b, c.cutoffHz);
    EXPECT_LE (std::abs (atCutoff), std::abs (c.gainDb) + 1.0e-9);
    // A non-negative product means the cutoff level has the same sign as the gain; a 0 dB case
    // passes both checks trivially.
    EXPECT_GE (atCutoff * c.gainDb, 0.0);
}

INSTANTIATE_TEST_SUITE_P (GainTypes, BiquadGainTypes, ::testing::Values (
    GainCase { "PeakBoost12dBAt1kHzQ2",        Biquad::peak,      1000.0,  2.0,  12.0 },
    GainCase { "PeakCut9dBAt3kHzQ0p5",         Biquad::peak,      3000.0,  0.5,  -9.0 },
    GainCase { "PeakFlatAt0dB",                Biquad::peak,      1000.0,  4.0,   0.0 },
    GainCase { "LowShelfBoost6dBAt200Hz",      Biquad::lowShelf,   200.0,  0.7,   6.0 },
    GainCase { "LowShelfCut18dBAt800Hz",       Biquad::lowShelf,   800.0,  0.7, -18.0 },
    GainCase { "HighShelfBoost9dBAt5kHz",      Biquad::highShelf, 5000.0,  0.7,   9.0 },
    GainCase { "HighShelfCut6dBAt12kHz",       Biquad::highShelf, 12000.0, 0.7,  -6.0 }),
    murlo::test::NameFromDescription {});

// Boost and cut share cutoff and Q and differ only in the sign of the gain, so their dB levels
// must sum to zero at every frequency.
TEST (Biquad, OppositeGainsCancel)
{
    for (const int type : { Biquad::peak, Biquad::lowShelf, Biquad::highShelf })
    {
        Biquad boost, cut;
        for (auto* b : { &boost, &cut })
        {
            b->setCutoffHz (1500.0);
            b->setQ (1.5);
        }
        boost.setPeakGainDb (10.0);
        cut.setPeakGainDb (-10.0);
        boost.applyTargets();
        cut.applyTargets();
        boost.setType (type);
        cut.setType (type);

        for (const double hz : { 20.0, 300.0, 1500.0, 7000.0, 21000.0 })
            EXPECT_NEAR (levelDb (boost, hz) + levelDb (cut, hz), 0.0, 1.0e-9) << "type " << type << " at " << hz << " Hz";
    }
}

// Gain clamps to plus or minus 48 dB, and NaN becomes 0 dB in both the target and the stored
// setting.
TEST (Biquad, PeakGainIsLimitedAndNeverNotANumber)
{
    Biquad b;
    b.setPeakGainDb (60.0);
    EXPECT_EQ (b.getGainRamp().getTarget(), 48.0);
    b.setPeakGainDb (-100.0);
    EXPECT_EQ (b.getGainRamp().getTarget(), -48.0);
    b.setPeakGainDb (std::nan (""));
    EXPECT_EQ (b.getGainRamp().getTarget(), 0.0);
    EXPECT_EQ (b.getGainSettingDb(), 0.0);
}

// Types -1, 7 and 12 fall outside the seven known ones; each must leave the notch coefficients
// exactly as they were.
TEST (Biquad, TypesOutsideTheDisplaySetKeepTheCoefficients)
{
    Biquad b;
    b.setCutoffHz (500.0);
    b.applyTargets();
    b.setType (Biquad::notch);
    const double before[5] = { b.getA0(), b.getA1(), b.getA2(), b.getB1(), b.getB2() };

    for (const int type : { -1, 7, 12 })
    {
        b.setType (type);
        const double after[5] = { b.getA0(), b.getA1(), b.getA2(), b.getB1(), b.getB2() };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (after[i], before[i]) << "type " << type;
    }
}

} // namespace
