/*
 * Loads a CLAP binary as a DAW does: open dlopens it with every symbol resolved at once, looks up
 * clap_entry, checks its version and functions, calls init and fetches the plug-in factory,
 * stopping with a message at the first failure. The destructor undoes this in reverse, and
 * descriptors reads the stored factory.
 */
#include "tools/testhost/ClapModule.h"

#include <cstring>
#include <dlfcn.h>

namespace murlo::testhost
{

ClapModule::~ClapModule()
{
    if (initialised && pluginEntry->deinit != nullptr)
        pluginEntry->deinit();

    if (handle != nullptr)
        dlclose (handle);
}

bool ClapModule::open (const std::string& path, std::string& error)
{
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = dlerror();
        error = "cannot open " + path + ": " + (reason != nullptr ? reason : "unknown error");
        return false;
    }

    pluginEntry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
    if (pluginEntry == nullptr)
    {
        error = path + " exports no clap_entry";
        return false;
    }

    if (! clap_version_is_compatible (pluginEntry->clap_version) || pluginEntry->init == nullptr || pluginEntry->get_factory == nullptr)
    {
        error = path + ": incompatible CLAP entry";
        return false;
    }

    if (! pluginEntry->init (path.c_str()))
    {
        error = path + ": clap_entry.init failed";
        return false;
    }
    // Set only after init succeeds, so the destructor calls deinit just for an init that worked,
    // even when the factory lookup below then fails.
    initialised = true;

    pluginFactory = static_cast<const clap_plugin_factory_t*> (pluginEntry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (pluginFactory == nullptr)
    {
        error = path + " has no plug-in factory";
        return false;
    }

    return true;
}

std::vector<const clap_plugin_descriptor_t*> ClapModule::descriptors() const
{
    std::vector<const clap_plugin_descriptor_t*> result;
    if (pluginFactory == nullptr)
        return result;

    const auto count = pluginFactory->get_plugin_count (pluginFactory);
    // Indices that yield no descriptor are skipped, so the result may be shorter than count.
    for (uint32_t i = 0; i < count; ++i)
        if (auto* d = pluginFactory->get_plugin_descriptor (pluginFactory, i))
            result.push_back (d);

    return result;
}

} // namespace murlo::testhost
