/*
 * A small JUCE instrument for wrapper tests, with mono or stereo output, no input and four
 * parameters. Each processBlock call appends a Call to calls, holding the block and channel
 * counts, the gain and mode values, the incoming MIDI and the playhead position, and then outputs
 * silence. Tests can queue actions to run at the end of the next block. Lifecycle calls are
 * counted, and state is whatever stateToSave holds. RecorderFactory wraps the recorder in the CLAP
 * factory and keeps a pointer to the newest one in last.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "clap/wrapper/ClapPluginFactory.h"

#include <optional>
#include <vector>

namespace murlo::test
{

/** A small instrument for wrapper tests: a float, a choice, a switch and one parameter hosts may
    not automate; it records every processBlock call it gets. */
class RecordingProcessor final : public juce::AudioProcessor
{
public:
    // A snapshot of one processBlock call, taken before the buffer is cleared.
    struct Call
    {
        int samples = 0;
        int channels = 0;
        float gain = 0.0f;
        int mode = 0;
        std::vector<std::pair<int, juce::MidiMessage>> midi;   // sample offset, message
        // Stays empty when the block has no playhead or the playhead reports no position.
        std::optional<juce::AudioPlayHead::PositionInfo> position;
    };

    RecordingProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // addParameter takes ownership, so these raw pointers stay valid as long as the processor
        // lives.
        addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID { "Gain", 1 }, "Gain",
                                                            juce::NormalisableRange<float> (-60.0f, 12.0f), 0.0f));
        addParameter (mode = new juce::AudioParameterChoice (juce::ParameterID { "Mode", 1 }, "Mode",
                                                             juce::StringArray { "Soft", "Warm", "Hard", "Broken" }, 1));
        addParameter (enabled = new juce::AudioParameterBool (juce::ParameterID { "Enabled", 1 }, "Enabled", true));
        // Marked non-automatable, unlike the other three parameters.
        addParameter (fixed = new juce::AudioParameterFloat (juce::ParameterID { "Fixed", 1 }, "Fixed",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f,
                                                             juce::AudioParameterFloatAttributes().withAutomatable (false)));
    }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        const auto out = layout.getMainOutputChannels();
        // Accepts only layouts with no input and one or two output channels.
        return layout.getMainInputChannels() == 0 && (out == 1 || out == 2);
    }

    // Reserving 4096 entries keeps the first 4096 blocks from reallocating calls inside
    // processBlock.
    void prepareToPlay (double rate, int block) override { preparedRate = rate; preparedBlock = block; calls.reserve (4096); }
    void releaseResources() override { ++releases; }
    void reset() override { ++resets; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiIn) override
    {
        Call call;
        call.samples = buffer.getNumSamples();
        call.channels = buffer.getNumChannels();
        call.gain = gain->get();
        call.mode = mode->getIndex();
        // The MIDI is copied before the buffer is cleared; the copy goes into the Call, not into
        // the audio.
        for (const auto m : midiIn)
            call.midi.emplace_back (m.samplePosition, m.getMessage());
        if (auto* head = getPlayHead())
            if (auto position = head->getPosition())
                call.position = *position;
        calls.push_back (std::move (call));

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, buffer.getNumSamples());

        // Queued actions run on whatever thread calls processBlock, after the call is recorded.
        // Clearing the list makes each action run once.
        for (auto& action : duringProcess)
            action();
        duringProcess.clear();
    }

    // Hands back exactly the bytes a test stored in stateToSave.
    void getStateInformation (juce::MemoryBlock& destination) override { destination = stateToSave; }
    void setStateInformation (const void* data, int size) override
    {
        // The bytes are kept as given and never parsed, so parameter values are not changed by the
        // state itself.
        loadedState = juce::MemoryBlock (data, (size_t) size);
        ++stateLoads;
        for (auto* p : getParameters())   // like the product: applied as gestures
        {
            p->beginChangeGesture();
            // Each parameter's unchanged value is reported to the host inside a begin/end gesture
            // pair.
            p->setValueNotifyingHost (p->getValue());
            p->endChangeGesture();
        }
    }

    const juce::String getName() const override { return "Recorder"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterChoice* mode = nullptr;
    juce::AudioParameterBool* enabled = nullptr;
    juce::AudioParameterFloat* fixed = nullptr;

    std::vector<Call> calls;
    std::vector<std::function<void()>> duringProcess;
    double preparedRate = 0.0;
    int preparedBlock = 0;
    int releases = 0, resets = 0, stateLoads = 0;
    juce::MemoryBlock stateToSave, loadedState;
};

/** A factory for the recorder, with a descriptor of its own; `last` points at the newest one. */
struct RecorderFactory
{
    // Shared by every factory instance and overwritten by each creation, so it points only at the
    // most recent recorder.
    static inline RecordingProcessor* last = nullptr;

    const char* features[2] = { "instrument", nullptr };
    clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, "test.recorder", "Recorder", "Tests", "", "", "", "0.1", "", features };
    // Each call builds a new recorder and records it in last before the factory takes it.
    clap::ClapPluginFactory factory { descriptor, []
    {
        auto processor = std::make_unique<RecordingProcessor>();
        last = processor.get();
        return std::unique_ptr<juce::AudioProcessor> (std::move (processor));
    } };
};

} // namespace murlo::test
