/*
 * Builds core CLAP events in the AnyEvent union and adapts the event vectors to the plug-in's C
 * interfaces: the input list answers size and get from its vector, and the output list copies each
 * pushed event into its own. Each hands out a struct stored inside the list object, whose ctx
 * points back to that object.
 */
#include "tools/testhost/HostEvents.h"

#include <algorithm>
#include <cstring>

namespace murlo::testhost
{

AnyEvent makeNote (uint16_t type, uint32_t time, int channel, int key, double velocity)
{
    AnyEvent e {};
    e.note.header = { sizeof (clap_event_note_t), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
    // A note_id of -1 addresses no particular voice; the event goes to port 0.
    e.note.note_id = -1;
    e.note.port_index = 0;
    e.note.channel = (int16_t) channel;
    e.note.key = (int16_t) key;
    e.note.velocity = velocity;
    return e;
}

AnyEvent makeParamValue (uint32_t time, clap_id id, double value)
{
    AnyEvent e {};
    e.paramValue.header = { sizeof (clap_event_param_value_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    e.paramValue.param_id = id;
    e.paramValue.cookie = nullptr;
    e.paramValue.note_id = -1;
    // The -1 fields leave port, channel and key unset, so the value applies to the parameter as a
    // whole rather than per note.
    e.paramValue.port_index = -1;
    e.paramValue.channel = -1;
    e.paramValue.key = -1;
    e.paramValue.value = value;
    return e;
}

AnyEvent makeMidi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    AnyEvent e {};
    e.midi.header = { sizeof (clap_event_midi_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    e.midi.port_index = 0;
    e.midi.data[0] = status;
    e.midi.data[1] = data1;
    e.midi.data[2] = data2;
    return e;
}

void InputEventList::sortByTime()
{
    // Stable, so events at the same time keep the order they were added in, e.g. a note-off added
    // before a note-on at the same frame stays first.
    std::stable_sort (events.begin(), events.end(),
                      [] (const AnyEvent& a, const AnyEvent& b) { return a.header.time < b.header.time; });
}

const clap_input_events_t* InputEventList::clapList() const
{
    list.ctx = const_cast<InputEventList*> (this);
    list.size = [] (const clap_input_events_t* l) -> uint32_t
    {
        return (uint32_t) static_cast<const InputEventList*> (l->ctx)->events.size();
    };
    list.get = [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
    {
        auto& events = static_cast<const InputEventList*> (l->ctx)->events;
        return index < events.size() ? &events[index].header : nullptr;
    };
    return &list;
}

const clap_output_events_t* OutputEventList::clapList()
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event) -> bool
    {
        // Null events and ones too small to hold a header are refused with false.
        if (event == nullptr || event->size < sizeof (clap_event_header_t))
            return false;

        AnyEvent copy {};
        // Copies event->size bytes, capped at the union's size, into a zeroed AnyEvent.
        std::memcpy (&copy, event, std::min<size_t> (event->size, sizeof (AnyEvent)));
        static_cast<OutputEventList*> (l->ctx)->events.push_back (copy);
        return true;
    };
    return &list;
}

} // namespace murlo::testhost
