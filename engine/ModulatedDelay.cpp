#include "engine/ModulatedDelay.h"

namespace orrin
{

void ModulatedDelay::prepare (double newSampleRate) noexcept
{
    sine.setSampleRate ((float) newSampleRate);
    sine.setFrequency (2.0f);
    sampleRate = newSampleRate;

    // 2 ms with the single-precision constant: 88 samples at 44.1 kHz, 96 at 48 kHz.
    delayScale = (int) ((double) 0.002f * sampleRate);

    rateRamp.reset (sampleRate, 0.01);
    depthRamp.reset (sampleRate, 0.05);
    rateRamp.setTarget (rateHz);
    depthRamp.setTarget (depth);
}

void ModulatedDelay::processBlock (float* left, float* right, int numSamples) noexcept
{
    // The sweep for a chunk first, then its audio: the sweep never looks at the audio, and
    // apart, neither loop keeps state that the other's stores could alias.
    float delays[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        if (mixRamp.isRamping() || ! (mixRamp.getTarget() > 0.0f))
        {
            // Fading in or out, or dry: sample by sample.
            for (int i = 0; i < n; ++i)
                processSample (l[i], r[i]);

            continue;
        }

        // Wet throughout at a steady mix: the depth's target is the same for every sample.
        setDepth (0.05f * mixRamp.getTarget());
        sweepChunk (delays, n);
        delaySamples = delays[n - 1];

        auto index = writeIndex;

        for (int i = 0; i < n; ++i)
        {
            const auto out = readFrame (readPoint (index, delays[i]));
            pushFrame (index, l[i], r[i]);
            l[i] = _mm_cvtss_f32 (out);
            r[i] = _mm_cvtss_f32 (_mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        writeIndex = index;
    }
}

void ModulatedDelay::sweepChunk (float* delays, int n) noexcept
{
    float rates[chunkSize];
    wander.nextUnipolarRandomValues (rates, n);

    // The oscillator and the ramps in locals, stored back after the loop.
    auto rate = rateRamp;
    auto depthNow = depthRamp;
    auto oscillator = sine;
    float hz = rateHz, l = lastLfo;
    const auto scale = (float) delayScale;

    for (int i = 0; i < n; ++i)
    {
        hz = rates[i] + 0.2f;
        rate.setTarget (hz);

        if (rate.isRamping())
            oscillator.setFrequency (rate.next());

        l = oscillator.nextValue();

        float delay = scale * (l * depthNow.next()) + 3.0f;

        if (! (delay >= 3.0f))
            delay = 3.0f;

        delays[i] = std::min (delay, (float) (ringSize - 1));
    }

    rateRamp = rate;
    depthRamp = depthNow;
    sine = oscillator;
    rateHz = hz;
    lastLfo = l;
}

} // namespace orrin
