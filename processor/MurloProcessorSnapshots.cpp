#include "processor/MurloProcessor.h"

#include "processor/BoundedXml.h"
#include "processor/StateLists.h"
#include "processor/Utf8Text.h"

namespace
{
    const juce::String emptySlot ("0");

    juce::String decodeBase64Text (const juce::String& base64)
    {
        juce::MemoryOutputStream decoded;

        if (! juce::Base64::convertFromBase64 (decoded, base64))
            return {};

        // A damaged slot may decode to any bytes at all, not only to UTF-8.
        return orrin::Utf8Text::fromBytes (decoded.getData(), decoded.getDataSize());
    }
}

//==============================================================================
void MurloProcessor::copyStateToClipboard()
{
    juce::SystemClipboard::copyTextToClipboard (createStateXml()->toString());
}

void MurloProcessor::pasteStateFromClipboard()
{
    pasteStateFromText (juce::SystemClipboard::getTextFromClipboard());
}

void MurloProcessor::pasteStateFromText (const juce::String& clipboardText)
{
    // Another program may have put any bytes on the clipboard; the framework hands them over
    // as they are.
    const auto xml = orrin::BoundedXml::parse (orrin::Utf8Text::repaired (clipboardText));

    const juce::ScopedLock sl (stateLock);

    if (applyStateXml (xml.get(), false))
        dropWaitingSnapshotRecall();
}

bool MurloProcessor::isStateText (const juce::String& clipboardText) const
{
    const auto xml = orrin::BoundedXml::parse (orrin::Utf8Text::repaired (clipboardText));
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (settings.productName + "_SETTINGS");
}

//==============================================================================
void MurloProcessor::storeSnapshot (int slot)
{
    if (slot < 0)
        return;

    const juce::ScopedLock sl (stateLock);

    const auto text = createStateXml()->toString();
    const auto base64 = juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8());

    snapshots.set (slot, base64);   // a slot past the end appends
    orrin::StateLists::fillSnapshotSlots (snapshots);
    snapshotsText = orrin::StateLists::join (snapshots);
}

void MurloProcessor::recallSnapshot (int slot)
{
    if (! orrin::DeferredSnapshotRecall::canRecallHere())
    {
        deferredSnapshotRecall.post (slot);
        return;
    }

    // Chosen here and now, so newer than a recall automation asked for that still waits.
    const juce::ScopedLock sl (stateLock);

    if (applySnapshotSlot (slot))
        dropWaitingSnapshotRecall();
}

bool MurloProcessor::applySnapshotSlot (int slot)
{
    const juce::ScopedLock sl (stateLock);

    const auto stored = snapshots[slot];   // empty for a slot outside the list

    if (stored == emptySlot)
        return false;

    const auto xml = orrin::BoundedXml::parse (decodeBase64Text (stored));
    applyStateXml (xml.get(), false);
    currentSnapshot = slot;
    return true;
}

void MurloProcessor::dropWaitingSnapshotRecall()
{
    const juce::ScopedLock sl (stateLock);
    deferredSnapshotRecall.cancel();
}
