#pragma once

#include "clap/abi/core.h"

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_RENDER[] = "clap.render";

enum
{
    // Processing keeps pace with the audio interface: a late block is a dropout.
    CLAP_RENDER_REALTIME = 0,

    // The host waits for each block (a bounce, a freeze, an export): the plug-in may take
    // longer than real time where it needs to.
    CLAP_RENDER_OFFLINE = 1,
};

typedef int32_t clap_plugin_render_mode;

typedef struct clap_plugin_render
{
    // True when the plug-in can only work in real time (it talks to hardware, say). [main-thread]
    bool (CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);

    // Returns true when the plug-in applied the mode. [main-thread]
    bool (CLAP_ABI* set) (const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

#ifdef __cplusplus
} // extern "C"

static_assert (sizeof (clap_plugin_render_mode) == 4, "clap_plugin_render_mode layout");
static_assert (offsetof (clap_plugin_render_t, set) == sizeof (void*), "clap_plugin_render layout");
#endif
