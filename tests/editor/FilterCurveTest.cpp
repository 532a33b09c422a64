#include "editor/FilterCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{

using orrin::Biquad;

constexpr float faceWidth = 80.0f, faceHeight = 44.0f;

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });

    return points;
}

Biquad displayModel (int type, double cutoffHz, double q)
{
    Biquad model;
    model.setType (type);
    model.setCutoffHz (cutoffHz);
    model.setQ (q);
    model.applyTargets();
    return model;
}

FilterCurve face (bool fourPole)
{
    FilterCurve curve;
    curve.width = faceWidth;
    curve.height = faceHeight;
    curve.fourPole = fourPole;
    curve.rangeDb = fourPole ? 40.0f : 20.0f;
    curve.bottom = faceHeight - curve.strokeWidth * 0.5f;
    return curve;
}

// Where a frequency sits on the 20 Hz..20 kHz logarithmic axis.
float xForFrequency (double hz)
{
    return faceWidth * (float) (std::log (hz / 20.0) / std::log (1000.0));
}

/** The inner point with the smallest y (the highest on screen). */
juce::Point<float> highestInnerPoint (const std::vector<juce::Point<float>>& points)
{
    auto best = points[2];

    for (size_t i = 2; i + 2 < points.size(); ++i)
        if (points[i].y < best.y)
            best = points[i];

    return best;
}

TEST (FilterCurve, MagnitudeIsTheTransferFunctionOnTheUnitCircle)
{
    const auto model = displayModel (Biquad::bandPass, 3000.0, 2.0);

    for (double v : { 0.001, 0.05, 0.3, 0.7, 0.999 })
    {
        const auto z1 = std::polar (1.0, -3.14159265358979323846 * v);
        const auto h = (model.getA0() + model.getA1() * z1 + model.getA2() * z1 * z1)
                     / (1.0 + model.getB1() * z1 + model.getB2() * z1 * z1);
        EXPECT_NEAR (FilterCurve::magnitude (model, v), std::abs (h), 1e-12) << "v " << v;
    }
}

TEST (FilterCurve, ZeroMagnitudeIsDrawnFarBelowTheFace)
{
    // A low-pass has its zero at the Nyquist frequency, the right edge of the axis.
    const auto lowPass = displayModel (Biquad::lowPass, 1000.0, 0.707);
    EXPECT_DOUBLE_EQ (FilterCurve::twoPoleDecibels (lowPass, 1.0), -100.0);
    EXPECT_DOUBLE_EQ (FilterCurve::fourPoleDecibels (lowPass, 1.0), -250.0);

    // A notch's zero: the model runs at 44.1 kHz, so 1 kHz is w = 2 pi 1000 / 44100, v = w / pi.
    const auto notch = displayModel (Biquad::notch, 1000.0, 1.0);
    const double centre = 2000.0 / 44100.0;
    EXPECT_LT (FilterCurve::twoPoleDecibels (notch, centre), -60.0);
    EXPECT_LT (FilterCurve::fourPoleDecibels (notch, centre), -150.0);
}

TEST (FilterCurve, DecibelScaleSpansRangeFromCentreToEdges)
{
    auto curve = face (false);
    EXPECT_FLOAT_EQ (curve.yForDecibels (0.0), faceHeight / 2);
    EXPECT_FLOAT_EQ (curve.yForDecibels (20.0), 0.0f);
    EXPECT_FLOAT_EQ (curve.yForDecibels (-20.0), faceHeight);

    curve.rangeDb = 40.0f;
    EXPECT_FLOAT_EQ (curve.yForDecibels (40.0), 0.0f);
    EXPECT_FLOAT_EQ (curve.yForDecibels (-20.0), faceHeight * 0.75f);
}

TEST (FilterCurve, OutlineSamplesEveryHalfStrokeAndClosesAlongTheBottom)
{
    juce::Path path;
    const auto curve = face (false);
    curve.build (path, displayModel (Biquad::lowPass, 1000.0, 0.707));
    const auto points = pointsOf (path);

    // Start and first edge, 129 inner points from x = 0 to x = 80, last edge and its foot.
    ASSERT_EQ (points.size(), 2u + 129u + 2u);
    EXPECT_EQ (points.front(), juce::Point<float> (-0.625f, curve.bottom));
    EXPECT_FLOAT_EQ (points[1].x, -0.625f);

    for (size_t i = 2; i < points.size() - 2; ++i)
        EXPECT_FLOAT_EQ (points[i].x, 0.625f * (float) (i - 2));

    EXPECT_EQ (points.back(), juce::Point<float> (80.625f, curve.bottom));
    EXPECT_FLOAT_EQ (points[points.size() - 2].x, 80.625f);

    bool closed = false;

    for (juce::Path::Iterator it (path); it.next();)
        closed = it.elementType == juce::Path::Iterator::closePath;

    EXPECT_TRUE (closed);
}

struct PeakCase
{
    const char* name;
    int type;
    double cutoffHz;
    double q;
};

// What the log prints for GetParam(): the case's name, as in the test's name.
std::ostream& operator<< (std::ostream& os, const PeakCase& c)
{
    return os << c.name;
}

class FilterCurvePeak : public ::testing::TestWithParam<PeakCase> {};

// A resonant low- or high-pass peaks at its cutoff with about 20 log10 (Q) dB, and band-pass
// peaks at its centre with 0 dB: the curve's highest point must sit there.
TEST_P (FilterCurvePeak, HighestPointSitsAtTheCutoff)
{
    const auto& c = GetParam();
    juce::Path path;
    const auto curve = face (false);
    const auto model = displayModel (c.type, c.cutoffHz, c.q);
    curve.build (path, model);
    const auto peak = highestInnerPoint (pointsOf (path));

    // The display normalises by 44.1 kHz but labels the right edge 20 kHz: the peak sits where
    // the response of the 44.1 kHz filter is read at 20 kHz x v.
    const double shownHz = c.cutoffHz * 20000.0 / 22050.0;
    EXPECT_NEAR (peak.x, xForFrequency (shownHz), 0.7f);

    const double expectedPeakDb = c.type == Biquad::bandPass ? 0.0 : 20.0 * std::log10 (c.q);
    EXPECT_NEAR (peak.y, curve.yForDecibels (expectedPeakDb), 1.5f);
}

INSTANTIATE_TEST_SUITE_P (Cases, FilterCurvePeak,
    ::testing::Values (PeakCase { "LowPassAt1kHzQ10", Biquad::lowPass, 1000.0, 10.0 },
                       PeakCase { "LowPassAt200HzQ5", Biquad::lowPass, 200.0, 5.0 },
                       PeakCase { "HighPassAt2kHzQ8", Biquad::highPass, 2000.0, 8.0 },
                       PeakCase { "BandPassAt500HzQ4", Biquad::bandPass, 500.0, 4.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (FilterCurve, FourPoleInnerPointsFallTwoAndAHalfTimesAsFarOnTwiceTheRange)
{
    const auto model = displayModel (Biquad::lowPass, 1000.0, 0.707);
    juce::Path twoPolePath, fourPolePath;
    face (false).build (twoPolePath, model);
    const auto fourPoleFace = face (true);
    fourPoleFace.build (fourPolePath, model);
    const auto twoPole = pointsOf (twoPolePath);
    const auto fourPole = pointsOf (fourPolePath);
    ASSERT_EQ (twoPole.size(), fourPole.size());

    const float centre = faceHeight / 2;

    for (size_t i = 2; i + 2 < twoPole.size(); ++i)
    {
        // Offsets from the centre line: dB x height / (2 range), so 2.5 dB-times on a 2x range = 1.25x.
        const float twoPoleOffset = twoPole[i].y - centre;
        const float fourPoleOffset = fourPole[i].y - centre;

        if (twoPoleOffset < faceHeight * 4)    // far below the -100 dB floor the ratio no longer holds
        {
            EXPECT_NEAR (fourPoleOffset, 1.25f * twoPoleOffset, 1e-3f + std::abs (twoPoleOffset) * 1e-5f) << "point " << i;
        }
    }

    // The edges stay on the 2-pole response, read on the 4-pole scale.
    EXPECT_FLOAT_EQ (fourPole[1].y, fourPoleFace.yForDecibels (FilterCurve::twoPoleDecibels (model, 0.001)));
    EXPECT_FLOAT_EQ (fourPole[fourPole.size() - 2].y, fourPoleFace.yForDecibels (-100.0));
}

} // namespace
