#include "processor/MurloProcessor.h"

// Block processing: silence until the engine lands.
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
