#include "processor/MurloProcessor.h"
#include "processor/PluginFactory.h"
#include "processor/FactoryNames.h"
#include "processor/StateLists.h"
#include "toolkit/ScrambledText.h"

MurloProcessor::MurloProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      OrrinProcessor ("Murlo", "Korvex")
{
    initialiseEngine();
    presetPath = juce::String (murloFactory::initialPresetPath.data(), murloFactory::initialPresetPath.size());
    orrin::StateLists::fillSnapshotSlots (snapshots);
    outputFade.setCurrentAndTarget (1.0f);

    // Before the parameters: "Noise" is built from the bank names, and the settings read
    // here decide how other parameters show their values.
    loadSampleBankDatabase();

    lookAndFeel = std::make_unique<orrin::OrrinLookAndFeel>();

    murloParameters::createAll (*this, parameters, banks.names(),
                                [this] (const juce::String& name, float value) { onParameterChanged (name, value); },
                                parameterTexts);

    // Last: the Init preset's values become the defaults, or the built-in defaults stand.
    loadInitPreset();
}

MurloProcessor::~MurloProcessor()
{
    // A running rescan writes settings, bank and engine fields: let it finish (no time
    // limit) before any member goes away.
    rescanThread.stopThread (-1);

    // The parameters outlive this body (the framework base deletes them): from here on
    // "Trip Speed" must not look at "Trip Sync" any more.
    parameterTexts->tripSync = nullptr;
}

bool MurloProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    if (layout.inputBuses.size() > 0 && layout.getMainInputChannels() > 0)
        return false;

    if (layout.outputBuses.isEmpty())
        return false;

    const auto outputs = layout.getMainOutputChannels();
    return outputs == 1 || outputs == 2;
}

juce::String MurloProcessor::notificationCode()
{
    static constexpr unsigned char scrambled[] = { 0x17, 0x08, 0x16, 0x6b, 0x68, 0x68, 0x0a, 0x14 };
    return orrin::ScrambledText::decode (scrambled);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MurloProcessor();
}
