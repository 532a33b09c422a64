/*
 * Checks that murlo::KeyboardState tracks held notes separately for each MIDI channel. Every
 * message reaches it through the send helper, which wraps the message in a one-event MidiBuffer.
 * The tests cover per-channel tracking, release by a velocity-zero note-on, all-notes-off and
 * reset. They also check that non-note, sysex, null and truncated input leave no note held.
 */
#include <gtest/gtest.h>

#include "engine/KeyboardState.h"

namespace
{
// Wraps one message at sample offset 0, so each step reaches the state through
// processNextMidiBuffer, as a host block would.
void send (murlo::KeyboardState& state, const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (message, 0);
    state.processNextMidiBuffer (buffer);
}
} // namespace

TEST (KeyboardState, TracksNotesPerChannel)
{
    murlo::KeyboardState state;
    send (state, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    send (state, juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100));

    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_FALSE (state.isNoteOn (2, 60));
    EXPECT_TRUE (state.isNoteOn (2, 64));
    EXPECT_TRUE (state.isAnyNoteOn (1));
    EXPECT_FALSE (state.isAnyNoteOn (3));

    send (state, juce::MidiMessage::noteOff (1, 60));
    EXPECT_FALSE (state.isAnyNoteOn (1));
    EXPECT_TRUE (state.isAnyNoteOn (2));
}

TEST (KeyboardState, VelocityZeroAndAllNotesOffRelease)
{
    murlo::KeyboardState state;
    send (state, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    // A note-on with velocity 0 is expected to act as a note-off.
    send (state, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0));
    EXPECT_FALSE (state.isNoteOn (1, 60));

    send (state, juce::MidiMessage::noteOn (1, 10, (juce::uint8) 1));
    send (state, juce::MidiMessage::noteOn (1, 127, (juce::uint8) 1));
    send (state, juce::MidiMessage::noteOn (5, 20, (juce::uint8) 1));
    // All-notes-off on channel 1 must clear notes 10 and 127 there but leave channel 5's note 20
    // held.
    send (state, juce::MidiMessage::allNotesOff (1));
    EXPECT_FALSE (state.isAnyNoteOn (1));
    EXPECT_TRUE (state.isNoteOn (5, 20));

    state.reset();
    EXPECT_FALSE (state.isAnyNoteOn (5));
}

TEST (KeyboardState, IgnoresOtherAndShortMessages)
{
    murlo::KeyboardState state;
    send (state, juce::MidiMessage::pitchWheel (1, 100));
    send (state, juce::MidiMessage::controllerEvent (1, 7, 100));
    const juce::uint8 sysex[] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a };
    send (state, juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)));
    // A null pointer with a nonzero length, and a two-byte note-on with no velocity byte, must
    // both be ignored.
    state.processEvent (nullptr, 3);
    const juce::uint8 truncated[] = { 0x90, 60 };
    state.processEvent (truncated, 2);

    EXPECT_FALSE (state.isAnyNoteOn (1));
    // Channels 0 and 17 lie outside 1..16, and queries there are expected to answer false.
    EXPECT_FALSE (state.isNoteOn (0, 60));
    EXPECT_FALSE (state.isNoteOn (17, 60));
}
