/*
 * Describes each audio port a plug-in exposes: the host asks count(is_input) and fills a
 * clap_audio_port_info_t per index with get(), and the plug-in asks the host to re-read them with
 * rescan(flags) after checking is_rescan_flag_supported.
 */
#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
static const char CLAP_PORT_MONO[] = "mono";
static const char CLAP_PORT_STEREO[] = "stereo";

enum
{
    // Port flags combine with |; IS_MAIN marks the main port of its direction.
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

typedef struct clap_audio_port_info
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    // A string such as CLAP_PORT_MONO or CLAP_PORT_STEREO.
    const char* port_type;
    clap_id in_place_pair;
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

enum
{
    CLAP_AUDIO_PORTS_RESCAN_NAMES = 1 << 0,
    CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1 << 1,
    CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1 << 2,
    CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1 << 3,
    CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1 << 4,
    CLAP_AUDIO_PORTS_RESCAN_LIST = 1 << 5,
};

typedef struct clap_host_audio_ports
{
    bool (CLAP_ABI* is_rescan_flag_supported) (const clap_host_t* host, uint32_t flag);
    void (CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
} clap_host_audio_ports_t;

#ifdef __cplusplus
} // extern "C"

// Layout: name spans 4 to 260, flags and channel_count follow, then 4 padding bytes put port_type
// at 272.
static_assert (sizeof (clap_audio_port_info_t) == 288, "clap_audio_port_info layout");
static_assert (offsetof (clap_audio_port_info_t, flags) == 260, "clap_audio_port_info layout");
static_assert (offsetof (clap_audio_port_info_t, port_type) == 272, "clap_audio_port_info layout");
static_assert (offsetof (clap_audio_port_info_t, in_place_pair) == 280, "clap_audio_port_info layout");
static_assert (sizeof (clap_plugin_audio_ports_t) == 16, "clap_plugin_audio_ports layout");
#endif
