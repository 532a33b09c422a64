/*
 * Answers the host's extension queries by comparing the requested id with each entry of a fixed
 * table of ids and plug-in side tables, returning the matching table, or null for an id not
 * listed.
 */
#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

#include <cstring>

namespace murlo::clap
{

const void* ClapPluginInstance::getExtension (const char* id) const
{
    // Built once as a static local; each entry points at a table defined in its extension's own
    // file.
    static const struct { const char* id; const void* table; } extensions[] = {
        { CLAP_EXT_AUDIO_PORTS, &audioPortsExtension },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfigExtension },
        { CLAP_EXT_NOTE_PORTS, &notePortsExtension },
        { CLAP_EXT_PARAMS, &paramsExtension },
        { CLAP_EXT_STATE, &stateExtension },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupportExtension },
        { CLAP_EXT_POSIX_FD_SUPPORT, &posixFdSupportExtension },
        { CLAP_EXT_GUI, &guiExtension },
        { CLAP_EXT_RENDER, &renderExtension },
    };

    for (const auto& extension : extensions)
        if (std::strcmp (id, extension.id) == 0)
            return extension.table;

    return nullptr;
}

} // namespace murlo::clap
