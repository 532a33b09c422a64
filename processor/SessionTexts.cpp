#include "processor/SessionTexts.h"

#include "processor/BoundedXml.h"
#include "processor/StateLists.h"

namespace orrin
{
namespace
{
// The framework writes each byte that is not plain text as a character reference, "&quot;"
// being the longest per byte of UTF-8; a character above U+FFFF takes ten bytes for its four.
constexpr long long worstEscapedBytesPerByte = 6;

// Parameters, "CrossFadeMs", "Version" and the XML declaration: a few kB, the longest part
// being the "Noise" text, one bank folder's name (at most 255 bytes).
constexpr long long parameterTextBudget = 64 * 1024;

constexpr long long largestLockedTextBytes = SessionTexts::maxLockedNames
                                           * (SessionTexts::maxLockedNameChars * 4 * worstEscapedBytesPerByte + 1);

constexpr long long largestSavedText = parameterTextBudget
                                     + SessionTexts::maxPresetPathBytes * worstEscapedBytesPerByte
                                     + largestLockedTextBytes
                                     + StateLists::numSnapshotSlots
                                           * (SessionTexts::maxSnapshotSlotBytes * worstEscapedBytesPerByte + 1);

static_assert (largestSavedText < BoundedXml::maxTextBytes,
               "a session loaded within these bounds must save within the load limit");

// Only the preset path, the locked names and the "Noise" text can hold characters the
// framework escapes; Base64 slots and numbers never do. Each escaped character is one
// reference of at most ten bytes.
constexpr long long referenceCost (long long characters) { return characters * (characters * 10); }

static_assert (referenceCost (SessionTexts::maxPresetPathBytes)
                 + referenceCost ((long long) SessionTexts::maxLockedNames * SessionTexts::maxLockedNameChars + SessionTexts::maxLockedNames)
                 + referenceCost (255)
               < BoundedXml::maxReferenceCost,
               "a session loaded within these bounds must save within the parser's reference limit");

bool isBase64 (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (! ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
               || c == '+' || c == '/' || c == '='))
            return false;
    }

    return true;
}

bool fitsInBytes (const juce::String& text, int maxBytes)
{
    return text.getNumBytesAsUTF8() <= (size_t) maxBytes;
}
} // namespace

SessionTexts SessionTexts::read (const juce::XmlElement& state, int numParameters)
{
    SessionTexts texts;

    texts.presetPath = state.getStringAttribute ("Preset");

    if (! fitsInBytes (texts.presetPath, maxPresetPathBytes))
        texts.presetPath = {};

    texts.lockedParameters = StateLists::split (state.getStringAttribute ("ParameterLock"),
                                                    juce::jmin (numParameters, maxLockedNames));

    for (auto& name : texts.lockedParameters)
        if (name.length() > maxLockedNameChars)
            name = name.substring (0, maxLockedNameChars);

    // Rebuilt from the entries kept: the same text whenever nothing was cut.
    texts.lockedParametersText = StateLists::join (texts.lockedParameters);

    texts.snapshots = StateLists::split (state.getStringAttribute ("Snapshot"), StateLists::numSnapshotSlots);

    for (auto& slot : texts.snapshots)
        if (! fitsInBytes (slot, maxSnapshotSlotBytes) || ! isBase64 (slot))
            slot = "0";

    texts.snapshotsText = StateLists::join (texts.snapshots);
    StateLists::fillSnapshotSlots (texts.snapshots);
    return texts;
}

} // namespace orrin
