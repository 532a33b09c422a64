#include "engine/Lfo.h"

#include <algorithm>
#include <cmath>

namespace orrin
{

Lfo::Lfo() = default;   // juce::Random seeds itself from the system clock and its address

void Lfo::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    incrementRadians = (double) frequencyRamp.next() * twoPi / sampleRate;
    amount.reset (sampleRate, 0.05);
    phaseRadians = 0.0;
    cycleStarted = true;
}

void Lfo::setFrequency (double hz) noexcept
{
    if (hz == frequencyHz)
        return;

    frequencyHz = hz;

    // A zero-beat tempo can ask for infinity; NaN and negatives stop the oscillator.
    const double limited = hz > 0.0 ? std::min (hz, sampleRate * 0.5) : 0.0;
    frequencyRamp.setTarget ((float) limited);
}

float Lfo::otherWaveformValue (double p) noexcept
{
    switch (waveform)
    {
        case sine:             return (float) std::sin (p);
        case sawUp:            return (float) (p * inversePi - 1.0);
        case sawDown:          return (float) (1.0 - p * inversePi);
        case pulse:            return p < (double) width * twoPi ? 1.0f : -1.0f;
        case halfCosineDown:   return (float) std::cos (p * 0.5);
        case halfCosineUp:     return (float) -std::cos (p * 0.5);
        case exponentialRise:  return (float) (2.0 * std::expm1 (curve * p / twoPi) / std::expm1 (curve) - 1.0);
        case exponentialFall:  return (float) (1.0 - 2.0 * std::expm1 (-curve * p / twoPi) / std::expm1 (-curve));
        case smoothRandom:     break;
        default:               return 0.0f;
    }

    // A new level at the start of every cycle, followed through two one-pole filters whose
    // poles sit at the oscillator's frequency, so a level is mostly reached within its cycle.
    if (cycleStarted)
    {
        cycleStarted = false;
        randomLevel = (double) ((random.nextFloat() - 0.5f) * 2.0f);
    }

    // The exponential is only recomputed when the frequency moved.
    if (incrementRadians != smoothingIncrement)
    {
        smoothingIncrement = incrementRadians;
        smoothingPole = std::exp (-incrementRadians);
    }

    const double input = 1.0 - smoothingPole;
    smoothedOnce += (randomLevel - smoothedOnce) * input;
    smoothedTwice += (smoothedOnce - smoothedTwice) * input;
    return (float) smoothedTwice;
}

void Lfo::nextValues (float* out, int n) noexcept
{
    if (waveform != triangle)
    {
        for (int i = 0; i < n; ++i)
            out[i] = nextValue();

        return;
    }

    // The triangle "Trip" runs with by default, with the state in locals: stores to out
    // could alias the fields and would force them back to memory every sample.
    TriangleRun run (*this);

    for (int i = 0; i < n; ++i)
        out[i] = run.next();

    run.finish();
}

void Lfo::resetPhase (double seconds, double offsetRadians) noexcept
{
    const double n = std::nearbyint (seconds * sampleRate);
    double p = n * incrementRadians + offsetRadians;

    // One remainder instead of adding 2 pi in a loop: a negative host time (pre-roll)
    // can be hours long, and the audio thread must not spin through it.
    p = std::fmod (p, twoPi);

    if (p < 0.0)
        p += twoPi;

    if (p >= twoPi)
        p -= twoPi;

    phaseRadians = p >= 0.0 ? p : 0.0;   // also catches a NaN host time
}

} // namespace orrin
