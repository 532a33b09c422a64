#pragma once

#include <string_view>

/** Fixed texts that the plug-in, the shipped presets and the factory bank generator must agree
    on. Changing one of them orphans content users already have: never change them. */
namespace murloFactory
{
    /** Every preset file we accept carries this text within its first 4096 bytes. It opens an
        XML comment, so it may stand anywhere a comment may, even at byte 0; our presets put it
        right after the XML declaration. Keeps stray XML out of the preset loader. */
    inline constexpr std::string_view presetMarker = "<!--Murlo:";

    /** The bank that a restored session or a pasted state selects for "Noise" when this
        machine has no bank of the name it stored: bank positions differ between machines, so
        a state keeps the bank by its name. */
    inline constexpr std::string_view factoryBankName = "Soft Static Field";

    /** What presetPath holds until a preset file is loaded. */
    inline constexpr std::string_view initialPresetPath = "Init";

    /** The preset whose values become the parameters' defaults, directly in the presets folder. */
    inline constexpr std::string_view initPresetFileName = "Init.kxp";

    /** Where the marker must start to count: it has to end within this many bytes. */
    inline constexpr int presetMarkerWindow = 4096;

    static_assert (presetMarker.size() == 10);
    static_assert (factoryBankName.size() == 17);
    static_assert (initialPresetPath.size() == 4);
} // namespace murloFactory
