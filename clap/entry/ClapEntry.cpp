// The module's one exported symbol: CLAP's entry, with Murlo's descriptor and factory.

#include "clap/abi/clap.h"
#include "clap/wrapper/ClapPluginFactory.h"
#include "processor/PluginFactory.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace
{
// The feature list ends with nullptr, which marks its end for the descriptor.
const char* const features[] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, nullptr };

const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT,
    "com.Korvex.Murlo",
    "Murlo",
    "Korvex",
    "",
    "https://korvex.audio/murlo/manual",
    "https://korvex.audio/support",
    "1.2.2",
    "",
    features,
};

const murlo::clap::ClapPluginFactory& factory()
{
    // Built once, on first request, as a function-local static; the lambda hands the factory a new
    // processor from createPluginFilter each time it is called.
    static const murlo::clap::ClapPluginFactory instance {
        descriptor,
        [] { return std::unique_ptr<juce::AudioProcessor> (createPluginFilter()); }
    };
    return instance;
}

std::atomic<int> initCount { 0 };

bool CLAP_ABI entryInit (const char*)
{
    ++initCount;
    return true;
}

void CLAP_ABI entryDeinit()
{
    // Hosts are allowed to pair init/deinit more than once; extra deinit calls are ignored.
    auto count = initCount.load();
    // Decrements only while the count is positive, and a failed exchange reloads count and
    // retries, so two inits followed by three deinits leave 0, not -1.
    while (count > 0 && ! initCount.compare_exchange_weak (count, count - 1)) {}
}

const void* CLAP_ABI entryGetFactory (const char* factoryId)
{
    // The factory is handed out only between an init and its matching deinit, and only for the
    // plugin factory id; any other id gets null.
    if (factoryId == nullptr || initCount.load() == 0 || std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) != 0)
        return nullptr;

    return factory().getClapFactory();
}
} // namespace

CLAP_EXPORT const clap_plugin_entry_t clap_entry { CLAP_VERSION_INIT, entryInit, entryDeinit, entryGetFactory };
