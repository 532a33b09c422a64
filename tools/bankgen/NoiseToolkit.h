#pragma once

#include <cmath>
#include <cstdint>

/** The small DSP pieces every texture is built from. All deterministic from their seeds, so
    a generator run always produces the same factory banks. */
namespace bankgen
{

/** xorshift32: fast, good enough for audio noise, and identical on every platform. */
class NoiseSource
{
public:
    explicit NoiseSource (std::uint32_t seed) noexcept : state (seed != 0 ? seed : 0x9e3779b9u) {}

    std::uint32_t nextBits() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** Uniform in [0, 1). */
    float unipolar() noexcept { return (float) (nextBits() >> 8) * (1.0f / 16777216.0f); }

    /** Uniform in [-1, 1). */
    float white() noexcept { return 2.0f * unipolar() - 1.0f; }

private:
    std::uint32_t state;
};

/** Pink noise by Paul Kellet's economy filter on white noise (-3 dB/octave, within 0.5 dB). */
class PinkFilter
{
public:
    float process (float white) noexcept;

private:
    float b0 = 0, b1 = 0, b2 = 0;
};

/** Brown noise: leaky integration of white noise (-6 dB/octave above a few hertz). */
class BrownFilter
{
public:
    float process (float white) noexcept
    {
        value = 0.997f * value + 0.03f * white;
        return value;
    }

private:
    float value = 0;
};

/** First-order low-pass with its complementary high-pass. */
class OnePole
{
public:
    void setCutoff (float hz, float sampleRate) noexcept
    {
        coefficient = 1.0f - std::exp (-6.2831853f * hz / sampleRate);
    }

    float lowPass (float x) noexcept { return state += coefficient * (x - state); }
    float highPass (float x) noexcept { return x - lowPass (x); }

private:
    float coefficient = 1.0f;
    float state = 0.0f;
};

/** Chamberlin state-variable filter: cheap band-pass whose centre may move every sample. */
class StateVariable
{
public:
    /** Returns the band-pass output; q around 0.5 (broad) to 10 (whistling). */
    float bandPass (float x, float hz, float q, float sampleRate) noexcept
    {
        const auto f = 2.0f * std::sin (3.14159265f * std::fmin (hz, sampleRate / 6.0f) / sampleRate);
        const auto damping = 1.0f / q;
        low += f * band;
        const auto high = x - low - damping * band;
        band += f * high;
        return band;
    }

private:
    float low = 0, band = 0;
};

/** A slow random control signal: new random targets at a given rate, joined by smooth
    cosine segments, for gusts, swells and drifting filter centres. */
class SmoothRandom
{
public:
    SmoothRandom (std::uint32_t seed, float ratePerSecond, float sampleRate) noexcept;

    /** Next value in [0, 1]. */
    float next() noexcept;

private:
    NoiseSource noise;
    float from, to, phase = 0.0f, increment;
};

/** Decaying impulses at random times: raindrops, vinyl ticks and fire pops. */
class ImpulseCloud
{
public:
    /** eventsPerSecond on average; each event decays with the given time constant. */
    ImpulseCloud (std::uint32_t seed, float eventsPerSecond, float decaySeconds, float sampleRate) noexcept;

    void setDensity (float eventsPerSecond) noexcept { probability = eventsPerSecond / rate; }

    /** Next sample: a noisy burst under an exponential envelope, random level per event. */
    float next() noexcept;

private:
    NoiseSource noise;
    float rate, probability, decay, envelope = 0.0f, level = 0.0f;
};

} // namespace bankgen
