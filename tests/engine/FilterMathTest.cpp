// The filter's own exponential and tangent against the library's in double precision, over
// every input the cutoff law and the tangent can meet.
#include "engine/FilterMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Every float of [from, to] in the given number of evenly spread steps, both ends included.
template <typename Check>
void forSpread (float from, float to, int steps, Check&& check)
{
    for (int i = 0; i <= steps; ++i)
        check ((float) ((double) from + ((double) to - (double) from) * i / steps));
}
} // namespace

TEST (FilterMath, ExponentialStaysWithinAFewDoubleStepsOverTheCutoffLaw)
{
    // The cutoff law's exponents run from ln 20 to ln 20000.
    double worst = 0.0;
    forSpread (2.99f, 9.91f, 2000000, [&] (float y)
    {
        worst = std::max (worst, std::abs (orrin::filtermath::exp (y) / std::exp ((double) y) - 1.0));
    });

    // Far beyond it the range reduction still holds.
    for (const double y : { -700.0, -20.0, -1.0, -0.34, 0.0, 0.34, 1.0, 40.0, 700.0 })
        worst = std::max (worst, std::abs (orrin::filtermath::exp (y) / std::exp (y) - 1.0));

    EXPECT_LT (worst, 2.0e-15);
}

TEST (FilterMath, TangentRoundsToTheCorrectlyRoundedFloatUpToItsLimit)
{
    double worst = 0.0;
    int misrounded = 0, count = 0;

    forSpread (0.0f, (float) orrin::filtermath::tanLimit, 2000000, [&] (float x)
    {
        const auto exact = std::tan ((double) x);
        const auto approximated = orrin::filtermath::tan (x);

        if (x > 0.0f)
            worst = std::max (worst, std::abs (approximated / exact - 1.0));

        misrounded += (float) approximated != (float) exact ? 1 : 0;
        ++count;
    });

    // Near pi / 2 cos is small, so the error grows towards the limit; far below a float step.
    EXPECT_LT (worst, 1.0e-10);
    EXPECT_LT (misrounded, count / 100000);
    EXPECT_EQ (orrin::filtermath::tan (0.0), 0.0);
}
