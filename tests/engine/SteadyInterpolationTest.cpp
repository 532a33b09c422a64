// Steady reads against the single read they stand for, bit for bit: whole and fractional
// steps, unit steps from whole and fractional starts, odd counts, and data holding signed
// zeros, infinities, NaN and tiny values.
#include <gtest/gtest.h>

#include "engine/SteadyInterpolation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// What a play head's single read at p gives.
float singleRead (const float* d, double p)
{
    // The whole part comes from a cast that truncates toward zero, so p must not be negative;
    // every start here is 3 or more. For p = 5.25 this gives i = 5 and f = 0.25. The fraction is
    // rounded through float before weighting, so the expected value carries that same rounding.
    const auto i = (int) p;
    const auto f = (double) (float) (p - i);
    // This reads d[i + 1], so every position must stay below the last index. The farthest here is
    // 4 + 39 + 63 × 2 = 169, well inside the 600 samples.
    return (float) ((double) d[i] * (1.0 - f) + (double) d[i + 1] * f);
}

// Comparing bit patterns tells 0.0 from -0.0, which compare equal as floats.
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

std::vector<float> awkwardData()
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = { 0.0f, -0.0f, -0.0f, 0.0f, 1.0e-40f, -1.0e-39f, inf, -inf, nan, 0.5f, -0.0f, 3.0e38f };
    std::vector<float> d;

    // Every ninth sample takes the next of the twelve specials, and the cycle repeats every 108
    // samples. The rest come from a bounded sine with a small offset, so signed zeros, denormals,
    // infinities and NaN sit next to ordinary values.
    for (int k = 0; k < 600; ++k)
        d.push_back (k % 9 == 0 ? specials[(k / 9) % 12] : 0.7f * (float) std::sin (0.37 * k) - 0.01f * (float) (k % 5));

    return d;
}

struct StepCase
{
    const char* name;
    double start;
    double step;
};

std::ostream& operator<< (std::ostream& os, const StepCase& c) { return os << c.name; }

class SteadyInterpolation : public ::testing::TestWithParam<StepCase> {};

TEST_P (SteadyInterpolation, GivesTheSingleReads)
{
    const auto data = awkwardData();

    for (const int n : { 1, 2, 3, 7, 33, 64 })
    {
        // Offsets step by 3 up to 39, so runs start at different places relative to the specials.
        for (int offset = 0; offset < 40; offset += 3)
        {
            const auto p0 = GetParam().start + offset;
            const auto dp = GetParam().step;
            std::vector<float> out ((size_t) n);
            orrin::interpolateSteadily (data.data(), p0, dp, out.data(), n);

            for (int k = 0; k < n; ++k)
            {
                // Each expected position is p0 + k·dp, worked out afresh in double rather than
                // summed step by step.
                const auto expected = singleRead (data.data(), p0 + (double) k * dp);
                const auto got = out[(size_t) k];

                // NaN is checked only by kind, because its bit pattern can differ. NaN also arises
                // here when an infinity gets a zero weight, since inf × 0 is NaN.
                if (std::isnan (expected))
                    ASSERT_TRUE (std::isnan (got)) << "read " << k << " of " << n << " from " << p0;
                else
                    ASSERT_EQ (bitsOf (got), bitsOf (expected)) << "read " << k << " of " << n << " from " << p0;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Steps, SteadyInterpolation, ::testing::Values (
    StepCase { "UnitStepFromWholeStart", 5.0, 1.0 },
    StepCase { "UnitStepFromFractionalStart", 5.25, 1.0 },
    StepCase { "WholeStepOfTwo", 4.0, 2.0 },
    StepCase { "FractionalStep", 6.0, 0.7317 },
    StepCase { "TinyStep", 7.5, 0.001953125 },
    StepCase { "StepAboveOne", 3.125, 1.375 }),
    [] (const ::testing::TestParamInfo<StepCase>& info) { return std::string (info.param.name); });
} // namespace
