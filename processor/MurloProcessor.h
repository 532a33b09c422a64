#pragma once

#include "processor/OrrinProcessor.h"
#include "engine/MurloThread.h"
#include "engine/NoiseChoicesUpdater.h"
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

    //==============================================================================
    // Parameters (processor/)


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
        the "Noise" choices follow on the message thread.
    */
    void rescanSampleBanks (bool notify);

    /** Message thread: gives the "Noise" parameter the names of a new bank list. */
    void replaceNoiseChoices (const juce::StringArray& names);

    //==============================================================================
    // Engine fields (engine/)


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
    NoiseChoicesUpdater noiseChoicesUpdater { *this };
    MurloThread rescanThread { *this };   // stopped first thing in the destructor

    //==============================================================================
    // State fields (processor/)


private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
