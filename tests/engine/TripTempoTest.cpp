/*
 * Checks the rate settings of the "Trip" sweep. A control from 0 to 1 is rounded to one of the
 * division indexes 0 to 22 through index / 22, and each index maps to a length in bars. The synced
 * frequency is the inverse of that length at the given tempo and time signature, with fixed
 * fallbacks for a tempo of zero or below and for a 0/0 signature. The free rate and the phase
 * offset are checked at their ends and their middle.
 */
#include <gtest/gtest.h>

#include "engine/TripTempo.h"

#include <cmath>

using namespace murlo::triptempo;

TEST (TripTempo, OneBarAt120In44IsHalfAHertz)
{
    // 7/22 scaled by 22 rounds back to 7. One bar of four beats at 120 bpm lasts 2 s, which is 0.5
    // Hz.
    EXPECT_EQ (divisionIndex (7.0f / 22.0f), 7);
    EXPECT_NEAR (syncedFrequency (120.0, 4, 4, 7.0f / 22.0f), 0.5, 1e-9);
}

TEST (TripTempo, DivisionsFollowTempoAndSignature)
{
    struct Case { double bpm; int num, den; int index; double hz; };
    // Each expected hz is the inverse of the bar length. 6/8 at 120 bpm counts three beats, so a
    // bar lasts 1.5 s and gives 2/3 Hz. For "1/4T" at 90 bpm, 4 × 60/90 / 6 ≈ 0.444 s gives 2.25
    // Hz.
    const Case cases[] = {
        { 120.0, 6, 8, 7, 120.0 / 60.0 / 3.0 },      // 6/8: a bar of three beats
        { 120.0, 0, 0, 7, 0.5 },                     // 0/0 counts as 4/4
        { 0.0, 4, 4, 7, 0.5 },                       // no tempo counts as 120 bpm
        { -5.0, 4, 4, 7, 0.5 },
        { 120.0, 4, 4, 13, 2.0 },                    // "1/4": one beat
        { 120.0, 4, 4, 0, 0.5 / 64.0 },              // "64 BARS"
        { 120.0, 4, 4, 22, 0.5 * 32.0 },             // "1/32"
        { 90.0, 4, 4, 15, 1.0 / (4.0 * 60.0 / 90.0 / 6.0) },   // "1/4T"
        { 120.0, 3, 4, 10, 1.0 / (3.0 * 0.5 * 0.5) },          // "1/2" in 3/4
    };

    for (const auto& c : cases)
        EXPECT_NEAR (syncedFrequency (c.bpm, c.num, c.den, (float) c.index / 22.0f), c.hz, 1e-9)
            << c.bpm << " bpm " << c.num << "/" << c.den << " index " << c.index;
}

TEST (TripTempo, IndexRoundsHalvesToEvenAndUnknownIndexesAreAnEighth)
{
    // 0.5 × 22 is exactly 11. 7.5 and 6.5 round to 8 and 6, the even neighbour in each case.
    EXPECT_EQ (divisionIndex (0.5f), 11);
    EXPECT_EQ (divisionIndex (7.5f / 22.0f), 8);
    EXPECT_EQ (divisionIndex (6.5f / 22.0f), 6);
    EXPECT_EQ (divisionIndex (1.0f), 22);
    // Indexes above 22 or below 0 fall back to an eighth of a bar.
    EXPECT_DOUBLE_EQ (divisionInBars (23), 0.125);
    EXPECT_DOUBLE_EQ (divisionInBars (-1), 0.125);
    EXPECT_DOUBLE_EQ (divisionInBars (9), 2.0 / 3.0);
}

TEST (TripTempo, FreeRateSpansAThousandthToTenHertz)
{
    // The middle value of 0.1 is the geometric mean of the two ends, 0.001 and 10. A negative
    // control is held at the bottom of the range.
    EXPECT_FLOAT_EQ (freeFrequency (0.0f), 0.001f);
    EXPECT_NEAR (freeFrequency (0.5f), 0.1f, 1e-5f);
    EXPECT_NEAR (freeFrequency (1.0f), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ (freeFrequency (-1.0f), 0.001f);
}

TEST (TripTempo, PhaseOffsetSpansMinusToPlusQuarterTurn)
{
    // The offset goes from -π/2 to π/2 and crosses zero at the centre of the control.
    EXPECT_NEAR (phaseOffset (0.0f), -M_PI / 2.0, 1e-6);
    EXPECT_NEAR (phaseOffset (0.5f), 0.0, 1e-6);
    EXPECT_NEAR (phaseOffset (1.0f), M_PI / 2.0, 1e-6);
}
