#pragma once

#include <algorithm>
#include <cmath>

namespace orrin
{

/** A unipolar sine (0..1): the vibrato source of the modulated delay.

    The value comes from the phase before the step; the step is computed in double and
    added in single precision. Frequencies of 0 or less (and NaN) become 0.0001 Hz, and
    frequencies above half the rate are held there so one subtraction always wraps.
*/
class SineLfo
{
public:
    SineLfo() noexcept = default;

    /** The owner sets the rate when it prepares; the phase is kept. */
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; }
    float getSampleRate() const noexcept              { return sampleRate; }

    /** Frequency in Hz; 0 or less gives 0.0001 Hz. */
    void setFrequency (float hz) noexcept
    {
        frequencyHz = hz > 0.0f ? std::min (hz, 0.5f * sampleRate) : 0.0001f;
    }

    /** The phase step for the current frequency and rate: recomputed only when one of them
        changed, as a division per sample would cost more than the rest of the oscillator. */
    float phaseStep() noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;

        if (frequencyHz != stepFrequency || sampleRate != stepRate)
        {
            stepFrequency = frequencyHz;
            stepRate = sampleRate;
            step = (float) ((double) frequencyHz * twoPi / (double) sampleRate);
        }

        return step;
    }

    float getFrequency() const noexcept               { return frequencyHz; }
    float getPhase() const noexcept                   { return phaseRadians; }

    /** (sin (phase) + 1) / 2, then advances the phase. */
    float nextValue() noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;
        const float value = (std::sin (phaseRadians) + 1.0f) * 0.5f;

        phaseRadians += phaseStep();

        if (phaseRadians > (float) twoPi)
        {
            phaseRadians -= (float) twoPi;

            if (phaseRadians > (float) twoPi)   // only after the rate dropped under the frequency
                phaseRadians = std::fmod (phaseRadians, (float) twoPi);
        }

        return value;
    }

private:
    float sampleRate = 44100.0f;
    float frequencyHz = 0.0f;
    float phaseRadians = 0.0f;
    float stepFrequency = -1.0f, stepRate = -1.0f, step = 0.0f;   // phaseStep()'s last inputs and result
};

} // namespace orrin
