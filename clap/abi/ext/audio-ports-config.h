/*
 * Lets a plug-in offer several fixed port layouts: the host reads count() entries with get(index)
 * and applies one with select(config_id), and the plug-in calls the host's rescan when the list
 * changes. Layout: name ends at 260, and each bool is padded before its fields so the type strings
 * land on 280 and 296.
 */
#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_AUDIO_PORTS_CONFIG[] = "clap.audio-ports-config";

typedef struct clap_audio_ports_config
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t input_port_count;
    uint32_t output_port_count;
    // main_input_channel_count and main_input_port_type only describe a port when has_main_input
    // is true; the same holds for the output fields.
    bool has_main_input;
    uint32_t main_input_channel_count;
    const char* main_input_port_type;
    bool has_main_output;
    uint32_t main_output_channel_count;
    const char* main_output_port_type;
} clap_audio_ports_config_t;

typedef struct clap_plugin_audio_ports_config
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config);
    bool (CLAP_ABI* select) (const clap_plugin_t* plugin, clap_id config_id);
} clap_plugin_audio_ports_config_t;

typedef struct clap_host_audio_ports_config
{
    void (CLAP_ABI* rescan) (const clap_host_t* host);
} clap_host_audio_ports_config_t;

#ifdef __cplusplus
} // extern "C"

static_assert (sizeof (clap_audio_ports_config_t) == 304, "clap_audio_ports_config layout");
static_assert (offsetof (clap_audio_ports_config_t, has_main_input) == 268, "clap_audio_ports_config layout");
static_assert (offsetof (clap_audio_ports_config_t, main_input_port_type) == 280, "clap_audio_ports_config layout");
static_assert (offsetof (clap_audio_ports_config_t, has_main_output) == 288, "clap_audio_ports_config layout");
static_assert (offsetof (clap_audio_ports_config_t, main_output_port_type) == 296, "clap_audio_ports_config layout");
#endif
