/*
 * Holds the tables through which a loader and a plug-in reach each other: the exported
 * clap_plugin_entry hands out a factory by id string, the factory creates clap_plugin tables bound
 * to a clap_host, and every later call goes through those tables' function pointers. Each function
 * pointer receives its own table as the first argument, so host_data and plugin_data are how each
 * side finds its own object. The asserted offsets assume 8-byte pointers and 8-byte alignment for
 * pointers, int64_t and double.
 */
#pragma once

// Our declarations of the CLAP 1.2 binary interface: plain C structs whose field order, types and
// calling convention must match what every CLAP host and plug-in exchanges. Nothing here may be
// reordered or resized; the static_asserts at the end of each header pin the layouts we rely on.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
 #include <cstdbool>
#else
 #include <stdbool.h>
#endif

#if defined(_WIN32) && ! defined(_WIN64)
 // On 32-bit Windows a build can change the default calling convention, so the function pointers
 // are pinned to __cdecl; a mismatch between host and plug-in would corrupt the stack on every
 // call. Elsewhere the macro is empty and the platform default applies.
 #define CLAP_ABI __cdecl
#else
 #define CLAP_ABI
#endif

#ifdef __cplusplus
 // extern "C" keeps the exported symbol unmangled so it can be found by its plain name in the
 // loaded library, and default visibility keeps it exported when everything else is built hidden;
 // the attribute is GCC/Clang syntax.
 #define CLAP_EXPORT extern "C" __attribute__ ((visibility ("default")))
#else
 #define CLAP_EXPORT __attribute__ ((visibility ("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

//==============================================================================
// Version

typedef struct clap_version
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;

// CLAP_VERSION_INIT expands to a brace initializer in the field order of clap_version_t, here
// 1.2.2, for the clap_version members of a descriptor or an entry.
#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 2
#define CLAP_VERSION_REVISION 2
#define CLAP_VERSION_INIT { CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION }

/** Every 1.x version is binary compatible with 1.0. */
static inline bool clap_version_is_compatible (clap_version_t v) { return v.major >= 1; }

//==============================================================================
// Common types

typedef uint32_t clap_id;
// Reserved value meaning no id, 4294967295, so usable clap_id values stop one below it.
#define CLAP_INVALID_ID UINT32_MAX

// Byte sizes of the fixed char arrays in port and parameter info; a string must end with its
// terminator inside them, so at most 255 and 1023 characters fit.
#define CLAP_NAME_SIZE 256
#define CLAP_PATH_SIZE 1024

// Positions are fixed-point: the beat or second count times 2^31 (2147483648), so 1.5 beats is
// stored as 3221225472, and int64_t leaves room for about 4.29e9 whole units.
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
#define CLAP_BEATTIME_FACTOR (((int64_t) 1) << 31)
#define CLAP_SECTIME_FACTOR (((int64_t) 1) << 31)

//==============================================================================
// Descriptor

typedef struct clap_plugin_descriptor
{
    // 12 bytes plus 4 bytes of padding before the first pointer, which is why id sits at offset
    // 16.
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // Each entry is a string such as the CLAP_PLUGIN_FEATURE_* values below.
    const char* const* features;   // null-terminated
} clap_plugin_descriptor_t;

#define CLAP_PLUGIN_FEATURE_INSTRUMENT "instrument"
#define CLAP_PLUGIN_FEATURE_AUDIO_EFFECT "audio-effect"
#define CLAP_PLUGIN_FEATURE_NOTE_EFFECT "note-effect"
#define CLAP_PLUGIN_FEATURE_ANALYZER "analyzer"
#define CLAP_PLUGIN_FEATURE_SYNTHESIZER "synthesizer"
#define CLAP_PLUGIN_FEATURE_STEREO "stereo"
#define CLAP_PLUGIN_FEATURE_MONO "mono"

//==============================================================================
// Host

typedef struct clap_host
{
    clap_version_t clap_version;
    // Opaque to the plug-in; each host callback receives this clap_host back, so host_data is
    // where the host reaches its own object.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // Looks up a host extension by an id string such as CLAP_EXT_LATENCY; the caller casts the
    // result to the matching clap_host_* struct.
    const void* (CLAP_ABI* get_extension) (const struct clap_host* host, const char* extension_id);
    void (CLAP_ABI* request_restart) (const struct clap_host* host);
    void (CLAP_ABI* request_process) (const struct clap_host* host);
    void (CLAP_ABI* request_callback) (const struct clap_host* host);
} clap_host_t;

//==============================================================================
// Audio buffers and the process call

typedef struct clap_audio_buffer
{
    // One buffer covers a whole port: data32 or data64 points to channel_count channel pointers,
    // each holding the process call's frames_count samples.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
} clap_audio_buffer_t;

// Forward declarations let clap_process point at event types from events.h without including it,
// so this header stands alone.
struct clap_event_transport;
struct clap_input_events;
struct clap_output_events;

// One process call: audio_inputs and audio_outputs are arrays of audio_inputs_count and
// audio_outputs_count port buffers, and in_events and out_events are the event lists for the same
// frames_count frames.
typedef struct clap_process
{
    int64_t steady_time;
    uint32_t frames_count;
    const struct clap_event_transport* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const struct clap_input_events* in_events;
    const struct clap_output_events* out_events;
} clap_process_t;

enum
{
    // The numbers are part of the binary interface; 0 reports failure.
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};
// Fixed 32-bit carrier for the values above, since the language leaves a C enum's size to the
// compiler.
typedef int32_t clap_process_status;

//==============================================================================
// Plug-in

typedef struct clap_plugin
{
    // desc points to the descriptor this instance was created from; plugin_data is the plug-in's
    // own pointer, reached because every function below receives this same struct.
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (CLAP_ABI* init) (const struct clap_plugin* plugin);
    void (CLAP_ABI* destroy) (const struct clap_plugin* plugin);
    // activate fixes the sample rate and the range that later process calls' frames_count stays
    // within.
    bool (CLAP_ABI* activate) (const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
    void (CLAP_ABI* deactivate) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* start_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* stop_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* reset) (const struct clap_plugin* plugin);
    // Returns one of the CLAP_PROCESS_* values above as a clap_process_status.
    clap_process_status (CLAP_ABI* process) (const struct clap_plugin* plugin, const clap_process_t* process);
    const void* (CLAP_ABI* get_extension) (const struct clap_plugin* plugin, const char* id);
    void (CLAP_ABI* on_main_thread) (const struct clap_plugin* plugin);
} clap_plugin_t;

//==============================================================================
// Factory and entry

static const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

// Descriptors are listed by index from 0 to get_plugin_count() - 1; create_plugin takes a
// descriptor's id string and the host the new instance binds to.
typedef struct clap_plugin_factory
{
    uint32_t (CLAP_ABI* get_plugin_count) (const struct clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (CLAP_ABI* get_plugin_descriptor) (const struct clap_plugin_factory* factory, uint32_t index);
    const clap_plugin_t* (CLAP_ABI* create_plugin) (const struct clap_plugin_factory* factory, const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

// Table a plug-in library exports with CLAP_EXPORT: init receives the library's path and comes
// first, get_factory returns a struct for an id such as CLAP_PLUGIN_FACTORY_ID that the caller
// casts, and deinit comes last.
typedef struct clap_plugin_entry
{
    clap_version_t clap_version;
    bool (CLAP_ABI* init) (const char* plugin_path);
    void (CLAP_ABI* deinit) (void);
    const void* (CLAP_ABI* get_factory) (const char* factory_id);
} clap_plugin_entry_t;

#ifdef __cplusplus
} // extern "C"

// Each check adds up fields with 8-byte pointers; clap_version is three uint32_t, 12 bytes with no
// padding.
static_assert (sizeof (clap_version_t) == 12, "clap_version layout");
// Descriptor: 12-byte version plus 4 padding, then nine 8-byte pointers, 16 + 72 = 88, with
// features at 16 + 8 × 8 = 80.
static_assert (sizeof (clap_plugin_descriptor_t) == 88, "clap_plugin_descriptor layout");
static_assert (offsetof (clap_plugin_descriptor_t, id) == 16, "clap_plugin_descriptor layout");
static_assert (offsetof (clap_plugin_descriptor_t, features) == 80, "clap_plugin_descriptor layout");
// Host: 16 bytes of version and padding, five data pointers up to 56 where get_extension starts,
// then four function pointers ending at 88.
static_assert (sizeof (clap_host_t) == 88, "clap_host layout");
static_assert (offsetof (clap_host_t, get_extension) == 56, "clap_host layout");
static_assert (offsetof (clap_host_t, request_callback) == 80, "clap_host layout");
// Audio buffer: two pointers (16), two uint32_t (24), then the 8-byte mask, 32 in all.
static_assert (sizeof (clap_audio_buffer_t) == 32, "clap_audio_buffer layout");
static_assert (offsetof (clap_audio_buffer_t, constant_mask) == 24, "clap_audio_buffer layout");
// Process: steady_time 8 and frames_count 4 plus 4 padding put transport at 16; the two counts
// share the slot at 40, so in_events lands on 48 and the struct ends at 64.
static_assert (sizeof (clap_process_t) == 64, "clap_process layout");
static_assert (offsetof (clap_process_t, transport) == 16, "clap_process layout");
static_assert (offsetof (clap_process_t, audio_inputs_count) == 40, "clap_process layout");
static_assert (offsetof (clap_process_t, in_events) == 48, "clap_process layout");
// Plug-in: two pointers then ten function pointers, 16 + 80 = 96, with on_main_thread last at 88.
static_assert (sizeof (clap_plugin_t) == 96, "clap_plugin layout");
static_assert (offsetof (clap_plugin_t, init) == 16, "clap_plugin layout");
static_assert (offsetof (clap_plugin_t, on_main_thread) == 88, "clap_plugin layout");
// Factory is three function pointers, 24 bytes; entry is 16 bytes of version and padding plus
// three pointers, 40, with init at 16.
static_assert (sizeof (clap_plugin_factory_t) == 24, "clap_plugin_factory layout");
static_assert (sizeof (clap_plugin_entry_t) == 40, "clap_plugin_entry layout");
static_assert (offsetof (clap_plugin_entry_t, init) == 16, "clap_plugin_entry layout");
#endif
