// State texts that do not come from the host: the clipboard text a user pastes and the
// Base64 text of a snapshot slot. [selector: bit 0 snapshot, bits 1-4 slot] [text...]
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/BoundedXml.h"

MURLO_FUZZ_TARGET (state_text)
{
    murlo::fuzz::InputReader in (data, size);
    const auto selector = in.byte();
    const auto bytes = in.rest();
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    auto& processor = murlo::fuzz::sharedProcessor();

    if ((selector & 1) == 0)
    {
        // pasteStateFromClipboard without the desktop's clipboard: the same parse and apply.
        const auto xml = orrin::BoundedXml::parse (text);
        processor.applyStateXml (xml.get(), false);
        murlo::fuzz::checkParameterInvariants (processor);
        return;
    }

    const auto slot = (selector >> 1) % 12;   // two past the ten slots: an index outside the list
    while (processor.snapshots.size() < 10)
        processor.snapshots.add ("0");
    if (slot < processor.snapshots.size())
        processor.snapshots.set (slot, text);
    processor.recallSnapshot (slot);
    murlo::fuzz::checkParameterInvariants (processor);

    // Storing over the slot and recalling it again is what the options menu does next.
    processor.storeSnapshot (slot % 10);
    processor.recallSnapshot (slot % 10);
    MURLO_FUZZ_CHECK (processor.currentSnapshot == slot % 10);
    murlo::fuzz::checkParameterInvariants (processor);
}
