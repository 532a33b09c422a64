#include <gtest/gtest.h>

#include "engine/FloatSteps.h"

#include <cstring>
#include <random>

namespace
{

using orrin::FloatSteps;

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// The jumped additions against the additions themselves: starts below 1 and across every
// binade of a table position, steps from far below an ulp to large, steps exactly halfway
// between two multiples of an ulp, ends just past a start or far off, and limits of 1..64.
TEST (FloatSteps, AdvanceMatchesAddingOneByOne)
{
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int trial = 0; trial < 300000; ++trial)
    {
        const auto kind = trial % 5;
        float x = std::ldexp (unit (generator), (int) (generator() % 12)) * (trial % 7 == 0 ? 0.001f : 1.0f);
        float step = std::ldexp (unit (generator), -(int) (generator() % 30));

        if (kind == 1)   // halfway between multiples of x's ulp
        {
            int e = 0;
            std::frexp (x, &e);
            step = (float) ((double) (1 + generator() % 300) + 0.5) * (float) std::ldexp (1.0, e - 24);
        }
        else if (kind == 2)   // just under a binade's top
        {
            x = std::nextafter (std::ldexp (1.0f, 1 + (int) (generator() % 10)), 0.0f) - (float) (generator() % 4) * step;
        }

        const float end = kind == 3 ? x + step * (float) (generator() % 70) : x + std::ldexp (unit (generator), (int) (generator() % 12));
        const int limit = 1 + (int) (generator() % 64);

        float added = x;
        int count = 0;
        for (; count < limit && added < end; ++count)
            added += step;

        float jumped = x;
        const auto done = FloatSteps::advanceWhileBelow (jumped, step, end, limit);

        ASSERT_EQ (done, count) << x << " " << step << " " << end << " " << limit;
        ASSERT_TRUE (sameBits (jumped, added)) << x << " " << step << " " << end << " " << limit << " " << jumped << " " << added;
    }
}

// A run's every start, not only its last, is where the additions go.
TEST (FloatSteps, EveryStepOfARunIsTheAddition)
{
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int trial = 0; trial < 100000; ++trial)
    {
        const float x = std::ldexp (1.0f + unit (generator), (int) (generator() % 11));
        const float step = std::ldexp (unit (generator), -(int) (generator() % 24));
        double jump = 0.0;
        const auto run = FloatSteps::exactRun (x, step, 64, jump);

        float added = x;
        for (int k = 1; k <= run; ++k)
        {
            added += step;
            ASSERT_TRUE (sameBits ((float) ((double) x + k * jump), added)) << x << " " << step << " " << k;
        }
    }
}

// NaN and non-positive steps leave the work to the additions.
TEST (FloatSteps, OddStepsAreAddedOneByOne)
{
    for (const float step : { 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        float x = 100.0f, added = 100.0f;
        const auto done = FloatSteps::advanceWhileBelow (x, step, 200.0f, 10);
        int count = 0;
        for (; count < 10 && added < 200.0f; ++count)
            added += step;

        EXPECT_EQ (done, count);
        EXPECT_TRUE (sameBits (x, added) || (std::isnan (x) && std::isnan (added)));
    }
}

// The binade's exponent read from the bits and the power of two built from them are frexp()'s
// and ldexp()'s, at the edges of every binade a run may start in (2^-100 .. 2^100).
TEST (FloatSteps, BinadeFromTheBitsIsTheLibrarys)
{
    for (int k = -100; k < 100; ++k)
    {
        const auto low = std::ldexp (1.0f, k);

        for (const float x : { low, std::nextafter (low, 2.0f * low), 1.5f * low, std::nextafter (2.0f * low, low) })
        {
            int e = 0;
            std::frexp (x, &e);
            ASSERT_EQ (FloatSteps::binadeTop (x), e) << x;
            ASSERT_EQ (FloatSteps::powerOfTwo (e - 24), std::ldexp (1.0, e - 24)) << x;
            ASSERT_EQ (FloatSteps::powerOfTwo (e), std::ldexp (1.0, e)) << x;
        }
    }
}

// The kept answers against exactRun() itself, for one memory asked many times as a slow
// position would ask it (the same step, starts creeping through a binade and over its top)
// and with steps and starts that change between questions: halfway steps, steps of half a
// binade or more, starts of 0, negative, subnormal, huge, infinite and NaN, limits of 1..64.
TEST (FloatSteps, KeptRunsAnswerAsExactRunDoes)
{
    std::mt19937 generator (13);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    orrin::ExactRuns runs;
    float x = 500.0f, step = 0.0217f;
    const float odd[] = { 0.0f, -3.0f, 1.0e-40f, 0x1p100f, 3.0e38f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN() };

    for (int trial = 0; trial < 400000; ++trial)
    {
        const auto kind = generator() % 16;
        const int limit = 1 + (int) (generator() % 64);

        if (kind == 0)        // a new step, now and then halfway between ulps of the start
        {
            step = std::ldexp (unit (generator), -(int) (generator() % 30));

            if (generator() % 3 == 0)
            {
                int e = 0;
                std::frexp (x, &e);
                step = (float) (((double) (generator() % 300) + 0.5) * std::ldexp (1.0, e - 24));
            }
        }
        else if (kind == 1)   // a jump to a start anywhere
        {
            x = std::ldexp (0.5f + 0.5f * unit (generator), (int) (generator() % 40) - 20);
        }
        else if (kind == 2)   // a start just under a binade's top
        {
            x = std::nextafter (std::ldexp (1.0f, (int) (generator() % 20) - 5), 0.0f) - (float) (generator() % 4) * step;
        }
        else if (kind == 3)   // a step as large as the start, or larger
        {
            step = x * (0.5f + unit (generator));
        }
        else if (kind == 4)
        {
            x = odd[generator() % std::size (odd)];
        }
        else if (! (x > 0.0f && x < 1.0e30f))
        {
            x = 1.0f + unit (generator);
        }

        double expectedJump = 0.0, jump = 0.0;
        const auto run = FloatSteps::exactRun (x, step, limit, expectedJump);
        const auto whole = runs.whole (x, step, limit, jump);

        // It may decline a whole run only where the step is half the binade or more.
        if (whole || (run == limit && ! (step >= 0.5f * x)))
        {
            ASSERT_EQ (whole, run == limit) << x << " " << step << " " << limit;
            ASSERT_EQ (jump, expectedJump) << x << " " << step << " " << limit;
        }

        if (x > 0.0f && std::isfinite (x) && step > 0.0f)
            x = (float) ((double) x + (run > 0 ? run * expectedJump : 0.0)) + (run > 0 ? 0.0f : step);
    }
}

} // namespace
