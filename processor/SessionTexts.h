#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** The texts a session blob carries besides the parameters: "Preset", "ParameterLock" and
    "Snapshot", read with bounds.

    Whatever a session loads, the state saved next must load again, and the load refuses
    XML text over BoundedXml::maxTextBytes. Saving escapes characters ('"' becomes six
    bytes, a newline five), so a text that was just under the limit on load could come out
    over it and lose the whole session on the next reopen. Each text is therefore held to
    what a real session can hold, far under the limit even when every byte is escaped:
    a preset path no longer than a path can be, no more locked names than there are
    parameters, no more slots than there are snapshots, and slots of Base64 no larger than a
    few times a real one. The same bounds keep the saved text inside the parser's other
    limits (BoundedXml::maxReferenceCost).
*/
struct SessionTexts
{
    /** The longest path the system opens (PATH_MAX less its zero byte); a longer "Preset"
        names no file and is dropped. */
    static constexpr int maxPresetPathBytes = 4095;

    /** Never more locked names than this, whatever the parameter count. */
    static constexpr int maxLockedNames = 64;

    /** Locked names are cut to this many characters, more than twice the longest parameter
        name, so a cut entry never comes to name a parameter. */
    static constexpr int maxLockedNameChars = 48;

    /** A slot holds the Base64 of one state text, about 4 kB; a longer slot, or one with
        characters outside Base64, is no snapshot this product wrote and is read as an empty one. */
    static constexpr int maxSnapshotSlotBytes = 32 * 1024;

    /** Reads the three texts of a state element; the lists are cut to numParameters locked
        names and to StateLists::numSnapshotSlots slots, and the slots filled up to ten. */
    static SessionTexts read (const juce::XmlElement& state, int numParameters);

    juce::String presetPath;
    juce::StringArray lockedParameters;
    juce::String lockedParametersText;
    juce::StringArray snapshots;
    juce::String snapshotsText;
};

} // namespace orrin
