#include "processor/MurloProcessor.h"
#include "processor/PluginFactory.h"
#include "processor/FactoryNames.h"
#include "processor/StateLists.h"

MurloProcessor::MurloProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      OrrinProcessor ("Murlo", "Korvex")
{
    presetPath = juce::String (murloFactory::initialPresetPath.data(), murloFactory::initialPresetPath.size());
    orrin::StateLists::fillSnapshotSlots (snapshots);
    outputFade.setCurrentAndTarget (1.0f);
}

MurloProcessor::~MurloProcessor() = default;

bool MurloProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    if (layout.inputBuses.size() > 0 && layout.getMainInputChannels() > 0)
        return false;

    if (layout.outputBuses.isEmpty())
        return false;

    const auto outputs = layout.getMainOutputChannels();
    return outputs == 1 || outputs == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MurloProcessor();
}
