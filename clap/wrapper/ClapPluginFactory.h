#pragma once

#include "clap/abi/core.h"
#include "clap/wrapper/ClapPluginInstance.h"

namespace murlo::clap
{

/** The plug-in factory of a module holding one plug-in: hands out its descriptor and creates
    instances around a new processor for hosts that ask for that descriptor's id. */
class ClapPluginFactory
{
public:
    ClapPluginFactory (const clap_plugin_descriptor_t& descriptor, ClapPluginInstance::ProcessorFactory createProcessor);

    const clap_plugin_factory_t* getClapFactory() const noexcept { return &factory.table; }

    /** Creates an instance, or null when the id, the host or its version doesn't fit. */
    const clap_plugin_t* createPlugin (const clap_host_t* host, const char* pluginId) const;

    const clap_plugin_descriptor_t& getDescriptor() const noexcept { return descriptor; }

private:
    // The C table comes first so the host's factory pointer leads straight back here.
    struct Table
    {
        clap_plugin_factory_t table;
        const ClapPluginFactory* owner;
    };

    Table factory;
    const clap_plugin_descriptor_t& descriptor;
    ClapPluginInstance::ProcessorFactory createProcessor;
};

} // namespace murlo::clap
