/*
 * Checks LinearRamp's stepping. A ramp of N samples lands exactly on its target at the Nth call to
 * next(), and setting the same target again keeps its countdown. A length of zero jumps straight
 * to the target, reset retimes the ramp from seconds and a sample rate, and setCurrentAndTarget
 * stops a ramp.
 */
#include <gtest/gtest.h>

#include "processor/LinearRamp.h"

using orrin::LinearRamp;

TEST (LinearRamp, ReachesTheTargetExactlyOnTheLastSampleOfItsLength)
{
    // Over 441 samples, the first 440 steps stay ramping and below 0.7. The 441st returns exactly
    // 0.7 rather than an accumulated sum, and the value then holds.
    LinearRamp ramp { 44100.0, 0.01f, 0.01f, 441 };
    ramp.setTarget (0.7f);

    float value = 0.0f;
    for (int i = 0; i < 440; ++i)
    {
        value = ramp.next();
        EXPECT_TRUE (ramp.isRamping()) << i;
    }
    EXPECT_LT (value, 0.7f);
    EXPECT_EQ (ramp.next(), 0.7f);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 0.7f);
}

TEST (LinearRamp, SettingTheSameTargetAgainDoesNotRestartIt)
{
    // Going from 0 to 1 over 10 samples, each step adds 0.1, so after 5 steps the countdown is 5.
    // Keeping it gives 0.6; a restart from 0.5 over 10 samples would give 0.55.
    LinearRamp ramp { 44100.0, 0.0f, 0.0f, 10 };
    ramp.setTarget (1.0f);
    for (int i = 0; i < 5; ++i)
        ramp.next();

    ramp.setTarget (1.0f);
    EXPECT_EQ (ramp.countdown.load(), 5);
    EXPECT_FLOAT_EQ (ramp.next(), 0.6f);
}

TEST (LinearRamp, ALengthBelowOneSampleJumps)
{
    // With a length of zero, setTarget moves the current value at once.
    LinearRamp ramp { 44100.0, 0.0f, 0.0f, 0 };
    ramp.setTarget (0.4f);
    EXPECT_EQ (ramp.getCurrent(), 0.4f);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 0.4f);
}

TEST (LinearRamp, ResetRetimesAndLandsOnTheTarget)
{
    LinearRamp ramp { 44100.0, 0.01f, 0.01f, 441 };
    ramp.setTarget (1.0f);
    ramp.next();

    // A reset mid-ramp retimes the length to 0.01 × 48000 = 480 samples, and it lands the current
    // value on the target.
    ramp.reset (48000.0, 0.01);
    EXPECT_EQ (ramp.getLength(), 480);
    EXPECT_EQ (ramp.getCurrent(), 1.0f);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.sampleRate.load(), 48000.0);
}

TEST (LinearRamp, SettingCurrentAndTargetStopsTheRamp)
{
    LinearRamp ramp { 44100.0, 0.01f, 0.01f, 441 };
    ramp.setTarget (0.5f);
    // Overriding the ramp mid-way makes both values 1.0 at once.
    ramp.setCurrentAndTarget (1.0f);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 1.0f);
    EXPECT_EQ (ramp.getCurrent(), 1.0f);
}
