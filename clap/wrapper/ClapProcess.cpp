#include "clap/wrapper/ClapPluginInstance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The audio thread's path: no allocation, no lock, no system call. Every buffer used here was
// sized by activate().

namespace murlo::clap
{
namespace
{
template <typename Event>
const Event* eventAs (const clap_event_header_t& header)
{
    return header.size >= sizeof (Event) ? reinterpret_cast<const Event*> (&header) : nullptr;
}

bool isCoreEvent (const clap_event_header_t* header)
{
    return header != nullptr && header->space_id == CLAP_CORE_EVENT_SPACE_ID;
}

/** Splits the block here: parameter values and transport changes take effect at their sample. */
bool startsNewSubBlock (uint16_t type)
{
    return type == CLAP_EVENT_PARAM_VALUE || type == CLAP_EVENT_TRANSPORT;
}

uint8_t velocityByte (double velocity, int lowest)
{
    const auto scaled = (int) std::lround (juce::jlimit (0.0, 1.0, std::isnan (velocity) ? 0.0 : velocity) * 127.0);
    return (uint8_t) juce::jlimit (lowest, 127, scaled);
}

struct InputEvents
{
    const clap_input_events_t* list;
    uint32_t count;

    explicit InputEvents (const clap_input_events_t* in)
        : list (in != nullptr && in->size != nullptr && in->get != nullptr ? in : nullptr),
          count (list != nullptr ? list->size (list) : 0)
    {
    }

    const clap_event_header_t* operator[] (uint32_t index) const { return list->get (list, index); }
};
} // namespace

//==============================================================================
void ClapPluginInstance::applyParameterEvent (const clap_event_header_t& header)
{
    auto* event = eventAs<clap_event_param_value_t> (header);
    if (event == nullptr)
        return;

    const auto index = parameters->indexOf (event->param_id);
    if (index < 0)
        return;

    const auto normalised = parameters->toNormalised (index, event->value);
    if (std::isnan (normalised))
        return;

    // setValue only: the host set this value itself, so it must not come back as an output
    // event (the processor's listeners are not called, hence no echo).
    parameters->at (index)->parameter->setValue (normalised);
}

void ClapPluginInstance::addMidiEvent (const clap_event_header_t& header, int sample)
{
    auto add = [this, sample] (const juce::MidiMessage& message)
    {
        const auto bytes = message.getRawDataSize() + (int) (sizeof (int32_t) + sizeof (uint16_t));
        if (midiBytesUsed + bytes > midiCapacityBytes)
            return;   // never grow the buffer on the audio thread

        midi.addEvent (message, sample);
        midiBytesUsed += bytes;
    };

    auto addNoteOff = [&] (const clap_event_note_t& note)
    {
        if (note.channel < -1 || note.channel > 15 || note.key < -1 || note.key > 127)
            return;

        // A wildcard key or channel ends every matching note.
        if (note.key < 0 || note.channel < 0)
        {
            for (int channel = 1; channel <= 16; ++channel)
                if (note.channel < 0 || note.channel + 1 == channel)
                    add (juce::MidiMessage::allNotesOff (channel));
            return;
        }

        add (juce::MidiMessage::noteOff (note.channel + 1, note.key, velocityByte (note.velocity, 0)));
    };

    switch (header.type)
    {
        case CLAP_EVENT_NOTE_ON:
            if (auto* note = eventAs<clap_event_note_t> (header))
                if (note->channel >= 0 && note->channel <= 15 && note->key >= 0 && note->key <= 127)
                    // Velocity 0 would turn a note-on into a note-off in MIDI: the softest is 1.
                    add (juce::MidiMessage::noteOn (note->channel + 1, note->key, velocityByte (note->velocity, 1)));
            break;

        case CLAP_EVENT_NOTE_OFF:
        case CLAP_EVENT_NOTE_CHOKE:
            if (auto* note = eventAs<clap_event_note_t> (header))
                addNoteOff (*note);
            break;

        case CLAP_EVENT_MIDI:
            if (auto* event = eventAs<clap_event_midi_t> (header))
            {
                const auto status = event->data[0];
                if (status >= 0x80 && status != 0xf0 && status != 0xf7)
                {
                    const auto length = juce::MidiMessage::getMessageLengthFromFirstByte (status);
                    add (juce::MidiMessage (event->data, juce::jlimit (1, 3, length), 0.0));
                }
            }
            break;

        case CLAP_EVENT_MIDI_SYSEX:
            if (auto* event = eventAs<clap_event_midi_sysex_t> (header))
                if (event->buffer != nullptr && event->size >= 2 && event->size < (uint32_t) midiCapacityBytes
                    && event->buffer[0] == 0xf0 && event->buffer[event->size - 1] == 0xf7)
                {
                    const auto bytes = (int) event->size + (int) (sizeof (int32_t) + sizeof (uint16_t));
                    if (midiBytesUsed + bytes <= midiCapacityBytes)
                    {
                        midi.addEvent (event->buffer, (int) event->size, sample);
                        midiBytesUsed += bytes;
                    }
                }
            break;

        default:
            break;
    }
}

void ClapPluginInstance::applyEvent (const clap_event_header_t& header, uint32_t time, uint32_t subBlockStart)
{
    if (header.type == CLAP_EVENT_PARAM_VALUE)
        applyParameterEvent (header);
    else if (header.type == CLAP_EVENT_TRANSPORT)
    {
        if (auto* transport = eventAs<clap_event_transport_t> (header))
        {
            playHead.setTransport (*transport, time);
            processor->setPlayHead (&playHead);
        }
    }
    else
        addMidiEvent (header, (int) (time - subBlockStart));
}

void ClapPluginInstance::renderSubBlock (const clap_process_t& process, uint32_t start, uint32_t length)
{
    const auto channels = juce::jmax (processor->getTotalNumOutputChannels(), processor->getTotalNumInputChannels());
    const auto* port = process.audio_outputs_count > 0 ? process.audio_outputs : nullptr;
    const auto hostChannels = port != nullptr && port->data32 != nullptr ? (int) port->channel_count : 0;

    float* channelData[32] {};
    const auto used = juce::jmin (channels, (int) std::size (channelData), scratch.getNumChannels());

    for (int ch = 0; ch < used; ++ch)
    {
        auto* hostChannel = ch < hostChannels ? port->data32[ch] : nullptr;
        channelData[ch] = hostChannel != nullptr ? hostChannel + start : scratch.getWritePointer (ch);
    }

    blockView.setDataToReferTo (channelData, used, (int) length);

    playHead.moveTo (start);

    if (processor->isSuspended())
        blockView.clear();
    else
        processor->processBlock (blockView, midi);

    // A host that gave us more channels than the layout uses gets silence there, not garbage.
    for (int ch = used; ch < hostChannels; ++ch)
        if (auto* hostChannel = port->data32[ch])
            juce::FloatVectorOperations::clear (hostChannel + start, (int) length);
}

void ClapPluginInstance::forwardMidiOutput (const clap_output_events_t* out, uint32_t start)
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 1 || metadata.numBytes > 3 || metadata.data[0] == 0xf0)
            continue;

        clap_event_midi_t event {};
        event.header = { sizeof (clap_event_midi_t), start + (uint32_t) juce::jmax (0, metadata.samplePosition),
                         CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
        event.port_index = 0;
        std::copy (metadata.data, metadata.data + metadata.numBytes, event.data);
        out->try_push (out, &event.header);
    }
}

void ClapPluginInstance::deliverNotices (const clap_output_events_t* out, uint32_t time)
{
    if (notices == nullptr || out == nullptr || out->try_push == nullptr)
        return;

    // Process and flush never overlap in a well-behaved host; if one does, the second caller
    // leaves the queue to the first instead of waiting.
    if (noticeConsumerBusy.exchange (true))
        return;

    flushRequested = false;

    auto send = [&] (ParameterNotice::Kind kind, int index, float value)
    {
        const auto* entry = parameters->at (index);
        if (entry == nullptr)
            return;

        if (kind == ParameterNotice::Kind::value)
        {
            clap_event_param_value_t event {};
            event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = entry->id;
            event.cookie = nullptr;
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = parameters->toHostValue (index, value);
            out->try_push (out, &event.header);
        }
        else
        {
            clap_event_param_gesture_t event {};
            const auto type = kind == ParameterNotice::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                          : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, (uint16_t) type, 0 };
            event.param_id = entry->id;
            out->try_push (out, &event.header);
        }
    };

    ParameterNotice notice;
    while (notices->pop (notice))
        send (notice.kind, notice.parameterIndex, notice.normalisedValue);

    // Values that found the queue full: the host at least learns where they ended up.
    for (int i = 0; i < parameters->size(); ++i)
        if (valueNoticeLost[(size_t) i].exchange (false))
            send (ParameterNotice::Kind::value, i, parameters->at (i)->parameter->getValue());

    noticeConsumerBusy = false;
}

//==============================================================================
clap_process_status ClapPluginInstance::process (const clap_process_t& process)
{
    if (! active || processor == nullptr)
        return CLAP_PROCESS_ERROR;

    const InputEvents events (process.in_events);
    const auto frames = process.frames_count;

    deliverNotices (process.out_events, 0);

    if (process.transport != nullptr)
    {
        playHead.setTransport (*process.transport, 0);
        processor->setPlayHead (&playHead);
    }
    else
    {
        processor->setPlayHead (nullptr);
    }

    uint32_t eventIndex = 0;
    uint32_t position = 0;

    if (frames == 0)
    {
        // Nothing to render, but nothing the events say may be lost: a note-off dropped here
        // would leave the gate open. The processor gets them in a block of no samples, which
        // moves its keyboard state, MIDI mappings and gate without rendering.
        midi.clear();
        midiBytesUsed = 0;

        for (; eventIndex < events.count; ++eventIndex)
            if (auto* header = events[eventIndex]; isCoreEvent (header))
                applyEvent (*header, 0, 0);

        renderSubBlock (process, 0, 0);
        midi.clear();
        deliverNotices (process.out_events, 0);
        return CLAP_PROCESS_CONTINUE;
    }

    while (position < frames)
    {
        auto end = juce::jmin (frames, position + preparedBlockSize);
        midi.clear();
        midiBytesUsed = 0;

        while (eventIndex < events.count)
        {
            const auto* header = events[eventIndex];
            if (! isCoreEvent (header))
            {
                ++eventIndex;
                continue;
            }

            // Hosts must sort events and keep them inside the block; late or early ones are
            // handled at the nearest sample we can still honour.
            const auto time = juce::jlimit (position, frames - 1, header->time);
            if (time >= end)
                break;

            if (startsNewSubBlock (header->type) && time > position)
            {
                end = time;
                break;
            }

            applyEvent (*header, time, position);
            ++eventIndex;
        }

        renderSubBlock (process, position, end - position);
        forwardMidiOutput (process.out_events, position);
        position = end;
    }

    midi.clear();

    if (process.audio_outputs != nullptr && process.audio_outputs_count > 0)
        process.audio_outputs[0].constant_mask = 0;

    // Changes the processor made while rendering (its MIDI mappings) reach the host now.
    deliverNotices (process.out_events, frames - 1);
    return CLAP_PROCESS_CONTINUE;
}

} // namespace murlo::clap
