#pragma once

#include "TextureRecipes.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace bankgen
{

/** How a bank's picture is drawn. */
enum class ArtStyle
{
    streaks,    // rain
    reels,      // tape
    embers,     // fire
    waves,      // wind and surf
    scanlines,  // radio and rooms
    rays        // the hidden bank
};

struct BankSpec
{
    juce::String name;                       // the bank folder's name, shown as the "Noise" choice
    juce::String description;                // the bank info text
    ArtStyle style;
    juce::Colour dark, light;                // picture palette
    std::uint32_t artSeed;
    std::array<LayerRecipe, 8> layers;
};

/** Every factory bank, in no particular order (the plug-in sorts the folders itself).
    One is named with the factory bank name the state loader falls back to, and one is the
    hidden "Vellor" bank. */
const std::vector<BankSpec>& factoryBanks();

} // namespace bankgen
