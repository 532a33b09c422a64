#include <gtest/gtest.h>

#include "engine/SoftClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

TEST (SoftClip, KnownPointsAndBound)
{
    struct Case { float in, out, tolerance; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 1.0f, 0.7618f, 1e-4f },
        { 2.0f, 0.9637f, 1e-4f },
        { 10000.0f, 1.0081f, 1e-4f },
        { -1.0f, -0.7618f, 1e-4f },
        { -10000.0f, -1.0081f, 1e-4f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (murlo::softClip (c.in), c.out, c.tolerance) << c.in;
}

TEST (SoftClip, StaysCloseToTanhAndBoundedEverywhere)
{
    for (float y = -4.0f; y <= 4.0f; y += 0.01f)
        EXPECT_NEAR (murlo::softClip (y), std::tanh (y), 1.2e-3f) << y;

    for (float y : { 1.0e3f, 1.0e10f, 3.0e38f, -3.0e38f })
    {
        const auto out = murlo::softClip (y);
        EXPECT_TRUE (std::isfinite (out)) << y;
        EXPECT_LE (std::abs (out), 1.00809f) << y;
    }
}

// The four-at-a-time form evaluates the law in single precision: within one float step of
// the double-precision law at full scale over every float input (every 251st bit pattern of
// each sign, which covers each binade densely), odd to the bit, and bounded for the inputs the
// law itself cannot take (infinities) while NaN stays NaN.
TEST (SoftClip, FourAtATimeStaysWithinAFloatStepOfTheLaw)
{
    constexpr double tolerance = 1.2e-7;   // 2^-23, one step just above 1
    double worst = 0.0;

    auto fourOf = [] (float x)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, murlo::softClipFour (_mm_setr_ps (x, -x, x, 0.25f)));
        return std::array<float, 2> { out[0], out[1] };
    };

    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 251)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        const auto [positive, negative] = fourOf (x);
        worst = std::max (worst, std::abs ((double) positive - (double) murlo::softClip (x)));
        ASSERT_EQ (-positive, negative) << x;
        ASSERT_LE (worst, tolerance) << x;
    }

    EXPECT_GT (worst, 0.0);   // single precision does differ, by the step allowed

    const auto infinity = std::numeric_limits<float>::infinity();

    for (float x : { 0.0f, 0.4999999f, 0.5f, 1.0e9f, 3.0e38f, infinity })
    {
        const auto [positive, negative] = fourOf (x);
        EXPECT_NEAR (positive, x == infinity ? murlo::softClip (3.0e38f) : murlo::softClip (x), tolerance) << x;
        EXPECT_EQ (std::signbit (positive), false) << x;
        EXPECT_EQ (std::signbit (negative), true) << x;
        EXPECT_LE (positive, 1.00809f) << x;
    }

    EXPECT_TRUE (std::isnan (fourOf (std::numeric_limits<float>::quiet_NaN())[0]));
}
