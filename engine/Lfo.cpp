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
