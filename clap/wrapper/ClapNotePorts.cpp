/*
 * Reports a note input when the processor accepts MIDI and a note output when it produces MIDI, at
 * most one port each way, through two C entry points that recover the instance and forward to
 * ClapPluginInstance.
 */
#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

// One note input that takes CLAP notes and MIDI, one note output for what the processor passes on.

namespace murlo::clap
{
namespace
{
uint32_t CLAP_ABI notePortsCount (const clap_plugin_t* p, bool isInput)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr ? self->notePortCount (isInput) : 0;
}

bool CLAP_ABI notePortsGet (const clap_plugin_t* p, uint32_t index, bool isInput, clap_note_port_info_t* info)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && info != nullptr && self->notePortInfo (index, isInput, *info);
}
} // namespace

const clap_plugin_note_ports_t notePortsExtension { notePortsCount, notePortsGet };

uint32_t ClapPluginInstance::notePortCount (bool isInput) const
{
    if (processor == nullptr)
        return 0;

    return (isInput ? processor->acceptsMidi() : processor->producesMidi()) ? 1 : 0;
}

bool ClapPluginInstance::notePortInfo (uint32_t index, bool isInput, clap_note_port_info_t& info) const
{
    // notePortCount also answers 0 for a null processor, so info is written only for a port that
    // exists.
    if (index >= notePortCount (isInput))
        return false;

    info = {};
    // Each direction has only index 0, so the ids 0 and 1 are what tell the two ports apart.
    info.id = isInput ? 0 : 1;
    // The input takes both CLAP notes and MIDI and prefers CLAP; the output offers MIDI only.
    info.supported_dialects = isInput ? (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI) : CLAP_NOTE_DIALECT_MIDI;
    info.preferred_dialect = isInput ? CLAP_NOTE_DIALECT_CLAP : CLAP_NOTE_DIALECT_MIDI;
    juce::String (isInput ? "Notes In" : "Notes Out").copyToUTF8 (info.name, CLAP_NAME_SIZE);
    return true;
}

} // namespace murlo::clap
