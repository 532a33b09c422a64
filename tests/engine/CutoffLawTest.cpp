// The run form of the cutoff law against the single-value law: the limits and NaN exactly,
// the exponential inside them to the float step its own approximation allows.
#include "engine/CutoffLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

TEST (CutoffLaw, RunsFollowTheSingleValueLawAtTheLimitsAndInside)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    std::vector<float> positions;

    // Sweeps through both limits, with the edges themselves and the odd values between.
    for (int i = 0; i < 400; ++i)
        positions.push_back (0.5f + 1.3f * std::sin (0.05f * (float) i));

    for (const float p : { 0.0f, -0.0f, 1.0f, std::nextafter (1.0f, 2.0f), std::nextafter (0.0f, -1.0f), nan, inf, -inf, 0.5f, -1.0e-30f })
        positions.push_back (p);

    positions[17] = nan;
    positions[130] = 1.0f;

    for (const int length : { 1, 7, 33, 64 })
    {
        for (size_t start = 0; start + (size_t) length <= positions.size(); start += (size_t) length)
        {
            std::vector<float> hz ((size_t) length);
            murlo::cutoffsForPositions (positions.data() + start, hz.data(), length);

            for (int i = 0; i < length; ++i)
            {
                const auto p = positions[start + (size_t) i];
                const auto single = murlo::cutoffForPosition (p);
                const auto run = hz[(size_t) i];

                if (std::isnan (single))
                    EXPECT_TRUE (std::isnan (run)) << "position " << p;
                else if (! (p >= 0.0f && p <= 1.0f))
                    EXPECT_EQ (run, single) << "position " << p;
                else
                    EXPECT_NEAR (run, single, 1.2e-7f * single) << "position " << p;
            }
        }
    }
}

// The run's own single-precision exponential over every position the law takes inside its
// limits (every 101st float of 0..1, and both ends): never more than one float step from the
// correctly rounded e^y, so the cutoff targets it gives are the single-value law's to a step.
TEST (CutoffLaw, OwnExponentialIsWithinAFloatStepOverTheWholeRange)
{
    auto stepsApart = [] (float a, float b)
    {
        std::int32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return std::abs (x - y);
    };

    std::vector<float> positions { 1.0f };

    for (std::uint32_t bits = 0; bits < 0x3f800000u; bits += 101)   // 0x3f800000: 1.0f
    {
        float p;
        std::memcpy (&p, &bits, sizeof (p));
        positions.push_back (p);
    }

    for (const float p : positions)
    {
        const float y = murlo::logMinCutoff + murlo::logCutoffSpan * p;
        alignas (16) float out[4];
        _mm_store_ps (out, murlo::cutoffExpFour (_mm_setr_ps (y, y, y, y)));
        const auto exact = (float) std::exp ((double) y);
        ASSERT_LE (stepsApart (out[0], exact), 1) << "position " << p;
        ASSERT_EQ (out[3], out[0]);
    }
}
