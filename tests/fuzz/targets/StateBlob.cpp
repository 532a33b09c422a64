// Session state blobs exactly as a host hands them back to setStateInformation.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"

#include "processor/StateBlob.h"

namespace
{
// The three texts a session carries besides the parameters.
juce::StringArray sessionTexts (const juce::MemoryBlock& blob)
{
    const auto xml = orrin::StateBlob::read (blob.getData(), (int) blob.getSize());
    MURLO_FUZZ_CHECK (xml != nullptr);
    return { xml->getStringAttribute ("Preset"), xml->getStringAttribute ("ParameterLock"),
             xml->getStringAttribute ("Snapshot") };
}
} // namespace

MURLO_FUZZ_TARGET (state_blob)
{
    auto& processor = murlo::fuzz::sharedProcessor();
    processor.setStateInformation (data, (int) size);
    murlo::fuzz::checkParameterInvariants (processor);
    MURLO_FUZZ_CHECK (processor.snapshots.size() >= 10);

    // The snapshots a session brought along are recalled later by the user or by automation.
    for (int slot = 0; slot < 10; ++slot)
        processor.recallSnapshot (slot);
    murlo::fuzz::checkParameterInvariants (processor);

    // Whatever was loaded, the session the host saves next must load again with the same
    // preset path, locks and snapshots: reopening a project must not lose them.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto texts = sessionTexts (saved);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);
    MURLO_FUZZ_CHECK (sessionTexts (savedAgain) == texts);
}
