#pragma once

#include "processor/DeferredSnapshotRecall.h"
#include "processor/MurloParameters.h"
#include "processor/MurloSampleRefusalNotices.h"
#include "processor/OrrinProcessor.h"
#include "engine/MurloThread.h"
#include "engine/PublishedBankList.h"

#include "engine/KeyboardState.h"
#include "engine/ModulatedDelay.h"
#include "engine/MultiModeFilter.h"
#include "engine/Lfo.h"
#include "engine/WavetableLfo.h"
#include "engine/SimpleCrusher.h"
#include "engine/LayerSumPlan.h"
#include "engine/PlaybackLayers.h"
#include "engine/SelectorLaw.h"
#include "engine/RampChunk.h"

#include "toolkit/OrrinLookAndFeel.h"
#include "toolkit/PluginNotifications.h"
#include "toolkit/SharedData.h"

#include <array>
#include <cstring>

namespace orrin { class OrrinParameterFloat; }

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

    /** Gives the engine members the settings they start with (constructor). */
    void initialiseEngine();

    /** Sizes the render buffers for blocks of up to @p maximumBlockSize samples. */
    void allocateBuffers (int maximumBlockSize);

    /** Carries the parameter values into the engine; runs once per block at most. */
    void updateEngineFromParameters();

    /** Renders channels 0 and 1 of @p buffer, at most blockSize samples. */
    void renderStereo (juce::AudioBuffer<float>& buffer, int numSamples);

    /** The selector law: crossfades the enabled layers' gains for a position 0..1. */
    void updateLayerGains (double position);

    /** The selector law with the layer switches already read (once per block while "Trip"
        moves the selector every sample). */
    void updateLayerGains (double position, const std::array<bool, murlo::numLayers>& layerSwitchedOn);

    /** The filter stage, in place; follows "Trip" when it modulates cutoff or resonance. */
    void processFilter (float* left, float* right, int numSamples);

    /** The crusher stage, in place, mixed with the dry signal by "Crusher Mix". */
    void processCrusher (float* left, float* right, int numSamples);

    /** Fills parameterRamps and parameterValues from the parameter table. */
    void bindParameterTables();

    /** A parameter's stored plain value (a choice's index, a switch's normalised value). */
    float parameterValue (int index) const noexcept
    {
        const auto* word = parameterValues[(size_t) index];
        return word != nullptr ? word->load (std::memory_order_relaxed) : 0.0f;
    }

    /** A parameter's normalised value 0..1. */
    float parameterNormalised (int index) const noexcept;

    /** parameterNormalised() for the audio thread's per-block reads (audio thread only):
        a float parameter's conversion from its plain value costs more than a hundred
        instructions, so its result is kept while the plain value keeps its bits. */
    float blockNormalised (int index) noexcept
    {
        // Nearly every block finds the plain value as it was: that answer is kept inline.
        if (const auto* parameter = floatParameters[(size_t) index])
        {
            const float plain = parameter->value.load();
            const auto& kept = normalisedOfPlain[(size_t) index];

            if (kept.valid && std::memcmp (&plain, &kept.plain, sizeof (float)) == 0)
                return kept.normalised;
        }

        return blockNormalisedAnew (index);
    }

    /** blockNormalised() working the conversion out (and keeping it). */
    float blockNormalisedAnew (int index) noexcept;

    /** True when the switch or choice at @p index is at least half way on. */
    bool parameterIsOn (int index) const noexcept { return parameterValue (index) >= 0.5f; }

    //==============================================================================
    // Editor (editor/)
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // Saved state, presets, clipboard, snapshots (processor/)
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation with its answer: false (and nothing changed) for a blob that is
        not the framework's layout, does not parse, is cut short or holds another product's
        element. An accepted blob cancels a snapshot recall still waiting to be delivered. */
    bool loadStateBlob (const void* data, int sizeInBytes) override;

    /** The state element of the current parameters, "CrossFadeMs" and "Version". */
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** Mutes the output, applies a state element (null or foreign elements change no
        parameter) one host gesture per parameter, and fades the output back in. In preset
        mode "Bypass" and the locked parameters are left alone. True when the element was
        this product's and so was applied. */
    bool applyStateXml (const juce::XmlElement* xml, bool isPreset);

    /** Applies a preset file that carries the preset marker near its start. */
    void loadPresetFile (const juce::String& path);

    /** Applies "Init.kxp" from the presets folder and makes its values the defaults, or puts
        every parameter to its built-in default when there is none. */
    void loadInitPreset();

    void copyStateToClipboard();
    void pasteStateFromClipboard();

    /** Applies a text as pasteStateFromClipboard does with the clipboard's text. */
    void pasteStateFromText (const juce::String& clipboardText);

    /** True when a text (the clipboard's) holds a state element of this product, i.e. a paste
        of it would change the parameters; anything else only dips the output. */
    bool isStateText (const juce::String& clipboardText) const;

    void storeSnapshot (int slot);

    /** Applies snapshot slot 0..9; off the message thread the recall is deferred to it. */
    void recallSnapshot (int slot);

    /** Applies snapshot slot 0..9 at once; false for an empty slot, which changes nothing. */
    bool applySnapshotSlot (int slot);

    /** The user has just replaced the sound (session load, preset, paste, menu recall,
        randomizer): a recall that automation asked for before must not land on top of it. */
    void dropWaitingSnapshotRecall();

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
    /** Copies every stored setting into the fields below (construction and each bank rescan). */
    void loadSettings();

    /** The reading part of loadSettings, under settingsFileLock; hands back the brightness
        and contrast it stored, for the render that follows outside the lock. */
    void loadSettingsIntoFields (float& storedBrightness, float& storedContrast);

    /** Hands the stored brightness and contrast to the shared image store, which re-renders
        on the calling thread when its pictures are loaded, without a completion callback.
        Takes the pair as read from the file: the fields may be changed meanwhile by the
        message thread, and the render must apply one pair, not a mix of two. */
    void renderImagesForStoredAppearance (float storedBrightness, float storedContrast);

    /** Held while the settings files are read into the fields (loadSettings, and the banks
        folder taken just before it) and while the editor writes the fields back (reload, set
        every key, save). The store holds one copy of each file: a reload by the rescan thread
        in the middle of the editor's save would drop the keys set so far. Taken by the
        rescan and message threads only, never the audio thread. Recursive, so the bank code
        can hold it across taking the folder and loadSettings. */
    juce::CriticalSection settingsFileLock;

    // The audio thread reads these every block while a bank rescan reloads them on its own
    // thread: atomics, so a rescan never tears a value the block path is using.
    std::atomic<bool> midiToPitch { true };
    std::atomic<bool> midiToCutoff { false };
    std::atomic<bool> midiToSelector { false };
    std::atomic<double> pitchBendAmount { 2.0 };   // pitch-wheel range
    std::atomic<bool> restartSampleOnTrigger { false };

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

    /** The banks folder from the settings, then loadSettings: the first steps of a scan or
        database load. */
    juce::File banksFolderWithFreshSettings();

    //==============================================================================
    // Engine fields (engine/)
    // The DSP blocks' own ramps and the drift ramps are set and advanced by the audio thread
    // alone (prepareToPlay runs while no block does), so they are plain ramps; layerGains
    // and the filter stages' ramps stay shared because the editor reads their targets.
    murlo::KeyboardState keyboardState;
    orrin::ModulatedDelay modulatedDelay;
    juce::Random driftRandom;
    orrin::WavetableLfo driftLfoLeft, driftLfoRight;
    orrin::PlainLinearRamp driftGainLeft { 44100.0, 0.01f, 1.0f, 441 };
    orrin::PlainLinearRamp driftGainRight { 44100.0, 0.01f, 1.0f, 441 };
    orrin::PlainLinearRamp driftAmount { 44100.0, 0.01f, 1.0f, 441 };
    std::atomic<int> enabledLayerCount { 8 };     // read by the editor's layer lights
    std::array<bool, murlo::numLayers> soloSavedEnables {};
    orrin::PlaybackLayers layers;
    std::array<orrin::LinearRamp, murlo::numLayers> layerGains;
    orrin::SimpleCrusher crusher;
    std::array<orrin::MultiModeFilter, 2> filterStages;
    bool fourPole = false;
    // The second filter stage's controls are a copy of the first's, taken at the end of the
    // last block, and nothing has moved either since (processFilter, the engine update and
    // prepare clear it): the next block may share the first stage's coefficients unasked.
    bool filterStagesInStep = false;
    orrin::Lfo tripLfo;
    orrin::WavetableLfo fuzzLfo, fuzzRateLfo;
    juce::AudioBuffer<float> modulationBuffer;
    juce::ADSR envelope;
    std::atomic<int> gateState { -1 };            // -1 not yet evaluated, 0 closed, 1 open
    bool triggerOn = true, noteHeld = false, hostPlaying = false;
    bool notesDown = false;                       // what keyboardState said of channel 1 last
    std::atomic<float> selectorDisplay { 0.12345679f };
    std::array<int, murlo::numLayers> enabledLayers { 0, 1, 2, 3, 4, 5, 6, 7 };
    double pitchBend = 0.0, lastNote = 0.0;
    std::array<int, murlo::numLayers> selectorKeys { 0, 2, 4, 5, 7, 9, 11, 12 };
    int silentSamples = 0;                        // samples the whole chain has been silent for
    // A block of one chunk has its drift gains (left and right interleaved) worked out
    // beside the selector's sweep, whose loop they share; the drift then applies them.
    alignas (16) float driftGainsAhead[2 * murlo::renderChunkSize] {};
    int driftGainsAheadCount = 0;
    bool driftBesideSweep = true;                 // a test turns it off to hear it changes nothing
    bool driftGainsIntoDelay = true;              // the delay applies a one-chunk block's drift gains as it
                                                  // writes its ring; a test turns it off, as above
    murlo::LayerSumPlan layerSumPlan;             // audio thread; see LayerSumPlan

    /** "PitchUnit" setting: 0 factor, else semitones. It lives in the parameters' text
        context, so the pitch texts read it at every call from any thread. */
    std::atomic<int>& pitchUnit = parameterTexts->pitchUnit;
    /** The ramps of the float and switch parameters by table index (null for choices),
        so the per-sample path reaches them without a cast or a lookup.
    */
    std::array<orrin::LinearRamp*, ParameterIndex::count> parameterRamps {};

    /** The value words of all parameters by table index, for the per-block reads. */
    std::array<const std::atomic<float>*, ParameterIndex::count> parameterValues {};

    /** The float parameters by table index (null for the others), and blockNormalised()'s
        last plain value and its normalised value for each. */
    std::array<const orrin::OrrinParameterFloat*, ParameterIndex::count> floatParameters {};
    struct NormalisedOfPlain { bool valid; float plain; float normalised; };
    std::array<NormalisedOfPlain, ParameterIndex::count> normalisedOfPlain {};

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
    int crossFadeMs = 5000;               // loop crossfade time of the layers

    /** Re-times every layer's loop crossfade to crossFadeMs after a state changed it. */
    void applyCrossFadeTimeToLayers();

    /** Makes every parameter's current value its default (all but "Snapshot"). */
    void adoptCurrentValuesAsDefaults();

    /** The normalised value a state element gives one parameter (the fallbacks included). */
    double stateValueFor (const juce::AudioProcessorParameter& parameter, const juce::String& name,
                          const juce::XmlElement& xml, bool isPreset) const;

    /** Serialises the state operations against each other. Never taken on the audio thread,
        which keeps rendering while a state is applied (outputFade hides the steps). */
    juce::CriticalSection stateLock;
    orrin::DeferredSnapshotRecall deferredSnapshotRecall { stateLock, [this] (int slot) { applySnapshotSlot (slot); } };

    //==============================================================================
    // Interface fields (toolkit/). Declared last so that they go first when the processor
    // is destroyed: the image store reference, then the look-and-feel (the host deletes the
    // editor, its only user, before the processor), then the notification store.

    /** The short product code the notification store is given. */
    static juce::String notificationCode();

    double loadingCreep = 0.0;            // creep of the editor's loading bar, kept across openings
    orrin::PluginNotifications notifications { notificationCode() };
    std::unique_ptr<orrin::OrrinLookAndFeel> lookAndFeel;   // made once the settings are loaded
    std::shared_ptr<SharedData> sharedData = SharedData::getInstance();
    // End of the interface fields.

    /** Turns the layers' refusals of too-long sample files into entries of `notifications`.
        Declared after both, so it stops watching before either goes. */
    MurloSampleRefusalNotices sampleRefusalNotices { layers, notifications };


private:
    //==============================================================================
    // Block steps (engine/)
    void applyMidiMappings (const juce::MidiBuffer& midi);
    bool readHostPosition();
    void updateGate (bool hasPlayHead);
    void syncTripToHost();

    // What syncTripToHost() last set the "Trip" LFO's frequency from; invalid after an
    // engine update, which may have set the free-running rate instead.
    struct TripSyncInputs
    {
        bool valid = false;
        double bpm = 0.0;
        int numerator = 0, denominator = 0;
        float speed = 0.0f;

        bool operator== (const TripSyncInputs& other) const noexcept
        {
            return valid && other.valid && bpm == other.bpm && numerator == other.numerator
                && denominator == other.denominator && speed == other.speed;
        }
    };

    TripSyncInputs lastTripSyncInputs;

    void renderOutput (juce::AudioBuffer<float>& buffer, int numSamples);

    /** Whether renderOutput takes the usual stereo path, which writes every sample of both
        channels (and the buffer has no others). */
    bool rendersInOnePiece (const juce::AudioBuffer<float>& buffer, int numSamples) const noexcept
    {
        return getTotalNumOutputChannels() == 2 && buffer.getNumChannels() == 2 && numSamples <= blockSize
            && numSamples == buffer.getNumSamples();
    }

    /** Writes every sample of left and right (the sum is stored, not added). Returns false
        when it knows every sample it wrote is +0 (no layer was heard). */
    bool sumLayers (float* left, float* right, float* modulation, int numSamples);
    bool planSettledLayers() noexcept;
    bool sumSettledLayers (float* left, float* right, int numSamples);
    void readSweepBits() noexcept;
    void applyDriftDelayAndLevel (float* left, float* right, int numSamples);
    void applyDrift (float* left, float* right, int numSamples);
    void applyDelayAndLevel (float* left, float* right, int numSamples);
    template <typename Beside>
    bool followDriftGains (float* interleaved, int numSamples, Beside&& beside);   // engine/DriftGains.h
    void applyOutputStage (float* left, float* right, int numSamples);
    static bool sumIsSilent (const float* left, const float* right, int numSamples) noexcept;
    bool stagesAreSilent() const noexcept;
    bool crusherStageIsIdle() const noexcept;
    void renderSilence (juce::AudioBuffer<float>& buffer, int numSamples);
    std::array<bool, murlo::numLayers> readLayerSwitches() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloProcessor)
};
