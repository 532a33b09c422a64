/*
 * Holds the per-sample bodies of PinkFilter, SmoothRandom and ImpulseCloud; each object keeps its
 * own state and moves it one sample forward per call.
 */
#include "NoiseToolkit.h"

namespace bankgen
{

float PinkFilter::process (float white) noexcept
{
    b0 = 0.99765f * b0 + white * 0.0990460f;
    b1 = 0.96300f * b1 + white * 0.2965164f;
    b2 = 0.57000f * b2 + white * 1.0526913f;
    return (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
}

SmoothRandom::SmoothRandom (std::uint32_t seed, float ratePerSecond, float sampleRate) noexcept
    : noise (seed), increment (ratePerSecond / sampleRate)
{
    from = noise.unipolar();
    to = noise.unipolar();
}

float SmoothRandom::next() noexcept
{
    phase += increment;

    if (phase >= 1.0f)
    {
        phase -= 1.0f;
        from = to;
        to = noise.unipolar();
    }

    // A raised cosine from 0 at phase 0 to 1 at phase 1, flat at both ends, so segments join
    // without corners; phase 0.5 lies halfway between from and to.
    const auto shape = 0.5f - 0.5f * std::cos (3.14159265f * phase);
    return from + (to - from) * shape;
}

// The per-sample decay makes the envelope fall to about 37 % after decaySeconds: 2 ms at 48 kHz is
// 96 samples.
ImpulseCloud::ImpulseCloud (std::uint32_t seed, float eventsPerSecond, float decaySeconds, float sampleRate) noexcept
    : noise (seed), rate (sampleRate), probability (eventsPerSecond / sampleRate),
      decay (std::exp (-1.0f / (decaySeconds * sampleRate)))
{
}

float ImpulseCloud::next() noexcept
{
    if (noise.unipolar() < probability)
    {
        // Mostly quiet events with the occasional loud one, as in real rain or crackle.
        const auto u = noise.unipolar();
        // Cubing u keeps most events near the floor of 0.15; the loudest reach 1.
        level = 0.15f + 0.85f * u * u * u;
        envelope = 1.0f;
    }

    envelope *= decay;
    return noise.white() * envelope * level;
}

} // namespace bankgen
