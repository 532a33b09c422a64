#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace bankgen
{

enum class Texture
{
    rain,
    vinylCrackle,
    tapeHiss,
    wind,
    surf,
    fireCrackle,
    radioStatic,
    roomTone,
    pinkBed,
    brownBed
};

/** One factory layer: which texture, and where it sits among that texture's variations. */
struct LayerRecipe
{
    const char* name;       // file name without number and extension, e.g. "Light Rain"
    Texture texture;
    float tone;             // 0 dark .. 1 bright
    float density;          // 0 sparse .. 1 busy (events, hum, grain)
    float motion;           // 0 steady .. 1 restless (gusts, swells, wow)
    std::uint32_t seed;
};

/** Renders the raw texture, stereo, without loop treatment or level matching. The two
    channels share their slow movements but have independent noise, for a natural width. */
juce::AudioBuffer<float> renderTexture (const LayerRecipe& recipe, double sampleRate, int numSamples);

} // namespace bankgen
