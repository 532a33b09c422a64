#include <gtest/gtest.h>

#include "engine/SoftClip.h"

#include <cmath>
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

// The four-at-a-time form is the same function: bit for bit over a sweep of inputs from tiny
// to huge, both signs, zero, infinities and NaN.
TEST (SoftClip, FourAtATimeMatchOneAtATime)
{
    std::vector<float> inputs { 0.0f, -0.0f, 1.0e-30f, -1.0e-30f, 3.0e38f, -3.0e38f,
                                std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(), 1.0f };

    for (float y = -40.0f; y <= 40.0f; y += 0.000371f)
        inputs.push_back (y);

    while (inputs.size() % 4 != 0)
        inputs.push_back (0.5f);

    for (size_t i = 0; i < inputs.size(); i += 4)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, murlo::softClipFour (_mm_loadu_ps (inputs.data() + i)));

        for (size_t k = 0; k < 4; ++k)
        {
            const auto expected = murlo::softClip (inputs[i + k]);

            if (std::isnan (expected))
                ASSERT_TRUE (std::isnan (out[k])) << inputs[i + k];
            else
                ASSERT_EQ (std::memcmp (&out[k], &expected, sizeof (float)), 0) << inputs[i + k];
        }
    }
}
