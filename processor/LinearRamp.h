#pragma once

#include "processor/PlainValue.h"
#include "processor/RelaxedAtomic.h"

#include <cmath>

namespace orrin
{

/** A linear ramp towards a target, advanced once per sample by the audio thread.

    Every smoothed value of the instrument moves through one of these: a new target sets
    step = (target - current) / length and counts the length down; the last sample lands on
    the target exactly, so no rounding drift accumulates. A length below one sample jumps.
    Setting the same target again does nothing, so callers may set targets every block.

    The fields are declared through Field, so the arithmetic exists once for two kinds:

    - LinearRamp: a parameter's ramp gets its targets from whatever thread sets the
      parameter while the audio thread advances it, without a lock: every field is a relaxed
      atomic word, so each is always read whole. A target that lands mid-sample costs at
      most one sample of an old step; the countdown still ends exactly on the new target.
    - PlainLinearRamp: for ramps that only the audio thread sets, advances and reads (or
      that other threads touch only while no block runs, like prepare). Plain fields let a
      per-sample loop keep a local copy in registers and write it back once.
*/
template <template <typename> class Field>
struct BasicLinearRamp
{
    BasicLinearRamp() = default;
    BasicLinearRamp (double rate, float initial, float targetValue, int lengthSamples) noexcept
        : sampleRate (rate), current (initial), target (initial), length (lengthSamples)
    {
        setTarget (targetValue);
    }

    /** Starts moving towards a new target; the same target again changes nothing. */
    void setTarget (float newTarget) noexcept
    {
        if (newTarget == target.load())
            return;

        target = newTarget;
        const int samples = length;

        if (samples < 1)
        {
            current = newTarget;
            countdown = -1;
            return;
        }

        // The step before the countdown: the audio thread starts counting only with a step
        // that belongs to this target.
        step = (newTarget - current.load()) / (float) samples;
        countdown = samples;
    }

    /** Puts current value and target to one value and stops any ramp. */
    void setCurrentAndTarget (float v) noexcept
    {
        countdown = -1;
        current = v;
        target = v;
    }

    /** Stores the rate, re-times the ramp to floor (seconds x rate) samples and jumps to the target. */
    void reset (double rate, double seconds) noexcept
    {
        sampleRate = rate;
        length = (int) std::floor (seconds * rate);
        countdown = -1;
        current = target.load();
    }

    /** Takes every field from a ramp of the other kind: a shared ramp copied into a plain
        one for a block's per-sample work, and back. */
    template <template <typename> class OtherField>
    void copyFrom (const BasicLinearRamp<OtherField>& other) noexcept
    {
        sampleRate = other.sampleRate.load();
        current = other.current.load();
        target = other.target.load();
        step = other.step.load();
        countdown = other.countdown.load();
        length = other.length.load();
    }

    /** Sets the ramp length in samples without touching the values. */
    void setLength (int samples) noexcept { length = samples; }

    /** Advances one sample and returns the new value. */
    float next() noexcept
    {
        const int left = countdown;

        if (left > 0)
        {
            countdown = left - 1;
            const float value = left == 1 ? target.load() : current.load() + step.load();
            current = value;
            return value;
        }

        return target;
    }

    bool isRamping() const noexcept   { return countdown.load() > 0; }
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept  { return target; }
    int getLength() const noexcept    { return length; }

    Field<double> sampleRate { 44100.0 };
    Field<float> current { 0.01f };
    Field<float> target { 0.01f };
    Field<float> step { 0.0f };
    Field<int> countdown { -1 };   // samples left; -1 when idle
    Field<int> length { 441 };     // samples per ramp
};

using LinearRamp = BasicLinearRamp<RelaxedAtomic>;
using PlainLinearRamp = BasicLinearRamp<PlainValue>;

} // namespace orrin
