#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"
#include "clap/wrapper/StateStreams.h"

#include "processor/StateLoadReport.h"

// The host's session state: the processor's getStateInformation blob, byte for byte.

namespace murlo::clap
{
namespace
{
bool CLAP_ABI stateSave (const clap_plugin_t* p, const clap_ostream_t* stream)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && stream != nullptr && self->saveState (*stream);
}

bool CLAP_ABI stateLoad (const clap_plugin_t* p, const clap_istream_t* stream)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && stream != nullptr && self->loadState (*stream);
}
} // namespace

const clap_plugin_state_t stateExtension { stateSave, stateLoad };

bool ClapPluginInstance::saveState (const clap_ostream_t& stream)
{
    if (processor == nullptr || isAudioThread())
        return false;

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    return writeWholeStream (stream, blob.getData(), blob.getSize());
}

bool ClapPluginInstance::loadState (const clap_istream_t& stream)
{
    if (processor == nullptr || isAudioThread())
        return false;

    // Read everything first: a stream that fails half-way must leave the current state alone.
    juce::MemoryBlock blob;
    if (! readWholeStream (stream, blob, largestAcceptedState))
        return false;

    // A processor that can refuse a blob says so, and the host must hear it: it would
    // otherwise believe a session restored that was not. Others can only be trusted.
    auto* reporting = dynamic_cast<orrin::StateLoadReport*> (processor.get());
    const auto size = (int) blob.getSize();   // at most largestAcceptedState

    stateLoadingThread = juce::Thread::getCurrentThreadId();
    bool accepted = true;

    if (reporting != nullptr)
        accepted = reporting->loadStateBlob (blob.getData(), size);
    else
        processor->setStateInformation (blob.getData(), size);

    stateLoadingThread = nullptr;

    if (! accepted)
        return false;

    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_VALUES);

    return true;
}

} // namespace murlo::clap
