// Skipping a ramp's unused samples leaves it exactly where as many next() calls would.
#include "engine/RampSkip.h"
#include "processor/LinearRamp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

TEST (RampSkip, LeavesARampWhereStepsWouldHaveTakenIt)
{
    // Skips that stop short of the target, land on it exactly, run past it, and skip idle.
    for (const int length : { 0, 1, 7, 441 })
        for (const int skip : { 0, 1, 6, 7, 8, 33, 256, 441, 1000 })
        {
            orrin::LinearRamp skipped { 48000.0, 0.25f, 0.25f, length }, stepped = skipped;
            skipped.setTarget (0.9f);
            stepped.setTarget (0.9f);

            murlo::skipRamp (skipped, skip);

            for (int i = 0; i < skip; ++i)
                stepped.next();

            EXPECT_TRUE (sameBits (skipped.getCurrent(), stepped.getCurrent())) << length << " " << skip;
            EXPECT_EQ (skipped.isRamping(), stepped.isRamping()) << length << " " << skip;
            EXPECT_TRUE (sameBits (skipped.next(), stepped.next())) << length << " " << skip;
        }
}
