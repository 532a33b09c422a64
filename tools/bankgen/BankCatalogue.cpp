/*
 * Holds the fixed list of factory banks as one function-local static table: six banks, each with a
 * name, description text, art style, two palette colours, an art seed and eight layer recipes.
 * Each recipe carries a display name, a texture, three parameters and a seed that renderTexture
 * turns into audio. The bank name becomes the folder name and the stem of its picture and text
 * files, and the layer name becomes part of its file name. writeBank's stamp covers only the
 * generator version and the write options, so editing a recipe here does not rewrite
 * already-installed banks unless generatorVersion changes too.
 */
#include "BankCatalogue.h"

#include "processor/FactoryNames.h"

namespace bankgen
{

// Returns the same vector on every call; it is built once on first use, and function-local static
// initialisation in C++ happens only once even when several threads call at once.
const std::vector<BankSpec>& factoryBanks()
{
    using T = Texture;

    // The first bank takes its name from murloFactory::factoryBankName, built from its data
    // pointer and size, so the folder name matches that constant exactly. Art seeds and layer
    // seeds differ from one another throughout the table, so no two banks share a picture and no
    // two layers share a noise stream.
    static const std::vector<BankSpec> banks {
        { juce::String (murloFactory::factoryBankName.data(), murloFactory::factoryBankName.size()),
          "Hiss, hum and wow from worn tape machines. Eight beds from clean modern hiss to a "
          "tired cassette with mains hum, for gluing a mix together at low level.",
          ArtStyle::reels, juce::Colour (0xff1d1a16), juce::Colour (0xffd9a441), 1001,
          { { { "Clean Hiss", T::tapeHiss, 0.9f, 0.0f, 0.1f, 11 },
              { "Warm Hiss", T::tapeHiss, 0.4f, 0.0f, 0.2f, 12 },
              { "Cassette Wow", T::tapeHiss, 0.5f, 0.2f, 0.9f, 13 },
              { "Reel Hum", T::tapeHiss, 0.6f, 1.0f, 0.3f, 14 },
              { "Dark Oxide", T::tapeHiss, 0.1f, 0.3f, 0.5f, 15 },
              { "Dub Plate", T::vinylCrackle, 0.5f, 0.3f, 0.2f, 16 },
              { "Print Through", T::pinkBed, 0.3f, 0.0f, 0.6f, 17 },
              { "Capstan Rumble", T::brownBed, 0.2f, 0.0f, 0.4f, 18 } } } },

        { "Rainfall",
          "Rain from a light drizzle to a downpour on a roof, with a few dripping gutters. "
          "Sweep the selector to let the weather turn.",
          ArtStyle::streaks, juce::Colour (0xff0f1a24), juce::Colour (0xff8fb8d8), 2002,
          { { { "Drizzle", T::rain, 0.7f, 0.1f, 0.2f, 21 },
              { "Light Rain", T::rain, 0.6f, 0.3f, 0.3f, 22 },
              { "Steady Rain", T::rain, 0.5f, 0.6f, 0.3f, 23 },
              { "Downpour", T::rain, 0.4f, 1.0f, 0.5f, 24 },
              { "Rain On Glass", T::rain, 0.9f, 0.5f, 0.1f, 25 },
              { "Distant Rain", T::rain, 0.1f, 0.7f, 0.4f, 26 },
              { "Gutter Drips", T::rain, 0.8f, 0.0f, 0.8f, 27 },
              { "Wet Street", T::pinkBed, 0.5f, 0.0f, 0.7f, 28 } } } },

        { "Hearth",
          "Open fires and embers: a low roar with clustered pops, from a candle-quiet grate to "
          "a crackling bonfire.",
          ArtStyle::embers, juce::Colour (0xff1a0c06), juce::Colour (0xffff8a2a), 3003,
          { { { "Embers", T::fireCrackle, 0.2f, 0.1f, 0.2f, 31 },
              { "Grate", T::fireCrackle, 0.4f, 0.3f, 0.4f, 32 },
              { "Kindling", T::fireCrackle, 0.6f, 0.7f, 0.7f, 33 },
              { "Bonfire", T::fireCrackle, 0.8f, 1.0f, 0.9f, 34 },
              { "Stove Roar", T::brownBed, 0.4f, 0.0f, 0.6f, 35 },
              { "Chimney Draught", T::wind, 0.2f, 0.2f, 0.5f, 36 },
              { "Hot Crackle", T::vinylCrackle, 0.8f, 1.0f, 0.3f, 37 },
              { "Warm Room", T::roomTone, 0.5f, 0.0f, 0.3f, 38 } } } },

        { "Coastline",
          "Surf, wind and open air: slow swells on a beach, gusts over the dunes and the "
          "steady breath of the sea far away.",
          ArtStyle::waves, juce::Colour (0xff07161c), juce::Colour (0xff6fd0c8), 4004,
          { { { "Gentle Surf", T::surf, 0.3f, 0.0f, 0.3f, 41 },
              { "Breakers", T::surf, 0.7f, 0.0f, 0.8f, 42 },
              { "Far Sea", T::surf, 0.1f, 0.0f, 0.2f, 43 },
              { "Dune Wind", T::wind, 0.5f, 0.3f, 0.6f, 44 },
              { "Gale", T::wind, 0.8f, 0.6f, 1.0f, 45 },
              { "Harbour Breeze", T::wind, 0.3f, 0.1f, 0.3f, 46 },
              { "Sea Air", T::pinkBed, 0.6f, 0.0f, 0.5f, 47 },
              { "Undertow", T::brownBed, 0.3f, 0.0f, 0.8f, 48 } } } },

        { "Static Rooms",
          "Radio static between stations, vinyl run-out grooves and the tone of empty rooms: "
          "the quiet grit behind a track.",
          ArtStyle::scanlines, juce::Colour (0xff141414), juce::Colour (0xffb8c0a8), 5005,
          { { { "Shortwave", T::radioStatic, 0.6f, 0.6f, 0.6f, 51 },
              { "AM Static", T::radioStatic, 0.3f, 0.2f, 0.8f, 52 },
              { "Run-out Groove", T::vinylCrackle, 0.4f, 0.5f, 0.2f, 53 },
              { "Dusty Record", T::vinylCrackle, 0.7f, 0.9f, 0.3f, 54 },
              { "Empty Hall", T::roomTone, 0.3f, 0.0f, 0.4f, 55 },
              { "Small Room", T::roomTone, 0.7f, 0.0f, 0.2f, 56 },
              { "Server Room", T::pinkBed, 0.8f, 0.0f, 0.1f, 57 },
              { "Basement", T::brownBed, 0.1f, 0.0f, 0.3f, 58 } } } },

        { "Vellor",
          "A hidden drawer of coloured noise: pink, brown and shaped beds from dark to bright, "
          "plain building blocks for your own textures.",
          ArtStyle::rays, juce::Colour (0xff120a1e), juce::Colour (0xffc88cff), 6006,
          { { { "Pink Dark", T::pinkBed, 0.1f, 0.0f, 0.0f, 61 },
              { "Pink", T::pinkBed, 0.6f, 0.0f, 0.0f, 62 },
              { "Pink Bright", T::pinkBed, 1.0f, 0.0f, 0.3f, 63 },
              { "Brown", T::brownBed, 0.5f, 0.0f, 0.0f, 64 },
              { "Brown Drift", T::brownBed, 0.8f, 0.0f, 1.0f, 65 },
              { "Hiss Bed", T::tapeHiss, 1.0f, 0.0f, 0.0f, 66 },
              { "Whistle Band", T::wind, 1.0f, 1.0f, 0.4f, 67 },
              { "Air Bed", T::roomTone, 1.0f, 0.0f, 0.0f, 68 } } } },
    };

    // Callers hold a reference into the static vector, which stays valid for the rest of the
    // program.
    return banks;
}

} // namespace bankgen
