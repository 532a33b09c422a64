#pragma once

#include <cmath>
#include <vector>

namespace orrin::test
{

constexpr double pi = 3.14159265358979323846;

/** Amplitude of the frequencyHz component of a signal, measured over a whole number of periods. */
inline double toneAmplitude (const std::vector<float>& signal, double frequencyHz, double sampleRate)
{
    double sinSum = 0.0, cosSum = 0.0;

    for (size_t n = 0; n < signal.size(); ++n)
    {
        const double w = 2.0 * pi * frequencyHz * (double) n / sampleRate;
        sinSum += signal[n] * std::sin (w);
        cosSum += signal[n] * std::cos (w);
    }

    const double scale = 2.0 / (double) signal.size();
    return std::hypot (sinSum * scale, cosSum * scale);
}

/** Deterministic white noise in -1..1 (a plain LCG, independent of the code under test). */
struct Noise
{
    unsigned int state = 12345u;

    float next()
    {
        state = state * 1664525u + 1013904223u;
        return (float) ((double) state / 4294967296.0 * 2.0 - 1.0);
    }
};

} // namespace orrin::test
