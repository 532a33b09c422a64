#pragma once

#include "processor/OrrinProcessor.h"

/** The Murlo instrument: one per plug-in instance, created by createPluginFilter(). */
class MurloProcessor : public OrrinProcessor,
                       public juce::ChangeBroadcaster
{
public:
    MurloProcessor();
    ~MurloProcessor() override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    bool hasEditor() const override { return true; }

    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    juce::AudioProcessorEditor* createEditor() override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
