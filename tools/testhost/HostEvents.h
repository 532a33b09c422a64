#pragma once

#include "clap/abi/events.h"

#include <vector>

namespace murlo::testhost
{

/** Room for any core event the host sends or receives. */
union AnyEvent
{
    clap_event_header_t header;
    clap_event_note_t note;
    clap_event_param_value_t paramValue;
    clap_event_param_gesture_t paramGesture;
    clap_event_transport_t transport;
    clap_event_midi_t midi;
};

AnyEvent makeNote (uint16_t type, uint32_t time, int channel, int key, double velocity);
AnyEvent makeParamValue (uint32_t time, clap_id id, double value);
AnyEvent makeMidi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);

/** The events of one block, as the plug-in reads them (sorted by time, stable). */
class InputEventList
{
public:
    void add (const AnyEvent& event) { events.push_back (event); }
    void sortByTime();
    void clear() { events.clear(); }
    bool empty() const { return events.empty(); }
    const clap_input_events_t* clapList() const;

    std::vector<AnyEvent> events;

private:
    mutable clap_input_events_t list {};
};

/** Collects what the plug-in pushes during process or flush. */
class OutputEventList
{
public:
    const clap_output_events_t* clapList();

    std::vector<AnyEvent> events;

private:
    clap_output_events_t list {};
};

} // namespace murlo::testhost
