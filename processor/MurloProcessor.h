#pragma once

#include "processor/MurloParameters.h"
#include "processor/OrrinProcessor.h"
#include "engine/MurloThread.h"
#include "engine/PublishedBankList.h"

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
    /** Construction only: takes the bank list from the banks folder's database, or scans
        the folder (and rewrites the database) when the file is missing or out of date.
    */
    void loadSampleBankDatabase();

    /** Scans the banks folder, publishes the new list whole and rewrites the database;
        then makes the next block reload all eight layers. With notify (the rescan thread)
        the "Noise" choices take the new names.
    */
    void rescanSampleBanks (bool notify);

    /** Gives the "Noise" parameter the names of a new bank list and tells the host. Any
        thread: the parameter publishes its texts whole, and the wrapper hands the notice
        to the host's main thread.
    */
    void replaceNoiseChoices (const juce::StringArray& names);

    //==============================================================================
    // Engine fields (engine/)

    /** "PitchUnit" setting: 0 factor, else semitones. It lives in the parameters' text
        context, so the pitch texts read it at every call from any thread. */
    std::atomic<int>& pitchUnit = parameterTexts->pitchUnit;

    //==============================================================================
    // Bank fields (engine/)
    // The bank list is published whole by each scan (see PublishedBankList): the audio
    // thread reads it through banks.read(), which neither locks nor frees. bankNames is a
    // view of the same list. The scalars mirror the published list and are atomics because
    // the rescan thread writes them while the audio and message threads read them.
    PublishedBankList banks;
    BankNamesView bankNames { banks };
    std::atomic<int> currentBank { -1 };
    std::atomic<int> bankCount { 1 };
    std::atomic<bool> forceBankReload { false };
    std::atomic<int> specialBankIndex { -1 };
    std::atomic<bool> noBanks { false };
    std::atomic<double> scanProgress { 1.0 };
    MurloThread rescanThread { *this };   // stopped first thing in the destructor

    //==============================================================================
    // State fields (processor/)


private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
