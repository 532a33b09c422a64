#pragma once

#include <cmath>

namespace orrin
{

/** A linear ramp towards a target, advanced once per sample by the audio thread.

    Every smoothed value of the instrument moves through one of these: a new target sets
    step = (target - current) / length and counts the length down; the last sample lands on
    the target exactly, so no rounding drift accumulates. A length below one sample jumps.
    Setting the same target again does nothing, so callers may set targets every block.
*/
struct LinearRamp
{
    LinearRamp() = default;
    LinearRamp (double rate, float initial, float targetValue, int lengthSamples) noexcept
        : sampleRate (rate), current (initial), target (initial), length (lengthSamples)
    {
        setTarget (targetValue);
    }

    /** Starts moving towards a new target; the same target again changes nothing. */
    void setTarget (float newTarget) noexcept
    {
        if (newTarget == target)
            return;

        target = newTarget;

        if (length < 1)
        {
            current = newTarget;
            countdown = -1;
            return;
        }

        countdown = length;
        step = (target - current) / (float) length;
    }

    /** Puts current value and target to one value and stops any ramp. */
    void setCurrentAndTarget (float v) noexcept
    {
        current = target = v;
        countdown = -1;
    }

    /** Stores the rate, re-times the ramp to floor (seconds x rate) samples and jumps to the target. */
    void reset (double rate, double seconds) noexcept
    {
        sampleRate = rate;
        length = (int) std::floor (seconds * rate);
        countdown = -1;
        current = target;
    }

    /** Sets the ramp length in samples without touching the values. */
    void setLength (int samples) noexcept { length = samples; }

    /** Advances one sample and returns the new value. */
    float next() noexcept
    {
        if (countdown > 0)
        {
            if (--countdown == 0)
                current = target;
            else
                current += step;

            return current;
        }

        return target;
    }

    bool isRamping() const noexcept   { return countdown > 0; }
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept  { return target; }
    int getLength() const noexcept    { return length; }

    double sampleRate = 44100.0;
    float current = 0.01f;
    float target = 0.01f;
    float step = 0.0f;
    int countdown = -1;   // samples left; -1 when idle
    int length = 441;     // samples per ramp
};

} // namespace orrin
