/*
 * Timer-support extension under one id: the plugin asks the host to register a timer with a period
 * in milliseconds and gets its id back, and the host calls the plugin's on_timer with that id.
 */
#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

typedef struct clap_plugin_timer_support
{
    void (CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support
{
    bool (CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

#ifdef __cplusplus
} // extern "C"
#endif
