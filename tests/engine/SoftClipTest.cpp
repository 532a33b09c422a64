#include <gtest/gtest.h>

#include "engine/SoftClip.h"

#include <cmath>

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
