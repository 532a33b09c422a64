#pragma once

#include "processor/OrrinProcessor.h"

/** The Murlo instrument: one per plug-in instance, created by createPluginFilter().

    The engine, the editor and the rescan thread read and write these fields directly.
    Members are declared in construction order; each group below is owned by one area of
    the code base (parameters, engine, banks, state), so keep additions inside their group.
*/
class MurloProcessor : public OrrinProcessor,
                       public juce::ChangeBroadcaster
{
public:
    MurloProcessor();
    ~MurloProcessor() override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    bool hasEditor() const override { return true; }

    //==============================================================================
    // Audio (engine/)
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    //==============================================================================
    // Editor (editor/)
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // Saved state, presets, clipboard, snapshots (processor/)
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Parameters (processor/)


    //==============================================================================
    // Settings (processor/)
    /** Copies every stored setting into the fields below (construction and each bank rescan). */
    void loadSettings();

    /** Re-renders the shared artwork for the stored brightness and contrast on the calling
        thread. Does nothing until the image store exists. */
    void renderImagesForStoredAppearance();

    int pitchUnit = 0;                    // 1 semitones, 0 factor
    bool midiToPitch = true;
    bool midiToCutoff = false;
    bool midiToSelector = false;
    double pitchBendAmount = 2.0;         // pitch-wheel range
    bool restartSampleOnTrigger = false;

    //==============================================================================
    // Banks (engine/)


    //==============================================================================
    // Engine fields (engine/)


    //==============================================================================
    // Bank fields (engine/)


    //==============================================================================
    // State fields (processor/)


private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
