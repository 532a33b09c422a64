#include "processor/MurloProcessor.h"

#include "processor/FactoryNames.h"
#include "processor/NumberText.h"
#include "processor/SessionTexts.h"
#include "processor/StateBlob.h"
#include "processor/StateLists.h"

#include <cmath>
#include <set>

namespace
{
    const juce::String snapshotName ("Snapshot");
    const juce::String bypassName ("Bypass");
    const juce::String noiseName ("Noise");

    constexpr int defaultCrossFadeMs = 5000;

    // Choice parameters are the discrete ones that are not switches.
    bool isChoice (const juce::AudioProcessorParameter& parameter)
    {
        return parameter.isDiscrete() && ! parameter.isBoolean();
    }

    juce::String fullName (const juce::AudioProcessorParameter& parameter)
    {
        return parameter.getName (50);
    }

    juce::String attributeName (const juce::String& parameterName)
    {
        return parameterName.removeCharacters (" ");
    }

    // Exact, case-sensitive, like the choice parameter's own parse.
    bool namesOneOfItsChoices (const juce::AudioProcessorParameter& parameter, const juce::String& text)
    {
        if (const auto* choice = dynamic_cast<const orrin::OrrinParameterChoice*> (&parameter))
            return choice->getChoices().contains (text);

        return false;
    }

    bool isStateElement (const juce::XmlElement& xml, const juce::String& productName)
    {
        return xml.getTagName().equalsIgnoreCase (productName + "_SETTINGS");
    }
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MurloProcessor::createStateXml()
{
    const juce::ScopedLock sl (stateLock);

    auto xml = std::make_unique<juce::XmlElement> (settings.productName + "_SETTINGS");

    for (auto* parameter : getParameters())
    {
        const auto name = fullName (*parameter);

        if (name == snapshotName)
            continue;

        if (isChoice (*parameter))
        {
            if (name == noiseName && noBanks)
                continue;

            xml->setAttribute (attributeName (name), parameter->getCurrentValueAsText());
        }
        else
        {
            // Written as a double with round-trip precision, so every float comes back exact.
            xml->setAttribute (attributeName (name), (double) parameter->getValue());
        }
    }

    xml->setAttribute ("CrossFadeMs", crossFadeMs);
    xml->setAttribute ("Version", JucePlugin_VersionString);
    return xml;
}

void MurloProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (stateLock);

    auto xml = createStateXml();
    xml->setAttribute ("Preset", presetPath);
    xml->setAttribute ("ParameterLock", lockedParametersText);
    xml->setAttribute ("Snapshot", snapshotsText);

    destData.reset();
    copyXmlToBinary (*xml, destData);
}

void MurloProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The framework's callers cannot hear of a refusal; the wrapper asks loadStateBlob.
    loadStateBlob (data, sizeInBytes);
}

bool MurloProcessor::loadStateBlob (const void* data, int sizeInBytes)
{
    const auto xml = orrin::StateBlob::read (data, sizeInBytes);

    // Another product's state or a damaged session is not ours: it must not empty the preset
    // path, the locks and the snapshots of the session that is playing.
    if (xml == nullptr || ! isStateElement (*xml, settings.productName))
        return false;

    const juce::ScopedLock sl (stateLock);

    auto texts = orrin::SessionTexts::read (*xml, getParameters().size());
    presetPath = std::move (texts.presetPath);
    lockedParameters = std::move (texts.lockedParameters);
    lockedParametersText = std::move (texts.lockedParametersText);
    snapshots = std::move (texts.snapshots);
    snapshotsText = std::move (texts.snapshotsText);

    applyStateXml (xml.get(), false);
    dropWaitingSnapshotRecall();
    return true;
}

//==============================================================================
bool MurloProcessor::applyStateXml (const juce::XmlElement* xml, bool isPreset)
{
    // Silent from the next sample on: the steps below must never be heard one by one.
    outputFade.setCurrentAndTarget (0.0f);

    const auto applies = xml != nullptr && isStateElement (*xml, settings.productName);

    if (applies)
    {
        const juce::ScopedLock sl (stateLock);

        releaseResources();   // the next block evaluates the gate afresh

        // A set, so a state with an absurdly long lock list still applies in a blink.
        std::set<juce::String> locked;

        if (isPreset)
            locked.insert (lockedParameters.begin(), lockedParameters.end());

        for (auto* parameter : getParameters())
        {
            const auto name = fullName (*parameter);

            if (name == snapshotName)
                continue;

            if (isPreset && (name == bypassName || locked.count (name) > 0))
                continue;

            const auto value = stateValueFor (*parameter, name, *xml, isPreset);

            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost ((float) value);
            parameter->endChangeGesture();
        }

        // A negative time would give the layers a negative fade length; zero is the shortest.
        const auto newCrossFadeMs = juce::jmax (0, orrin::numberText::readIntAttribute (*xml, "CrossFadeMs", defaultCrossFadeMs));

        if (newCrossFadeMs != crossFadeMs)
        {
            crossFadeMs = newCrossFadeMs;
            applyCrossFadeTimeToLayers();
        }
    }

    outputFade.setTarget (1.0f);
    return applies;
}

double MurloProcessor::stateValueFor (const juce::AudioProcessorParameter& parameter,
                                      const juce::String& name,
                                      const juce::XmlElement& xml,
                                      bool isPreset) const
{
    if (isChoice (parameter))
    {
        if (isPreset)
        {
            if (name == noiseName && noBanks)
                return 0.0;

            return parameter.getValueForText (xml.getStringAttribute (attributeName (name)));
        }

        // A session, a pasted state or a snapshot must sound as it did when it was saved, so
        // a choice comes back by its stored text. Bank positions differ between machines:
        // a bank this machine doesn't have falls back to the factory bank (or the first).
        const auto storedText = xml.getStringAttribute (attributeName (name));
        if (namesOneOfItsChoices (parameter, storedText))
            return parameter.getValueForText (storedText);

        if (name == noiseName)
            return parameter.getValueForText (juce::String (murloFactory::factoryBankName.data(),
                                                            murloFactory::factoryBankName.size()));

        return parameter.getDefaultValue();
    }

    const auto attribute = attributeName (name);

    if (! xml.hasAttribute (attribute))
        return parameter.getDefaultValue();

    const auto value = orrin::numberText::readDoubleAttribute (xml, attribute, 0.0);

    if (! std::isfinite (value))
        return parameter.getDefaultValue();

    // Host events arrive limited to 0..1; a file may hold anything, and a switch keeps the
    // value it is given, so a "5" would reach the engine as a gain of 5.
    return juce::jlimit (0.0, 1.0, value);
}

void MurloProcessor::applyCrossFadeTimeToLayers()
{
    // Safe from this thread: each layer hands the new time to the audio thread itself.
    for (auto& layer : layers)
        layer.setCrossfadeTime ((double) crossFadeMs);
}
