// State texts that do not come from the host: the clipboard text a user pastes and the
// Base64 text of a snapshot slot. [selector: bit 0 snapshot, bits 1-4 slot, bit 6 large]
// [text...]; with bit 6 the rest describes a large state element (LargeState.h), pasted as it
// is or stored in the slot as the Base64 of its text.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/LargeState.h"

#include "processor/Utf8Text.h"

MURLO_FUZZ_TARGET (state_text)
{
    murlo::fuzz::InputReader in (data, size);
    const auto selector = in.byte();
    const auto large = (selector & 0x40) != 0;
    const auto generated = large ? murlo::fuzz::largeStateText (in) : juce::String();
    juce::MemoryBlock bytes;

    if (large)
    {
        const auto base64 = juce::Base64::toBase64 (generated.toRawUTF8(), generated.getNumBytesAsUTF8());
        bytes.append (base64.toRawUTF8(), base64.getNumBytesAsUTF8());
    }
    else
    {
        bytes = in.rest();
    }
    // Whatever bytes another program put on the clipboard, as the framework's reader hands them over.
    const auto text = large ? generated
                            : juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    auto& processor = murlo::fuzz::sharedProcessor();

    if ((selector & 1) == 0)
    {
        processor.pasteStateFromText (text);
        murlo::fuzz::checkParameterInvariants (processor);
        return;
    }

    // A slot's text arrives in a session blob, so it may hold any bytes.
    const auto slot = (selector >> 1) % 12;   // two past the ten slots: an index outside the list
    while (processor.snapshots.size() < 10)
        processor.snapshots.add ("0");
    if (slot < processor.snapshots.size())
        processor.snapshots.set (slot, orrin::Utf8Text::fromBytes (bytes.getData(), bytes.getSize()));
    processor.recallSnapshot (slot);
    murlo::fuzz::checkParameterInvariants (processor);

    // Storing over the slot and recalling it again is what the options menu does next.
    processor.storeSnapshot (slot % 10);
    processor.recallSnapshot (slot % 10);
    MURLO_FUZZ_CHECK (processor.currentSnapshot == slot % 10);
    murlo::fuzz::checkParameterInvariants (processor);
}
