/*
 * Plays the instrument through a CLAP host session and checks what comes out. HostRig writes one
 * sine file per layer into the banks folder that a probe MurloProcessor reports, then creates,
 * activates and starts the session. From then on every call renders whole 256-frame blocks, with
 * the events in the first block and, if asked, a transport. The destructor undoes those steps in
 * reverse order. Each test waits for sound, sets parameters by name with param-value events, and
 * then asserts exact silence, a level or a measured pitch.
 */
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "clap/MurloPlugInFile.h"

#include <thread>

// The instrument as a DAW plays it: the plug-in file loaded by our test host, a bank of
// sines in the banks folder, notes, parameters and the transport sent as CLAP events.

using namespace murlo::testhost;
using murlo::test::murloModule;

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t block = 256;

// Fills both timelines in CLAP fixed point. At the fixed tempo of 120 there are two beats per
// second, so 0.5 s becomes beat 1.0. The playing flag is added only when asked for.
clap_event_transport_t transportAt (bool playing, double seconds)
{
    clap_event_transport_t t {};
    t.header = { sizeof (t), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
            | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (playing ? CLAP_TRANSPORT_IS_PLAYING : 0);
    t.tempo = 120.0;
    t.song_pos_seconds = (clap_sectime) std::llround (seconds * (double) CLAP_SECTIME_FACTOR);
    t.song_pos_beats = (clap_beattime) std::llround (seconds * 2.0 * (double) CLAP_BEATTIME_FACTOR);
    t.tsig_num = 4;
    t.tsig_denom = 4;
    return t;
}

/** One plug-in instance in the test host, playing a bank of sines (one per layer). */
class HostRig
{
public:
    explicit HostRig (std::vector<double> layerHz, uint32_t outputs = 2)
    {
        // One tone given: every layer plays it, and the selector picks the first layer
        // alone (two copies at random start phases could cancel each other).
        const auto singleTone = layerHz.size() == 1;
        if (singleTone)
            layerHz.assign (8, layerHz.front());

        {
            MurloProcessor probe;   // same environment as the plug-in: same banks folder
            const auto bank = probe.settings.getSamplesFolder().getChildFile ("Sines");
            bank.createDirectory();
            for (size_t k = 0; k < layerHz.size(); ++k)
                murlo::test::writeSine (bank.getChildFile ("layer" + juce::String ((int) k + 1) + ".wav"), layerHz[k]);
        }

        std::string error;
        EXPECT_TRUE (session.create (*murloModule().factory(), "com.Korvex.Murlo", error)) << error;
        if (outputs == 1)
        {
            EXPECT_TRUE (session.selectOutputChannels (1));
        }
        // The session is activated for 1 to 256 frames per call at 48 kHz.
        EXPECT_TRUE (session.activate (rate, 1, block));
        EXPECT_TRUE (session.startProcessing());

        if (singleTone)
            set ("Selector", 0.0);
    }

    // Processing is stopped before deactivation, and the instance is deactivated before it is
    // destroyed.
    ~HostRig()
    {
        session.stopProcessing();
        session.deactivate();
        session.destroy();
    }

    // A missing name fails the expectation and yields id 0, so the test goes on and sends its
    // event to id 0.
    clap_id id (const std::string& name) const
    {
        const auto info = session.findParam (name);
        EXPECT_TRUE (info.has_value()) << name;
        return info ? info->id : 0;
    }

    /** Renders whole blocks for about @p seconds; events go into the first block. */
    std::vector<std::vector<float>> run (double seconds, InputEventList first = {}, std::optional<bool> playing = {})
    {
        // Before the first block nothing is known, so two channels are assumed. After each block
        // the vector is resized to the count the plug-in actually returned.
        std::vector<std::vector<float>> all (channelsSeen ? channelsSeen : 2);
        // Whole blocks are rounded up, so the length runs past the request. For example, 0.01 s is
        // 480 frames, which is 1.875 blocks and so 2 blocks (512 frames).
        const auto blocks = (int) std::ceil (seconds * rate / block);

        for (int b = 0; b < blocks; ++b)
        {
            // Only the first block carries the given events; every later block is sent empty.
            InputEventList in = b == 0 ? first : InputEventList {};
            in.sortByTime();
            OutputEventList out;
            std::vector<std::vector<float>> audio;
            // The transport position comes from the frames rendered so far. With no playing value,
            // no transport is sent; with false, a stopped transport is sent.
            const auto transport = transportAt (playing.value_or (false), elapsed / rate);
            session.process (block, in, audio, out, playing ? &transport : nullptr);
            elapsed += block;

            channelsSeen = audio.size();
            all.resize (audio.size());
            for (size_t c = 0; c < audio.size(); ++c)
                all[c].insert (all[c].end(), audio[c].begin(), audio[c].end());
        }

        return all;
    }

    /** One process call of no frames carrying these events, as hosts send while nothing plays. */
    void emptyBlock (InputEventList events)
    {
        events.sortByTime();
        OutputEventList out;
        std::vector<std::vector<float>> audio;
        EXPECT_EQ (session.process (0, events, audio, out), CLAP_PROCESS_CONTINUE);
    }

    /** Plays until the layers have loaded and sound comes out (bounded). */
    bool waitForSound()
    {
        // Up to 400 tries of 4 blocks each, with a 5 ms sleep between them. Only channel 0 is
        // checked against the 0.001 threshold.
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            const auto out = run (0.02);
            if (peak (out[0]) > 0.001)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return false;
    }

    // The event rides in the first of two blocks, so the new value has been processed before this
    // returns.
    void set (const std::string& name, double value)
    {
        InputEventList in;
        in.add (makeParamValue (0, id (name), value));
        run (0.01, in);
    }

    static double peak (const std::vector<float>& samples)
    {
        double m = 0.0;
        for (auto s : samples)
            m = std::max (m, (double) std::abs (s));
        return m;
    }

    // Being declared first, home is constructed before the session and destroyed after it.
    murlo::test::ScratchHome home;   // first: the plug-in reads its folders from here
    ClapHostSession session;
    int64_t elapsed = 0;
    size_t channelsSeen = 0;
};
} // namespace

// With Release at 0, the 0.05 s after Trigger goes off lets the gate close. The 0.2 s after that
// must be exactly zero on every channel.
TEST (EngineThroughHost, TriggerOnPlaysAndTriggerOffFallsSilent)
{
    HostRig rig ({ 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0, 1800.0 });
    ASSERT_TRUE (rig.waitForSound());

    const auto playing = rig.run (0.2);
    for (const auto& channel : playing)
    {
        EXPECT_GT (murlo::test::rms (channel.data(), (int) channel.size()), 0.01);
        for (auto s : channel)
            ASSERT_TRUE (std::isfinite (s));
    }

    rig.set ("Release", 0.0);
    rig.set ("Trigger", 0.0);
    rig.run (0.05);
    for (const auto& channel : rig.run (0.2))
        EXPECT_EQ (HostRig::peak (channel), 0.0);
}

// Only a note on MIDI channel 1 opens the gate, and a note-off on that channel closes it again.
TEST (EngineThroughHost, NotesOnMidiChannelOneOpenTheGate)
{
    HostRig rig ({ 400.0 });
    ASSERT_TRUE (rig.waitForSound());
    rig.set ("Release", 0.0);
    rig.set ("Trigger", 0.0);
    rig.run (0.05);

    InputEventList second;
    second.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 1, 60, 0.8));   // MIDI channel 2
    EXPECT_EQ (HostRig::peak (rig.run (0.2, second)[0]), 0.0);

    InputEventList first;
    first.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 60, 0.8));    // MIDI channel 1
    rig.run (0.2, first);
    EXPECT_GT (HostRig::peak (rig.run (0.1)[0]), 0.01);

    InputEventList release;
    release.add (makeNote (CLAP_EVENT_NOTE_OFF, 0, 0, 60, 0.0));
    rig.run (0.05, release);
    EXPECT_EQ (HostRig::peak (rig.run (0.1)[0]), 0.0);
}

// With Sync on, the gate follows the host transport: silent while stopped, sounding while playing,
// and silent once stopped again.
TEST (EngineThroughHost, HostSyncFollowsTheTransport)
{
    HostRig rig ({ 400.0 });
    ASSERT_TRUE (rig.waitForSound());
    rig.set ("Release", 0.0);
    rig.set ("Sync", 1.0);

    rig.run (0.05, {}, false);
    EXPECT_EQ (HostRig::peak (rig.run (0.2, {}, false)[0]), 0.0);

    rig.run (0.2, {}, true);
    EXPECT_GT (HostRig::peak (rig.run (0.2, {}, true)[0]), 0.01);

    rig.run (0.05, {}, false);
    EXPECT_EQ (HostRig::peak (rig.run (0.1, {}, false)[0]), 0.0);
}

// With no note sent yet, the single 400 Hz layer plays at its recorded pitch. Note 72 must then
// double the measured frequency.
TEST (EngineThroughHost, NoteAnOctaveUpDoublesThePitch)
{
    HostRig rig ({ 400.0 });
    ASSERT_TRUE (rig.waitForSound());
    rig.run (0.2);
    const auto before = rig.run (0.5)[0];

    InputEventList note;
    note.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 72, 0.8));
    rig.run (0.2, note);
    const auto after = rig.run (0.5)[0];

    const auto f0 = murlo::test::measuredFrequency (before.data(), (int) before.size(), rate);
    const auto f1 = murlo::test::measuredFrequency (after.data(), (int) after.size(), rate);
    EXPECT_NEAR (f0, 400.0, 2.0);
    EXPECT_NEAR (f1 / f0, 2.0, 0.01);
}

// A mono output layout must give exactly one channel, and that channel must carry sound.
TEST (EngineThroughHost, MonoOutputPlays)
{
    HostRig rig ({ 400.0 }, 1);
    ASSERT_TRUE (rig.waitForSound());
    const auto out = rig.run (0.2);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_GT (murlo::test::rms (out[0].data(), (int) out[0].size()), 0.01);
}

// The note-off reaches the plug-in in a process call of zero frames and must still close the gate.
TEST (EngineThroughHost, NoteOffInAnEmptyBlockClosesTheGate)
{
    HostRig rig ({ 400.0 });
    ASSERT_TRUE (rig.waitForSound());
    rig.set ("Release", 0.0);
    rig.set ("Trigger", 0.0);
    rig.run (0.05);

    InputEventList noteOn;
    noteOn.add (makeNote (CLAP_EVENT_NOTE_ON, 0, 0, 60, 0.8));
    rig.run (0.2, noteOn);
    ASSERT_GT (HostRig::peak (rig.run (0.1)[0]), 0.01);

    InputEventList noteOff;
    noteOff.add (makeNote (CLAP_EVENT_NOTE_OFF, 0, 0, 60, 0.0));
    // The hosts' idle case: events arrive while no audio frames are requested.
    rig.emptyBlock (noteOff);

    rig.run (0.05);
    EXPECT_EQ (HostRig::peak (rig.run (0.1)[0]), 0.0) << "the released envelope decayed to silence";
}

TEST (EngineThroughHost, MidiNoteInAnEmptyBlockOpensTheGateAndMapsThePitch)
{
    HostRig rig ({ 400.0 });
    ASSERT_TRUE (rig.waitForSound());
    rig.set ("Release", 0.0);
    rig.set ("Trigger", 0.0);
    rig.run (0.05);
    ASSERT_EQ (HostRig::peak (rig.run (0.1)[0]), 0.0);

    // An octave above the note the bank was recorded for: the pitch mapping doubles it.
    InputEventList noteOn;
    // 0x90 is a note-on on MIDI channel 1; this one is note 72 at velocity 100, sent as raw MIDI
    // instead of a CLAP note event.
    noteOn.add (makeMidi (0, 0x90, 72, 100));
    rig.emptyBlock (noteOn);

    rig.run (0.2);
    const auto out = rig.run (0.5)[0];
    ASSERT_GT (HostRig::peak (out), 0.01);
    // Doubling the bank's 400 Hz gives 800 Hz. The 4 Hz tolerance allows for zero-crossing
    // measurement over 0.5 s.
    EXPECT_NEAR (murlo::test::measuredFrequency (out.data(), (int) out.size(), rate), 800.0, 4.0);
}
