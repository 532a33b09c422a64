#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

// How the host renders: in real time, or offline (a bounce, a freeze, an export), where the
// processor may take the time it needs. The processor learns it through isNonRealtime().

namespace murlo::clap
{
namespace
{
bool CLAP_ABI renderHasHardRealtimeRequirement (const clap_plugin_t*)
{
    return false;
}

bool CLAP_ABI renderSet (const clap_plugin_t* p, clap_plugin_render_mode mode)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->setRenderMode (mode);
}
} // namespace

const clap_plugin_render_t renderExtension { renderHasHardRealtimeRequirement, renderSet };

bool ClapPluginInstance::setRenderMode (clap_plugin_render_mode mode)
{
    if (processor == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
        return false;

    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

} // namespace murlo::clap
