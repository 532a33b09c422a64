#pragma once

#include <cmath>

namespace orrin
{

/** The linear ramp of LinearRamp, holding double values.

    The display biquad keeps its cutoff, Q and gain targets in these so that the fraction
    of the sample rate it stores is not rounded to single precision. Same rules as
    LinearRamp: the same target again does nothing, a length below one sample jumps, the
    last step lands on the target exactly.
*/
struct LinearRampDouble
{
    LinearRampDouble() = default;
    LinearRampDouble (double rate, double initial, double targetValue, int lengthSamples) noexcept
        : sampleRate (rate), current (initial), target (initial), length (lengthSamples)
    {
        setTarget (targetValue);
    }

    /** Starts moving towards a new target; the same target again changes nothing. */
    void setTarget (double newTarget) noexcept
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
        step = (target - current) / (double) length;
    }

    /** Puts current value and target to one value and stops any ramp. */
    void setCurrentAndTarget (double v) noexcept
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

    /** Advances one sample and returns the new value. */
    double next() noexcept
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

    bool isRamping() const noexcept    { return countdown > 0; }
    double getCurrent() const noexcept { return current; }
    double getTarget() const noexcept  { return target; }
    int getLength() const noexcept     { return length; }

    double sampleRate = 44100.0;
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    int countdown = -1;   // samples left; -1 when idle
    int length = 441;     // samples per ramp
};

} // namespace orrin
