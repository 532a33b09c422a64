#pragma once

#include "clap/abi/clap.h"

// The plug-in side tables of every extension we offer, each defined in its own file.

namespace murlo::clap
{
extern const clap_plugin_audio_ports_t audioPortsExtension;
extern const clap_plugin_audio_ports_config_t audioPortsConfigExtension;
extern const clap_plugin_note_ports_t notePortsExtension;
extern const clap_plugin_params_t paramsExtension;
extern const clap_plugin_state_t stateExtension;
extern const clap_plugin_timer_support_t timerSupportExtension;
extern const clap_plugin_posix_fd_support_t posixFdSupportExtension;
extern const clap_plugin_gui_t guiExtension;
extern const clap_plugin_render_t renderExtension;
} // namespace murlo::clap
