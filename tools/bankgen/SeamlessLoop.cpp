/*
 * Turns a raw texture render into a seamless, levelled loop. renderLoopableLayer renders
 * loopLength + seamLength samples, foldSeam crossfades the overhang into the loop's start, and
 * normaliseLevel scales the result; folding must come before levelling so the gain is measured on
 * the finished loop.
 */
#include "SeamlessLoop.h"

#include <cmath>

namespace bankgen
{

juce::AudioBuffer<float> foldSeam (const juce::AudioBuffer<float>& rendered, int loopLength, int seamLength)
{
    jassert (rendered.getNumSamples() >= loopLength + seamLength && seamLength <= loopLength);
    juce::AudioBuffer<float> loop (rendered.getNumChannels(), loopLength);

    for (int c = 0; c < rendered.getNumChannels(); ++c)
    {
        const auto* in = rendered.getReadPointer (c);
        auto* out = loop.getWritePointer (c);
        std::copy (in, in + loopLength, out);

        // Sample k of the loop start is heard right after the overhang's sample k - 1, so
        // it starts as pure overhang and ends as pure original. Equal power keeps the level
        // of two uncorrelated noises constant through the fade.
        for (int k = 0; k < seamLength; ++k)
        {
            // t runs from 0 up to (seamLength - 1) / seamLength and never reaches 1; since sin² +
            // cos² = 1, the summed power of two uncorrelated noises stays constant.
            const auto t = (float) k / (float) seamLength;
            const auto fadeIn = std::sin (1.5707963f * t);
            const auto fadeOut = std::cos (1.5707963f * t);
            // At k = 0 the sample is in[loopLength], the exact continuation of in[loopLength - 1],
            // which is the sample heard just before the wrap.
            out[k] = in[k] * fadeIn + in[loopLength + k] * fadeOut;
        }
    }

    return loop;
}

void normaliseLevel (juce::AudioBuffer<float>& layer)
{
    double sumOfSquares = 0.0;
    float peak = 0.0f;

    for (int c = 0; c < layer.getNumChannels(); ++c)
    {
        const auto* data = layer.getReadPointer (c);

        for (int k = 0; k < layer.getNumSamples(); ++k)
        {
            sumOfSquares += (double) data[k] * data[k];
            peak = std::max (peak, std::abs (data[k]));
        }
    }

    const auto count = (double) layer.getNumChannels() * layer.getNumSamples();

    // An empty or silent buffer is left as it is, so there is no division by zero below.
    if (count <= 0 || peak <= 0.0f)
        return;

    const auto rms = (float) std::sqrt (sumOfSquares / count);
    constexpr auto targetRms = 0.063f;    // -24 dBFS
    constexpr auto peakCeiling = 0.5f;    // -6 dBFS
    // The smaller gain wins: for RMS 0.2 and peak 0.9 the candidates are 0.315 and 0.556, so the
    // RMS target sets the gain and the peak lands at about 0.28.
    const auto gain = std::min (targetRms / rms, peakCeiling / peak);
    layer.applyGain (gain);
}

juce::AudioBuffer<float> renderLoopableLayer (const LayerRecipe& recipe, double sampleRate,
                                              double loopSeconds, double seamSeconds)
{
    const auto loopLength = (int) std::lround (loopSeconds * sampleRate);
    // The seam is clamped to the loop length to keep foldSeam's precondition; 30 s with a 2 s seam
    // at 48 kHz gives 1,440,000 loop samples and a render of 1,536,000.
    const auto seamLength = std::min (loopLength, (int) std::lround (seamSeconds * sampleRate));
    auto loop = foldSeam (renderTexture (recipe, sampleRate, loopLength + seamLength), loopLength, seamLength);
    normaliseLevel (loop);
    return loop;
}

} // namespace bankgen
