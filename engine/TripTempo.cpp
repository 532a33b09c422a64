/*
 * Maps normalised "Trip" controls to LFO settings: a speed picks one of 23 note divisions, which
 * the host tempo and signature turn into a synced rate, or an exponential free rate, and a phase
 * maps to a radian offset.
 */
#include "engine/TripTempo.h"

#include <cmath>

namespace murlo::triptempo
{

int divisionIndex (float speedNormalised) noexcept
{
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return (int) std::nearbyint (speedNormalised * 22.0f);
}

double divisionInBars (int index) noexcept
{
    static constexpr double bars[] = {
        64.0, 32.0, 16.0, 8.0, 4.0, 3.0, 2.0, 1.0,       // "64 BARS" .. "1 BAR"
        0.75, 2.0 / 3.0, 0.5, 0.375, 1.0 / 3.0, 0.25,    // "1/2D" .. "1/4"
        0.1875, 1.0 / 6.0, 0.125, 0.09375, 1.0 / 12.0,   // "1/8D" .. "1/8T"
        0.0625, 0.046875, 1.0 / 24.0, 0.03125            // "1/16" .. "1/32"
    };

    // Speeds outside 0..1 give indexes past either end of the table.
    if (index < 0 || index >= (int) (sizeof (bars) / sizeof (bars[0])))
        return 0.125;

    return bars[index];
}

double syncedFrequency (double bpm, int numerator, int denominator, float speedNormalised) noexcept
{
    const auto tempo = bpm > 0.0 ? bpm : 120.0;
    // Counted in quarter notes: 6/8 gives 6 * 4 / 8 = 3.
    const auto beatsPerBar = (double) (numerator < 1 ? 4 : numerator) * 4.0 / (double) (denominator < 1 ? 4 : denominator);
    // At 120 bpm in 4/4, speed 1 picks 1/32 bar: 4 * 0.5 * 0.03125 = 0.0625 s, so 16 Hz.
    const auto secondsPerCycle = beatsPerBar * 60.0 / tempo * divisionInBars (divisionIndex (speedNormalised));
    return 1.0 / secondsPerCycle;
}

float freeFrequency (float speedNormalised) noexcept
{
    // Speed 0 gives 0.001 Hz; speed 1 gives 10 Hz.
    const auto hz = std::exp (9.2103405f * speedNormalised - 6.9077554f);
    return hz <= 0.001f ? 0.001f : hz;
}

float phaseOffset (float phaseNormalised) noexcept
{
    // Spans -pi/2 to pi/2 as the phase goes 0 to 1.
    return 3.1415927f * phaseNormalised - 1.5707964f;
}

} // namespace murlo::triptempo
