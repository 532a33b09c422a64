#include "processor/MurloProcessor.h"

MurloProcessor::MurloProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      OrrinProcessor ("Murlo", "Korvex")
{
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

void MurloProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockSize = maximumBlockSize > 0 ? maximumBlockSize : 256;
}

void MurloProcessor::releaseResources() {}
void MurloProcessor::reset() {}

void MurloProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* MurloProcessor::createEditor() { return nullptr; }

void MurloProcessor::getStateInformation (juce::MemoryBlock&) {}
void MurloProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MurloProcessor();
}
