/*
 * Defines the event records carried by clap_process's in_events and out_events lists and by a
 * parameter flush. A reader walks an input list by index below size(), reads each
 * clap_event_header, checks space_id against CLAP_CORE_EVENT_SPACE_ID and then casts to the struct
 * matching type; a writer fills a struct and passes its header to try_push. The header's size
 * field lets a reader step past event types it doesn't handle.
 */
#pragma once

// CLAP events and event lists. Every event starts with clap_event_header; the type ids of the
// core event space are fixed by the ABI.

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_event_header
{
    uint32_t size;       // size of the whole event, header included
    uint32_t time;       // sample offset within the block
    // type only has meaning together with space_id; the CLAP_EVENT_* numbers below belong to space
    // 0.
    uint16_t space_id;
    uint16_t type;
    // Holds CLAP_EVENT_IS_LIVE and CLAP_EVENT_DONT_RECORD bits, combined with |.
    uint32_t flags;
} clap_event_header_t;

// Events of other space ids number their types in their own space, so check this before switching
// on type.
static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

enum clap_event_flags
{
    CLAP_EVENT_IS_LIVE = 1 << 0,
    CLAP_EVENT_DONT_RECORD = 1 << 1,
};

enum
{
    // Type numbers are fixed; one struct serves several types, such as clap_event_note for NOTE_ON
    // (0) through NOTE_END (3) and clap_event_param_gesture for both gesture types.
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

typedef struct clap_event_note
{
    clap_event_header_t header;
    int32_t note_id;      // -1 when unspecified
    int16_t port_index;
    int16_t channel;      // 0..15, -1 for all
    int16_t key;          // 0..127, -1 for all
    double velocity;      // 0..1
} clap_event_note_t;

enum
{
    // Ids for expression_id in clap_event_note_expression; value is read according to the id.
    CLAP_NOTE_EXPRESSION_VOLUME = 0,
    CLAP_NOTE_EXPRESSION_PAN = 1,
    CLAP_NOTE_EXPRESSION_TUNING = 2,
    CLAP_NOTE_EXPRESSION_VIBRATO = 3,
    CLAP_NOTE_EXPRESSION_EXPRESSION = 4,
    CLAP_NOTE_EXPRESSION_BRIGHTNESS = 5,
    CLAP_NOTE_EXPRESSION_PRESSURE = 6,
};
// int32_t carrier because the enum above has no fixed size in C.
typedef int32_t clap_note_expression;

typedef struct clap_event_note_expression
{
    clap_event_header_t header;
    clap_note_expression expression_id;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_note_expression_t;

typedef struct clap_event_param_value
{
    clap_event_header_t header;
    // param_id is a clap_param_info id; cookie echoes the cookie the plug-in gave in that
    // parameter's info.
    clap_id param_id;
    void* cookie;
    // note_id, port_index, channel and key narrow the change to one note, port, channel or key,
    // with -1 meaning unspecified or all as in clap_event_note.
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // A plain value within the parameter's min_value..max_value, not a normalized one.
    double value;
} clap_event_param_value_t;

typedef struct clap_event_param_mod
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // amount is an offset applied on top of the parameter's value, not a replacement for it.
    double amount;
} clap_event_param_mod_t;

typedef struct clap_event_param_gesture
{
    clap_event_header_t header;
    clap_id param_id;
} clap_event_param_gesture_t;

// Each HAS_* bit says a group of fields holds data: tempo and tempo_inc for HAS_TEMPO, the *_beats
// and bar fields for HAS_BEATS_TIMELINE, the *_seconds fields for HAS_SECONDS_TIMELINE, tsig_num
// and tsig_denom for HAS_TIME_SIGNATURE.
enum clap_transport_flags
{
    CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
    CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
    CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
    CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
    CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
    CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
    CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
    CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

typedef struct clap_event_transport
{
    clap_event_header_t header;
    uint32_t flags;
    // Uses the fixed-point factors from core.h: a song_pos_beats of 4 × 2^31 = 8589934592 is beat
    // 4.
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;
    double tempo_inc;
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
} clap_event_transport_t;

typedef struct clap_event_midi
{
    clap_event_header_t header;
    uint16_t port_index;
    // One MIDI 1.0 message of up to three bytes, status byte first.
    uint8_t data[3];
} clap_event_midi_t;

typedef struct clap_event_midi_sysex
{
    clap_event_header_t header;
    uint16_t port_index;
    // The event carries only a pointer and a length, not the bytes themselves.
    const uint8_t* buffer;
    uint32_t size;
} clap_event_midi_sysex_t;

typedef struct clap_event_midi2
{
    clap_event_header_t header;
    uint16_t port_index;
    // Four 32-bit words, the largest MIDI 2.0 universal packet.
    uint32_t data[4];
} clap_event_midi2_t;

// ctx is the list owner's pointer, reached because size and get receive the list itself; get takes
// an index from 0 to size() - 1.
typedef struct clap_input_events
{
    void* ctx;
    uint32_t (CLAP_ABI* size) (const struct clap_input_events* list);
    const clap_event_header_t* (CLAP_ABI* get) (const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

typedef struct clap_output_events
{
    void* ctx;
    // Returns false when the event was not taken, so the caller learns it was dropped.
    bool (CLAP_ABI* try_push) (const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

#ifdef __cplusplus
} // extern "C"

// Header: 4 + 4 + 2 + 2 + 4 = 16 with no padding, type at 10.
static_assert (sizeof (clap_event_header_t) == 16, "clap_event_header layout");
static_assert (offsetof (clap_event_header_t, type) == 10, "clap_event_header layout");
// Note: header 16, note_id to 20, port_index, channel and key at 20, 22 and 24, then 6 bytes
// padding so velocity aligns to 32; 40 in all.
static_assert (sizeof (clap_event_note_t) == 40, "clap_event_note layout");
static_assert (offsetof (clap_event_note_t, key) == 24, "clap_event_note layout");
static_assert (offsetof (clap_event_note_t, velocity) == 32, "clap_event_note layout");
static_assert (sizeof (clap_event_note_expression_t) == 40, "clap_event_note_expression layout");
static_assert (offsetof (clap_event_note_expression_t, value) == 32, "clap_event_note_expression layout");
// Param value: param_id at 16 plus 4 padding puts cookie at 24; note_id, port_index, channel and
// key fill 32 to 42, padding aligns value to 48, ending at 56.
static_assert (sizeof (clap_event_param_value_t) == 56, "clap_event_param_value layout");
static_assert (offsetof (clap_event_param_value_t, cookie) == 24, "clap_event_param_value layout");
static_assert (offsetof (clap_event_param_value_t, note_id) == 32, "clap_event_param_value layout");
static_assert (offsetof (clap_event_param_value_t, value) == 48, "clap_event_param_value layout");
static_assert (sizeof (clap_event_param_mod_t) == 56, "clap_event_param_mod layout");
static_assert (sizeof (clap_event_param_gesture_t) == 20, "clap_event_param_gesture layout");
// Transport: flags at 16 then 4 padding, nine 8-byte fields from 24 to 96 (tempo at 40, bar_start
// at 88), bar_number at 96 and the two uint16_t at 100 and 102, ending at 104.
static_assert (sizeof (clap_event_transport_t) == 104, "clap_event_transport layout");
static_assert (offsetof (clap_event_transport_t, song_pos_beats) == 24, "clap_event_transport layout");
static_assert (offsetof (clap_event_transport_t, tempo) == 40, "clap_event_transport layout");
static_assert (offsetof (clap_event_transport_t, bar_start) == 88, "clap_event_transport layout");
static_assert (offsetof (clap_event_transport_t, bar_number) == 96, "clap_event_transport layout");
static_assert (offsetof (clap_event_transport_t, tsig_denom) == 102, "clap_event_transport layout");
// MIDI: port_index at 16, data bytes 18 to 20, padded to 24; sysex pads to 24 for its pointer and
// after size to 40; midi2's words run from 20 to 36.
static_assert (sizeof (clap_event_midi_t) == 24, "clap_event_midi layout");
static_assert (offsetof (clap_event_midi_t, data) == 18, "clap_event_midi layout");
static_assert (sizeof (clap_event_midi_sysex_t) == 40, "clap_event_midi_sysex layout");
static_assert (offsetof (clap_event_midi_sysex_t, buffer) == 24, "clap_event_midi_sysex layout");
static_assert (sizeof (clap_event_midi2_t) == 36, "clap_event_midi2 layout");
static_assert (offsetof (clap_event_midi2_t, data) == 20, "clap_event_midi2 layout");
static_assert (sizeof (clap_input_events_t) == 24, "clap_input_events layout");
static_assert (sizeof (clap_output_events_t) == 16, "clap_output_events layout");
#endif
