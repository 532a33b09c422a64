#pragma once

#include "clap/abi/clap.h"

#include <string>
#include <vector>

namespace murlo::testhost
{

/** A .clap file opened the way a DAW opens it: dlopen, clap_entry->init, the plug-in factory.
    Instances made from it must be destroyed before the module. */
class ClapModule
{
public:
    ClapModule() = default;
    ~ClapModule();

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    /** Returns false and sets error when the file can't be opened or holds no plug-in factory. */
    bool open (const std::string& path, std::string& error);

    const clap_plugin_entry_t* entry() const noexcept            { return pluginEntry; }
    const clap_plugin_factory_t* factory() const noexcept        { return pluginFactory; }
    std::vector<const clap_plugin_descriptor_t*> descriptors() const;

private:
    void* handle = nullptr;
    const clap_plugin_entry_t* pluginEntry = nullptr;
    const clap_plugin_factory_t* pluginFactory = nullptr;
    bool initialised = false;
};

} // namespace murlo::testhost
