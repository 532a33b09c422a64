#pragma once

#include "TextureRecipes.h"

namespace bankgen
{

/** Folds the extra material past the loop length into the loop's start with an
    equal-power crossfade, so that sample loopLength - 1 runs on into sample 0 exactly as the
    rendered signal ran on into sample loopLength: the loop point is as smooth as any other
    point of the texture. The input holds loopLength + seamLength samples. */
juce::AudioBuffer<float> foldSeam (const juce::AudioBuffer<float>& rendered, int loopLength, int seamLength);

/** Scales a layer to a low working level: RMS about -24 dBFS, peaks no higher than -6 dBFS,
    so eight layers summed still leave headroom. */
void normaliseLevel (juce::AudioBuffer<float>& layer);

/** Renders, folds and levels one factory layer. */
juce::AudioBuffer<float> renderLoopableLayer (const LayerRecipe& recipe, double sampleRate,
                                              double loopSeconds, double seamSeconds);

} // namespace bankgen
