/*
 * Exposes a single plug-in descriptor through CLAP's factory table. The C table is stored first in
 * a struct that also points back to its ClapPluginFactory, so the free functions given to the host
 * cast the host's pointer to that struct to find their owner. They report a count of 1, return the
 * descriptor only for index 0, and leave creation to createPlugin. createPlugin checks the host,
 * its version and the id before allocating an instance.
 */
#include "clap/wrapper/ClapPluginFactory.h"

#include <cstring>

namespace murlo::clap
{
namespace
{
// Must match the private Table layout exactly, because ownerOf reads owner through this type.
struct FactoryTable
{
    clap_plugin_factory_t table;
    const ClapPluginFactory* owner;
};

const ClapPluginFactory* ownerOf (const clap_plugin_factory_t* factory)
{
    // Valid only because the host passes back the address of the table member, which is the first
    // member of Table.
    return factory != nullptr ? reinterpret_cast<const FactoryTable*> (factory)->owner : nullptr;
}

uint32_t CLAP_ABI factoryCount (const clap_plugin_factory_t* factory)
{
    return ownerOf (factory) != nullptr ? 1 : 0;
}

const clap_plugin_descriptor_t* CLAP_ABI factoryDescriptor (const clap_plugin_factory_t* factory, uint32_t index)
{
    auto* owner = ownerOf (factory);
    return owner != nullptr && index == 0 ? &owner->getDescriptor() : nullptr;
}

const clap_plugin_t* CLAP_ABI factoryCreate (const clap_plugin_factory_t* factory, const clap_host_t* host, const char* pluginId)
{
    auto* owner = ownerOf (factory);
    return owner != nullptr ? owner->createPlugin (host, pluginId) : nullptr;
}
} // namespace

ClapPluginFactory::ClapPluginFactory (const clap_plugin_descriptor_t& desc, ClapPluginInstance::ProcessorFactory creator)
    : factory { { factoryCount, factoryDescriptor, factoryCreate }, this },
      descriptor (desc),
      createProcessor (std::move (creator))
{
    // If the two structs differed in size or in where owner sits, ownerOf would read the wrong
    // bytes. This check stops the build instead.
    static_assert (sizeof (Table) == sizeof (FactoryTable) && offsetof (Table, owner) == offsetof (FactoryTable, owner),
                   "the factory table must lead back to its owner");
}

const clap_plugin_t* ClapPluginFactory::createPlugin (const clap_host_t* host, const char* pluginId) const
{
    // Any mismatch returns null. Ids are compared byte for byte, so a differently cased id is
    // refused.
    if (host == nullptr || pluginId == nullptr || ! clap_version_is_compatible (host->clap_version)
        || std::strcmp (pluginId, descriptor.id) != 0)
        return nullptr;

    // The instance owns itself from here: the host's destroy() call deletes it.
    auto* instance = new ClapPluginInstance (*host, descriptor, createProcessor);
    return instance->getClapPlugin();
}

} // namespace murlo::clap
