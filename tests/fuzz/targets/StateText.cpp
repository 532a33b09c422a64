// State texts that do not come from the host: the clipboard text a user pastes and the
// Base64 text of a snapshot slot. [selector: bit 0 snapshot, bits 1-4 slot] [text...]
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/Utf8Text.h"

MURLO_FUZZ_TARGET (state_text)
{
    murlo::fuzz::InputReader in (data, size);
    const auto selector = in.byte();
    const auto bytes = in.rest();
    // Whatever bytes another program put on the clipboard, as the framework's reader hands them over.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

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
