/*
 * Host-side thread-check extension: its id and two queries telling the plugin whether the calling
 * thread is the host's main or audio thread.
 */
#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

typedef struct clap_host_thread_check
{
    bool (CLAP_ABI* is_main_thread) (const clap_host_t* host);
    bool (CLAP_ABI* is_audio_thread) (const clap_host_t* host);
} clap_host_thread_check_t;

#ifdef __cplusplus
} // extern "C"
#endif
