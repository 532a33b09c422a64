// Session state blobs exactly as a host hands them back to setStateInformation. An input that
// starts with 'G' instead describes a large state (see LargeState.h), so that megabyte states
// at and past the load limit are reached from a few bytes.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/LargeState.h"

#include "processor/BoundedXml.h"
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

std::vector<float> parameterValues (MurloProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

/** Moves every parameter but "Snapshot" elsewhere and replaces the session texts, so a load
    that changes less than everything shows. */
void disturb (MurloProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (50) != "Snapshot")
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);

    processor.presetPath = "disturbed";
    processor.lockedParameters = { "Level" };
    processor.lockedParametersText = "Level";
}
} // namespace

MURLO_FUZZ_TARGET (state_blob)
{
    juce::MemoryBlock generated;

    if (size > 0 && data[0] == 'G')
    {
        murlo::fuzz::InputReader in (data + 1, size - 1);
        generated = murlo::fuzz::stateBlobOf (murlo::fuzz::largeStateText (in));
        data = static_cast<const std::uint8_t*> (generated.getData());
        size = generated.getSize();
    }

    auto& processor = murlo::fuzz::sharedProcessor();
    processor.loadStateBlob (data, (int) size);
    murlo::fuzz::checkParameterInvariants (processor);
    MURLO_FUZZ_CHECK (processor.snapshots.size() == 10);

    // Whatever was loaded, the session the host saves next must load again exactly: reopening
    // a project must not lose it, nor change a parameter.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    MURLO_FUZZ_CHECK (saved.getSize() <= (size_t) orrin::BoundedXml::maxTextBytes);
    const auto values = parameterValues (processor);
    const auto texts = sessionTexts (saved);

    disturb (processor);
    MURLO_FUZZ_CHECK (processor.loadStateBlob (saved.getData(), (int) saved.getSize()));
    MURLO_FUZZ_CHECK (parameterValues (processor) == values);

    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);
    MURLO_FUZZ_CHECK (sessionTexts (savedAgain) == texts);
    MURLO_FUZZ_CHECK (savedAgain == saved);

    // The snapshots a session brought along are recalled later by the user or by automation.
    for (int slot = 0; slot < 10; ++slot)
        processor.recallSnapshot (slot);
    murlo::fuzz::checkParameterInvariants (processor);
}
