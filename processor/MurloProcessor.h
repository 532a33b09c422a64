#pragma once

#include "processor/MurloParameters.h"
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

    /** Applies the snapshot stored in a slot (0..9); "Snapshot" calls it when it is set. */
    void recallSnapshot (int slot);

    //==============================================================================
    // Parameters (processor/)

    /** The change callback every parameter holds, called on whichever thread set it.
        "Snapshot" recalls its slot; any other name raises `parametersChanged` (also for an
        unchanged value), which the audio thread takes once per block. */
    void onParameterChanged (const juce::String& name, float normalisedValue);

    /** Sets every parameter, "Snapshot" included, to its built-in default, telling the host. */
    void restoreDefaultParameters();

    /** Re-times every parameter ramp to 10 ms at the host's rate; call from prepareToPlay. */
    void resetParameterRamps (double newSampleRate);

    /** The parameter at an index as its own class; the index must hold that class. */
    orrin::OrrinParameterFloat& floatParameter (int index) const;
    orrin::OrrinParameterChoice& choiceParameter (int index) const;
    orrin::OrrinParameterBool& boolParameter (int index) const;

    /** Indexed by ParameterIndex; the framework's parameter list owns the objects. */
    ParameterTable parameters {};

    /** What the pitch and "Trip Speed" texts read, shared with them so it outlives us. */
    std::shared_ptr<ParameterTextContext> parameterTexts = std::make_shared<ParameterTextContext>();

    //==============================================================================
    // Settings (processor/)


    //==============================================================================
    // Banks (engine/)


    //==============================================================================
    // Engine fields (engine/)

    /** "PitchUnit" setting: 0 factor, else semitones. It lives in the parameters' text
        context, so the pitch texts read it at every call from any thread. */
    std::atomic<int>& pitchUnit = parameterTexts->pitchUnit;

    //==============================================================================
    // Bank fields (engine/)

    /** The "Noise" choices: the bank names, filled up to 200 entries. */
    juce::StringArray bankNames;

    //==============================================================================
    // State fields (processor/)


private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
