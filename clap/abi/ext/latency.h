/*
 * The plug-in reports its latency in frames through get and calls the host's changed when that
 * value changes.
 */
#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_LATENCY[] = "clap.latency";

typedef struct clap_plugin_latency
{
    uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
} clap_plugin_latency_t;

typedef struct clap_host_latency
{
    void (CLAP_ABI* changed) (const clap_host_t* host);
} clap_host_latency_t;

#ifdef __cplusplus
} // extern "C"
#endif
