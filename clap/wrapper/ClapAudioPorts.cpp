/*
 * Exposes the processor's first output bus to the host as one main CLAP audio port, with no
 * inputs, and lists the stereo and mono layouts the host may switch that bus to. The C entry
 * points recover the instance from the plugin pointer and forward to ClapPluginInstance methods.
 * Each layout is offered only if checkBusesLayoutSupported accepts the current layout with its
 * first output bus replaced. Config indices count only the supported layouts, while selection goes
 * by fixed id, and a switch is refused while active or off the main thread.
 */
#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

// The processor's main output bus as one CLAP port, and the layouts the host may choose
// between (stereo, mono), offered only when the processor accepts them.

namespace murlo::clap
{
namespace
{
// The single output port always carries id 0.
constexpr clap_id outputPortId = 0;

struct PortsConfig
{
    clap_id id;
    const char* name;
    juce::AudioChannelSet channels;
};

// Each layout keeps a fixed id, so a chosen id names the same layout whichever layouts the
// processor accepts; indices shift instead.
const PortsConfig configs[] = {
    { 0, "Stereo", juce::AudioChannelSet::stereo() },
    { 1, "Mono", juce::AudioChannelSet::mono() },
};

bool supportsOutput (const juce::AudioProcessor& processor, const juce::AudioChannelSet& channels)
{
    // A copy of the current layout, with only its first output bus swapped, is what gets tested;
    // the processor's own layout is left alone.
    auto layout = processor.getBusesLayout();
    if (layout.outputBuses.isEmpty())
        return false;

    layout.outputBuses.getReference (0) = channels;
    return processor.checkBusesLayoutSupported (layout);
}

/** The index-th of the configurations this processor accepts, or null. */
const PortsConfig* supportedConfig (const juce::AudioProcessor& processor, uint32_t index)
{
    // index counts down only over supported entries: if only Mono is accepted, index 0 returns
    // Mono and index 1 returns null.
    for (const auto& config : configs)
        if (supportsOutput (processor, config.channels) && index-- == 0)
            return &config;

    return nullptr;
}

const PortsConfig* configWithId (const juce::AudioProcessor& processor, clap_id id)
{
    for (const auto& config : configs)
        if (config.id == id && supportsOutput (processor, config.channels))
            return &config;

    return nullptr;
}

// Hosts read every text we hand them without checking for null (some validators abort on
// it), so a port without a type, or a missing main input, gets the empty text.
constexpr const char* noPortType = "";

const char* portType (uint32_t channels)
{
    // Only 1 and 2 channels have CLAP type names; 6 channels, for example, gets the empty text.
    return channels == 1 ? CLAP_PORT_MONO : channels == 2 ? CLAP_PORT_STEREO : noPortType;
}

void copyName (char* destination, const char* text)
{
    juce::String (text).copyToUTF8 (destination, CLAP_NAME_SIZE);
}

uint32_t CLAP_ABI portsCount (const clap_plugin_t* p, bool isInput)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr ? self->audioPortCount (isInput) : 0;
}

bool CLAP_ABI portsGet (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && info != nullptr && self->audioPortInfo (index, isInput, *info);
}

uint32_t CLAP_ABI configsCount (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr ? self->audioPortsConfigCount() : 0;
}

bool CLAP_ABI configsGet (const clap_plugin_t* p, uint32_t index, clap_audio_ports_config_t* config)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && config != nullptr && self->audioPortsConfigInfo (index, *config);
}

bool CLAP_ABI configsSelect (const clap_plugin_t* p, clap_id id)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->selectAudioPortsConfig (id);
}
} // namespace

const clap_plugin_audio_ports_t audioPortsExtension { portsCount, portsGet };
const clap_plugin_audio_ports_config_t audioPortsConfigExtension { configsCount, configsGet, configsSelect };

//==============================================================================
uint32_t ClapPluginInstance::audioPortCount (bool isInput) const
{
    if (processor == nullptr || isInput)
        return 0;

    // At most one port is reported, for bus 0, however many output buses the processor has.
    return processor->getBusCount (false) > 0 ? 1 : 0;
}

bool ClapPluginInstance::audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    // audioPortCount already answers 0 for a null processor, for inputs and for no output bus, so
    // bus 0 exists below.
    if (index >= audioPortCount (isInput))
        return false;

    const auto* bus = processor->getBus (false, 0);
    const auto channels = (uint32_t) bus->getNumberOfChannels();

    info = {};
    info.id = outputPortId;
    bus->getName().copyToUTF8 (info.name, CLAP_NAME_SIZE);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = channels;
    info.port_type = portType (channels);
    // There is no input to share a buffer with, so no in-place pair.
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

uint32_t ClapPluginInstance::audioPortsConfigCount() const
{
    uint32_t count = 0;
    if (processor != nullptr)
        while (supportedConfig (*processor, count) != nullptr)
            ++count;
    return count;
}

bool ClapPluginInstance::audioPortsConfigInfo (uint32_t index, clap_audio_ports_config_t& config) const
{
    const auto* found = processor != nullptr ? supportedConfig (*processor, index) : nullptr;
    if (found == nullptr)
        return false;

    const auto& entry = *found;
    // The channel count comes from the layout entry, not from the bus's current state.
    const auto channels = (uint32_t) entry.channels.size();

    config = {};
    config.id = entry.id;
    copyName (config.name, entry.name);
    config.input_port_count = 0;
    config.output_port_count = 1;
    config.has_main_input = false;
    config.main_input_channel_count = 0;
    config.main_input_port_type = noPortType;
    config.has_main_output = true;
    config.main_output_channel_count = channels;
    config.main_output_port_type = portType (channels);
    return true;
}

bool ClapPluginInstance::selectAudioPortsConfig (clap_id id)
{
    // Layouts change only while the processor is not prepared, on the main thread.
    if (processor == nullptr || active || ! isMainThread())
        return false;

    // Looked up by id and checked against the processor again, so an id for a layout the processor
    // no longer accepts fails.
    const auto* entry = configWithId (*processor, id);
    if (entry == nullptr)
        return false;

    auto layout = processor->getBusesLayout();
    layout.outputBuses.getReference (0) = entry->channels;
    // Whatever setBusesLayout answers is passed straight back to the host.
    return processor->setBusesLayout (layout);
}

} // namespace murlo::clap
