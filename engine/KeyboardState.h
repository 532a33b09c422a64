#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace murlo
{

/** Which notes are down, per MIDI channel, kept by the audio thread.

    Follows the framework keyboard state's rules (note-on with velocity opens, note-off or
    note-on at velocity 0 closes, all-notes-off closes the channel) but reads the raw event
    bytes and takes no lock, so it is safe to run inside every block: the framework's own
    class locks a mutex and may build heap-backed messages for long system-exclusive events.
*/
class KeyboardState
{
public:
    void reset() noexcept { noteStates.fill (0); }

    void processNextMidiBuffer (const juce::MidiBuffer& buffer) noexcept
    {
        for (const auto metadata : buffer)
            processEvent (metadata.data, metadata.numBytes);
    }

    /** Applies one raw MIDI event; anything but note-on, note-off and all-notes-off is ignored. */
    void processEvent (const juce::uint8* data, int numBytes) noexcept
    {
        if (data == nullptr || numBytes < 3)
            return;

        const auto status = data[0] & 0xf0;
        const auto channelBit = (uint16_t) (1u << (data[0] & 0x0f));
        const auto note = data[1] & 0x7f;

        if (status == 0x90 && data[2] != 0)
            noteStates[(size_t) note] = (uint16_t) (noteStates[(size_t) note] | channelBit);
        else if (status == 0x80 || status == 0x90)
            noteStates[(size_t) note] = (uint16_t) (noteStates[(size_t) note] & ~channelBit);
        else if (status == 0xb0 && data[1] == 123)
            for (auto& state : noteStates)
                state = (uint16_t) (state & ~channelBit);
    }

    /** True when note 0..127 is down on MIDI channel 1..16. */
    bool isNoteOn (int midiChannel, int note) const noexcept
    {
        if (midiChannel < 1 || midiChannel > 16 || note < 0 || note > 127)
            return false;

        return (noteStates[(size_t) note] & (1u << (midiChannel - 1))) != 0;
    }

    /** True when any note is down on MIDI channel 1..16. */
    bool isAnyNoteOn (int midiChannel) const noexcept
    {
        if (midiChannel < 1 || midiChannel > 16)
            return false;

        // Asked every block: one pass that merges all notes' channel bits, which the
        // compiler turns into a few vector ORs, instead of a test per note.
        unsigned down = 0;

        for (const auto state : noteStates)
            down |= state;

        return (down & (1u << (midiChannel - 1))) != 0;
    }

private:
    std::array<uint16_t, 128> noteStates {};
};

} // namespace murlo
