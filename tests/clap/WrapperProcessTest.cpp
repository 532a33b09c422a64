/*
 * Checks how the CLAP wrapper turns host process, activation, render and state calls into calls on
 * a recording processor, through ClapHostSession. The fixture creates a session on the recorder's
 * factory and keeps the processor it made. start activates at 48 kHz with a given maximum block,
 * starts processing and clears the recorded calls. run then sends one block with optional events
 * and a transport, and keeps the audio and output events for checking. Blocks larger than the
 * prepared size are cut into runs, and event times and play-head positions are shifted to each
 * run's start.
 */
#include <gtest/gtest.h>

#include "tests/clap/RecordingProcessor.h"
#include "tools/testhost/ClapHostSession.h"

using murlo::test::RecorderFactory;
using murlo::test::RecordingProcessor;
using namespace murlo::testhost;

namespace
{
struct WrapperProcess : ::testing::Test
{
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE (session.create (*recorder.factory.getClapFactory(), "", error)) << error;
        processor = RecorderFactory::last;
    }

    // Must come before run. Without activation the wrapper answers process with an error.
    void start (uint32_t maxBlock)
    {
        ASSERT_TRUE (session.activate (48000.0, 1, maxBlock));
        ASSERT_TRUE (session.startProcessing());
        // Drops calls made during activation, so tests count only what their own blocks cause.
        processor->calls.clear();
    }

    clap_process_status run (uint32_t frames, const InputEventList& in = {}, const clap_event_transport_t* transport = nullptr)
    {
        // Resets the output list each time, so events from an earlier block never count toward
        // this one.
        out = {};
        return session.process (frames, in, audio, out, transport);
    }

    RecorderFactory recorder;
    ClapHostSession session;
    RecordingProcessor* processor = nullptr;
    std::vector<std::vector<float>> audio;
    OutputEventList out;
};

// Song positions are converted into CLAP's fixed-point beat and second units. The odd 7/8
// signature proves it is passed through rather than defaulted.
clap_event_transport_t transportAt (double beats, double seconds, double bpm, bool playing)
{
    clap_event_transport_t t {};
    t.header = { sizeof (t), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
            | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (playing ? (uint32_t) CLAP_TRANSPORT_IS_PLAYING : 0u);
    t.song_pos_beats = (clap_beattime) (beats * (double) CLAP_BEATTIME_FACTOR);
    t.song_pos_seconds = (clap_sectime) (seconds * (double) CLAP_SECTIME_FACTOR);
    t.tempo = bpm;
    t.tsig_num = 7;
    t.tsig_denom = 8;
    return t;
}
} // namespace

TEST_F (WrapperProcess, ActivationPreparesWithTheHostsRateAndBlock)
{
    // Pairs what the host asks for with what the processor is expected to be prepared with.
    struct Case { double rate; uint32_t maxFrames; double preparedRate; int preparedBlock; };
    const Case cases[] = {
        { 96000.0, 512, 96000.0, 512 },
        { 0.0, 0, 44100.0, 256 },                       // a host that gives nothing
        { std::nan (""), 64, 44100.0, 64 },
        { 48000.0, 1u << 30, 48000.0, 16384 },          // absurd maxima are capped; blocks get split
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (session.activate (c.rate, 1, c.maxFrames));
        EXPECT_DOUBLE_EQ (processor->preparedRate, c.preparedRate);
        EXPECT_EQ (processor->preparedBlock, c.preparedBlock);
        // Each deactivate must release the processor exactly once, counted from before the call.
        const auto releases = processor->releases;
        session.deactivate();
        EXPECT_EQ (processor->releases, releases + 1);
    }
}

TEST_F (WrapperProcess, ProcessBeforeActivationIsAnError)
{
    // Nothing was activated, so the processor must not have been called at all.
    EXPECT_EQ (run (64), CLAP_PROCESS_ERROR);
    EXPECT_TRUE (processor->calls.empty());
}

TEST_F (WrapperProcess, BlocksLargerThanPreparedAreSplit)
{
    start (256);
    // 1000 frames with a 256 cap give three full runs and a remainder of 1000 - 768 = 232.
    ASSERT_EQ (run (1000), CLAP_PROCESS_CONTINUE);

    std::vector<int> sizes;
    for (auto& call : processor->calls)
        sizes.push_back (call.samples);
    EXPECT_EQ (sizes, (std::vector<int> { 256, 256, 256, 232 }));

    // The recorder is expected to produce silence, so a nonzero sample would mean a part of the
    // buffer was never written.
    for (auto& channel : audio)
        for (auto sample : channel)
            ASSERT_EQ (sample, 0.0f) << "every sample of the host's buffer is written";
}

TEST_F (WrapperProcess, NotesAndMidiArriveAtTheirSampleOnChannelPlusOne)
{
    start (256);
    InputEventList in;
    // Velocity 1.0 becomes MIDI velocity 127, and CLAP channel 0 becomes MIDI channel 1.
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 10, 0, 60, 1.0));
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 20, 3, 64, 0.0));      // softest note-on stays a note-on
    // At 700 frames the runs start at 0, 256 and 512. This event at 300 therefore lands in the
    // second run at offset 44.
    in.add (makeMidi (300, 0xe0, 0x00, 0x50));                  // pitch-bend, second sub-block
    in.add (makeNote (CLAP_EVENT_NOTE_OFF, 600, 0, 60, 0.5));
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 610, 16, 60, 1.0));    // no such channel: dropped
    in.add (makeNote (CLAP_EVENT_NOTE_ON, 611, 0, 128, 1.0));    // no such key: dropped
    // 700 frames with a 256 cap give three runs, of which the last is 188.
    ASSERT_EQ (run (700, in), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (processor->calls.size(), 3u);

    const auto& first = processor->calls[0].midi;
    ASSERT_EQ (first.size(), 2u);
    // The first value of each pair is the sample offset within its run.
    EXPECT_EQ (first[0].first, 10);
    EXPECT_TRUE (first[0].second.isNoteOn());
    EXPECT_EQ (first[0].second.getChannel(), 1);
    EXPECT_EQ (first[0].second.getNoteNumber(), 60);
    EXPECT_EQ (first[0].second.getVelocity(), 127);
    EXPECT_EQ (first[1].first, 20);
    EXPECT_TRUE (first[1].second.isNoteOn());
    EXPECT_EQ (first[1].second.getChannel(), 4);

    const auto& second = processor->calls[1].midi;
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].first, 300 - 256);
    EXPECT_TRUE (second[0].second.isPitchWheel());
    // The pitch-bend data bytes are LSB then MSB, so 0x00 and 0x50 give 0x50 shifted left by 7.
    EXPECT_EQ (second[0].second.getPitchWheelValue(), 0x50 << 7);

    const auto& third = processor->calls[2].midi;
    ASSERT_EQ (third.size(), 1u);
    // The note-off at 600 falls in the third run, which starts at 512, so it lands at offset 88.
    EXPECT_EQ (third[0].first, 600 - 512);
    EXPECT_TRUE (third[0].second.isNoteOff());
    EXPECT_EQ (third[0].second.getNoteNumber(), 60);
}

TEST_F (WrapperProcess, PlayHeadOnlyWithATransport)
{
    start (256);
    // Without a transport event the processor gets no position at all, rather than a zeroed one.
    ASSERT_EQ (run (128), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (processor->calls.size(), 1u);
    EXPECT_FALSE (processor->calls[0].position.has_value());

    processor->calls.clear();
    const auto transport = transportAt (8.0, 4.0, 120.0, true);
    ASSERT_EQ (run (512, {}, &transport), CLAP_PROCESS_CONTINUE);
    // The 512-frame block is split at the 256 cap into two runs, each with its own position.
    ASSERT_EQ (processor->calls.size(), 2u);

    // The second half of a split block starts 256 samples later.
    const double expectedSeconds[] = { 4.0, 4.0 + 256.0 / 48000.0 };
    for (size_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (processor->calls[i].position.has_value());
        const auto& p = *processor->calls[i].position;
        EXPECT_TRUE (p.getIsPlaying());
        EXPECT_DOUBLE_EQ (p.getBpm().orFallback (0.0), 120.0);
        EXPECT_EQ (p.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {}).numerator, 7);
        EXPECT_EQ (p.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {}).denominator, 8);
        EXPECT_NEAR (p.getTimeInSeconds().orFallback (-1.0), expectedSeconds[i], 1e-6);
        EXPECT_EQ (p.getTimeInSamples().orFallback (-1), (int64_t) std::llround (expectedSeconds[i] * 48000.0));
        // At 120 bpm, two beats pass per second. The second run's ppq is 8 + 256/48000 x 2.
        EXPECT_NEAR (p.getPpqPosition().orFallback (-1.0), 8.0 + (expectedSeconds[i] - 4.0) * 2.0, 1e-6);
    }

    processor->calls.clear();
    ASSERT_EQ (run (64), CLAP_PROCESS_CONTINUE);
    EXPECT_FALSE (processor->calls[0].position.has_value()) << "no transport this time, no play head";
}

TEST_F (WrapperProcess, MonoConfigurationReachesTheProcessor)
{
    // The layout is picked before activation, and the port the host sees must report one mono
    // channel.
    ASSERT_TRUE (session.selectOutputChannels (1));
    const auto ports = session.audioPorts (false);
    ASSERT_EQ (ports.size(), 1u);
    EXPECT_EQ (ports[0].channels, 1u);
    EXPECT_EQ (ports[0].type, "mono");

    start (256);
    ASSERT_EQ (run (100), CLAP_PROCESS_CONTINUE);
    // The session gives the host buffer as many channels as the selected layout.
    ASSERT_EQ (audio.size(), 1u);
    EXPECT_EQ (processor->calls.at (0).channels, 1);

    // Already active here, so the same request is refused.
    EXPECT_FALSE (session.selectOutputChannels (2)) << "layouts change only while inactive";
}

TEST_F (WrapperProcess, OutputsTheHostDidNotProvideAreTolerated)
{
    start (256);
    auto* plugin = session.plugin();
    // An all-zero process struct has no output buffers or event lists, but must still run once
    // without failing.
    clap_process_t p {};
    p.frames_count = 64;
    EXPECT_EQ (plugin->process (plugin, &p), CLAP_PROCESS_CONTINUE);
    // A null process pointer is an error and must not reach the processor, which leaves the call
    // count at one.
    EXPECT_EQ (plugin->process (plugin, nullptr), CLAP_PROCESS_ERROR);
    EXPECT_EQ (processor->calls.size(), 1u);
}

TEST_F (WrapperProcess, OfflineRenderModeReachesTheProcessor)
{
    auto* render = static_cast<const clap_plugin_render_t*> (session.extension (CLAP_EXT_RENDER));
    ASSERT_NE (render, nullptr);
    auto* plugin = session.plugin();

    // Realtime is the default, and the wrapper never claims a hard realtime need.
    EXPECT_FALSE (render->has_hard_realtime_requirement (plugin));
    EXPECT_FALSE (processor->isNonRealtime());

    EXPECT_TRUE (render->set (plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (processor->isNonRealtime());

    start (256);
    EXPECT_TRUE (processor->isNonRealtime()) << "the host's mode holds across activation";

    // 7 is not a CLAP render mode here, so it is refused and the offline mode stays.
    EXPECT_FALSE (render->set (plugin, 7)) << "a mode we do not know changes nothing";
    EXPECT_TRUE (processor->isNonRealtime());

    EXPECT_TRUE (render->set (plugin, CLAP_RENDER_REALTIME));
    EXPECT_FALSE (processor->isNonRealtime());
}

//==============================================================================
TEST_F (WrapperProcess, StateTravelsWholeThroughOddChunks)
{
    // An odd size, 10007 bytes, filled with a varying pattern so that lost, repeated or reordered
    // chunks would show.
    juce::MemoryBlock blob (10007);
    for (size_t i = 0; i < blob.getSize(); ++i)
        blob[i] = (char) (i * 31 + 7);
    processor->stateToSave = blob;

    // Chunk sizes of 1, 7 and either side of 4096 test the boundaries. SIZE_MAX sends everything
    // in one piece.
    for (size_t chunk : { (size_t) 1, (size_t) 7, (size_t) 4095, (size_t) 4097, SIZE_MAX })
    {
        SCOPED_TRACE (chunk);
        std::vector<uint8_t> saved;
        ASSERT_TRUE (session.saveState (saved, chunk));
        ASSERT_EQ (saved.size(), blob.getSize());
        EXPECT_EQ (std::memcmp (saved.data(), blob.getData(), saved.size()), 0);

        // Loading reads through the same chunking, and the processor must receive the same bytes
        // it saved.
        ASSERT_TRUE (session.loadState (saved, chunk));
        EXPECT_TRUE (processor->loadedState == blob);
    }
}

TEST_F (WrapperProcess, AFailingStreamLeavesTheStateAlone)
{
    std::vector<uint8_t> data (9000, 42);
    const auto loads = processor->stateLoads;
    // Both loads pass a third argument and are expected to fail. The processor's load count must
    // not move, so a broken stream never applies a half-read state.
    EXPECT_FALSE (session.loadState (data, 4096, 5000));
    EXPECT_FALSE (session.loadState (data, 4096, 0));
    EXPECT_EQ (processor->stateLoads, loads);
}

TEST_F (WrapperProcess, LoadingStateIsNotEchoedButRescanned)
{
    std::vector<uint8_t> data (100, 1);
    ASSERT_TRUE (session.loadState (data));
    // A load must not queue parameter events back to the host. Instead the host is asked to rescan
    // values.
    EXPECT_TRUE (session.flush ({}).empty());
    ASSERT_FALSE (session.paramRescans.empty());
    EXPECT_NE (session.paramRescans.back() & CLAP_PARAM_RESCAN_VALUES, 0u);
}

TEST_F (WrapperProcess, SavingFailsWhenTheHostStopsTakingBytes)
{
    processor->stateToSave = juce::MemoryBlock (100);
    auto* state = static_cast<const clap_plugin_state_t*> (session.extension (CLAP_EXT_STATE));
    ASSERT_NE (state, nullptr);

    // A stream that writes 0 bytes or returns -1 would loop forever or corrupt the save if taken
    // as progress, so both must make save fail.
    for (int64_t answer : { (int64_t) 0, (int64_t) -1 })
    {
        clap_ostream_t stream {};
        stream.ctx = &answer;
        // A capture-less lambda converts to the C function pointer. The answer comes in through
        // ctx.
        stream.write = [] (const clap_ostream_t* s, const void*, uint64_t) { return *static_cast<int64_t*> (s->ctx); };
        EXPECT_FALSE (state->save (session.plugin(), &stream)) << answer;
    }
    // Null streams are refused for both directions.
    EXPECT_FALSE (state->save (session.plugin(), nullptr));
    EXPECT_FALSE (state->load (session.plugin(), nullptr));
}
