#pragma once

#include <array>

/** The fixed contents of the options menu: item texts and the value tables behind the
    numbered items. Tests read the same names, so a renamed item is renamed everywhere. */
namespace murloEditor::options
{
// Texts of the items and submenus that are shown as they stand (the six translated submenu
// titles are written where they are used, through the translation function).
inline constexpr const char* midiToPitchItem = "MIDI Notes to Pitch";
inline constexpr const char* midiToCutoffItem = "MIDI Notes to Filter Cutoff";
inline constexpr const char* midiToSelectorItem = "MIDI Notes to Selector";
inline constexpr std::array<const char*, 2> pitchUnitItems { "Pitch as Speed Factor", "Pitch in Semitones" };
inline constexpr const char* chooseBanksFolderItem = "Choose Banks Folder...";
inline constexpr const char* resetBanksFolderItem = "Reset to the Default Banks Folder";
inline constexpr const char* openBanksFolderItem = "Open Banks Folder";
inline constexpr const char* restartOnTriggerItem = "Restart Samples on Trigger";
inline constexpr const char* noCrossfadeItem = "No Crossfade (0 ms)";
inline constexpr const char* clipboardMenu = "Clipboard";
inline constexpr const char* copyStateItem = "Copy State";
inline constexpr const char* pasteStateItem = "Paste State";
inline constexpr const char* snapshotsMenu = "Snapshots";
inline constexpr const char* storeSnapshotMenu = "Store Snapshot";
inline constexpr const char* recallSnapshotMenu = "Recall Snapshot";
inline constexpr const char* notificationsItem = "Show Notifications";
inline constexpr const char* leftHandedItem = "Left-Handed Mouse";
inline constexpr const char* accelerationItem = "Graphics Acceleration (OpenGL)";
inline constexpr const char* appearanceMenu = "Appearance";
inline constexpr const char* brightnessMenu = "Brightness";
inline constexpr const char* contrastMenu = "Contrast";
inline constexpr const char* windowSizeMenu = "Window Size";
inline constexpr const char* webPageItem = "Visit korvex-audio.com";
inline constexpr const char* aboutItem = "About Murlo";

inline constexpr const char* webPageAddress = "https://www.korvex-audio.com/murlo";

inline constexpr int maxPitchBendSemitones = 12;
inline constexpr int snapshotSlots = 10;

/** The loop crossfade times offered, in milliseconds; 0 turns the crossfade off. */
inline constexpr std::array<int, 10> crossfadeTimesMs { 0, 500, 1000, 2000, 3000, 4000, 5000, 10000, 15000, 20000 };

/** One step of the brightness and contrast submenus. */
struct AppearanceStep
{
    const char* label;
    float value;
};

inline constexpr std::array<AppearanceStep, 13> appearanceSteps { {
    { "-30%", -0.30f }, { "-25%", -0.25f }, { "-20%", -0.20f }, { "-15%", -0.15f }, { "-10%", -0.10f },
    { "-5%", -0.05f },  { "0%", 0.0f },     { "+5%", 0.05f },   { "+10%", 0.10f },  { "+15%", 0.15f },
    { "+20%", 0.20f },  { "+25%", 0.25f },  { "+30%", 0.30f },
} };

/** One window-size item: the editor size it asks for and the stored scales it ticks for. A
    scale dragged to anything in between ticks the nearest offer below or above 1. */
struct WindowSize
{
    const char* label;
    int width, height;
    double lowestScale, highestScale;
    bool lowestIncluded, highestIncluded;

    constexpr bool ticksScale (double scale) const
    {
        return (lowestIncluded ? scale >= lowestScale : scale > lowestScale)
            && (highestIncluded ? scale <= highestScale : scale < highestScale);
    }
};

inline constexpr std::array<WindowSize, 3> windowSizes { {
    { "Small (75%)",   772,  450, 0.5,  0.99, true,  false },
    { "Normal (100%)", 1030, 600, 0.99, 1.01, true,  true },
    { "Large (125%)",  1287, 750, 1.01, 2.0,  false, true },
} };
} // namespace murloEditor::options
