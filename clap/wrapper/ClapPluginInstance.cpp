/*
 * Implements the lifecycle of a CLAP instance around a juce::AudioProcessor. The constructor fills
 * the C plugin table with trampolines that recover the instance through from() and forward to one
 * member each. init builds the processor, parameter map and notice queue once. activate and
 * deactivate prepare and release the processor on the main thread, and startProcessing and
 * stopProcessing flip the flag read by queueNotice. The processor's own parameter changes arrive
 * through the listener callbacks and are queued as notices. The host is asked to flush, or to call
 * back on its main thread, when nothing else would drain them.
 */
#include "clap/wrapper/ClapPluginInstance.h"

#include <cmath>

namespace murlo::clap
{
namespace
{
// The host's plug-in table: each entry finds the instance and calls one member.
bool CLAP_ABI pluginInit (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->init();
}

void CLAP_ABI pluginDestroy (const clap_plugin_t* p)
{
    // from() yields null for a pointer that is not ours, and deleting null does nothing, so such a
    // call is ignored.
    delete ClapPluginInstance::from (p);
}

bool CLAP_ABI pluginActivate (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->activate (rate, minFrames, maxFrames);
}

void CLAP_ABI pluginDeactivate (const clap_plugin_t* p)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->deactivate();
}

bool CLAP_ABI pluginStartProcessing (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->startProcessing();
}

void CLAP_ABI pluginStopProcessing (const clap_plugin_t* p)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->stopProcessing();
}

void CLAP_ABI pluginReset (const clap_plugin_t* p)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->reset();
}

clap_process_status CLAP_ABI pluginProcess (const clap_plugin_t* p, const clap_process_t* process)
{
    auto* self = ClapPluginInstance::from (p);
    // A null process struct is reported as an error rather than dereferenced.
    return self != nullptr && process != nullptr ? self->process (*process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_ABI pluginGetExtension (const clap_plugin_t* p, const char* id)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && id != nullptr ? self->getExtension (id) : nullptr;
}

void CLAP_ABI pluginOnMainThread (const clap_plugin_t* p)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->onMainThread();
}

// The queue holds the larger of 1024 and 16 per parameter. For example, 100 parameters give 1600
// slots and 20 parameters give 1024.
constexpr size_t noticesPerParameter = 16;
constexpr size_t minimumNoticeCapacity = 1024;
} // namespace

//==============================================================================
ClapPluginInstance::ClapPluginInstance (const clap_host_t& hostToUse, const clap_plugin_descriptor_t& desc, ProcessorFactory factory)
    : host (hostToUse), descriptor (desc), createProcessor (std::move (factory))
{
    // The host creates instances on its main thread: that is where JUCE's messages must run.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    plugin.desc = &descriptor;
    // from() reads this back and also checks that the instance's own plugin member is the table it
    // was called with.
    plugin.plugin_data = this;
    plugin.init = pluginInit;
    plugin.destroy = pluginDestroy;
    plugin.activate = pluginActivate;
    plugin.deactivate = pluginDeactivate;
    plugin.start_processing = pluginStartProcessing;
    plugin.stop_processing = pluginStopProcessing;
    plugin.reset = pluginReset;
    plugin.process = pluginProcess;
    plugin.get_extension = pluginGetExtension;
    plugin.on_main_thread = pluginOnMainThread;
}

ClapPluginInstance::~ClapPluginInstance()
{
    // A host may destroy an active instance; release the processor the proper way first.
    if (active)
        deactivate();

    // Detached before the processor is destroyed, so callbacks fired during its teardown do not
    // reach queueNotice on a half-destroyed instance.
    if (processor != nullptr)
        processor->removeListener (this);

    // A host may destroy the instance with its editor open: the editor uses the processor.
    editor.reset();
    // The editor goes first because it uses the processor. The run loop goes last.
    processor.reset();
    runLoop.reset();
    plugin.plugin_data = nullptr;
}

ClapPluginInstance* ClapPluginInstance::from (const clap_plugin_t* p) noexcept
{
    if (p == nullptr || p->plugin_data == nullptr)
        return nullptr;

    auto* self = static_cast<ClapPluginInstance*> (p->plugin_data);
    return &self->plugin == p ? self : nullptr;
}

bool ClapPluginInstance::isMainThread() const
{
    if (hostThreadCheck != nullptr && hostThreadCheck->is_main_thread != nullptr)
        return hostThreadCheck->is_main_thread (&host);

    // Without the host's thread-check extension, every caller counts as the main thread.
    // isAudioThread answers false in the same case.
    return true;
}

bool ClapPluginInstance::isAudioThread() const
{
    if (hostThreadCheck != nullptr && hostThreadCheck->is_audio_thread != nullptr)
        return hostThreadCheck->is_audio_thread (&host);

    return false;
}

//==============================================================================
bool ClapPluginInstance::init()
{
    // Repeated init calls succeed without rebuilding anything.
    if (processor != nullptr)
        return true;

    // Any of these may be null if the host lacks the extension, and every user checks before
    // calling.
    hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);
    hostThreadCheck = hostExtension<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
    hostAudioPorts = hostExtension<clap_host_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    hostState = hostExtension<clap_host_state_t> (CLAP_EXT_STATE);

    processor = createProcessor();
    if (processor == nullptr)
        return false;

    processor->enableAllBuses();
    // No play head exists until process() sees a transport.
    processor->setPlayHead (nullptr);
    processor->setRateAndBufferSizeDetails (defaultSampleRate, (int) defaultBlockSize);

    parameters = std::make_unique<ParameterMap> (*processor);

    const auto parameterCount = (size_t) parameters->size();
    notices = std::make_unique<OutputEventQueue> (std::max (minimumNoticeCapacity, parameterCount * noticesPerParameter));
    // At least one element is allocated, so an instance with no parameters still has an array.
    // Only the real entries are cleared.
    valueNoticeLost = std::make_unique<std::atomic<bool>[]> (std::max<size_t> (parameterCount, 1));
    for (size_t i = 0; i < parameterCount; ++i)
        valueNoticeLost[i] = false;

    // Attached only after the map and queue exist, because every callback goes through
    // queueNotice, which uses both.
    processor->addListener (this);
    runLoop = std::make_unique<HostRunLoop> (host);
    return true;
}

bool ClapPluginInstance::activate (double newSampleRate, uint32_t, uint32_t maxFrames)
{
    if (processor == nullptr || ! isMainThread())
        return false;

    // A second activate releases the processor first, so prepareToPlay never runs twice without
    // releaseResources in between.
    if (active)
        deactivate();

    // A NaN, infinite, zero or negative rate falls back to 44100.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : defaultSampleRate;
    // A host maximum of 32768 becomes 16384, and process() splits larger blocks into pieces. A
    // maximum of 0 becomes 256.
    preparedBlockSize = maxFrames > 0 ? std::min (maxFrames, largestPreparedBlock) : defaultBlockSize;

    // All buffers the audio thread uses are sized here. Scratch gets at least two channels.
    const auto channels = std::max (2, processor->getTotalNumOutputChannels());
    scratch.setSize (channels, (int) preparedBlockSize);
    midi.ensureSize ((size_t) midiCapacityBytes);
    playHead.setSampleRate (sampleRate);

    processor->setRateAndBufferSizeDetails (sampleRate, (int) preparedBlockSize);
    // Single precision because rendering hands the processor the host's 32-bit buffers.
    processor->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    processor->prepareToPlay (sampleRate, (int) preparedBlockSize);

    active = true;
    return true;
}

void ClapPluginInstance::deactivate()
{
    if (! active || ! isMainThread())
        return;

    // Processing is cleared, so a host must call startProcessing again after the next activate.
    processing = false;
    processor->releaseResources();
    processor->setPlayHead (nullptr);
    active = false;
}

bool ClapPluginInstance::startProcessing()
{
    if (! active)
        return false;

    processing = true;
    return true;
}

void ClapPluginInstance::stopProcessing()
{
    processing = false;
}

void ClapPluginInstance::reset()
{
    if (processor == nullptr)
        return;

    midi.clear();
    processor->reset();
}

void ClapPluginInstance::onMainThread()
{
    if (processor == nullptr)
        return;

    // exchange consumes the flag, so a burst of info changes leads to one rescan. Texts, info and
    // values are rescanned together.
    if (parameterInfoChanged.exchange (false) && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO | CLAP_PARAM_RESCAN_VALUES);

    if (runLoop != nullptr)
        runLoop->onMainThread();
}

//==============================================================================
void ClapPluginInstance::queueNotice (ParameterNotice::Kind kind, int index, float value)
{
    // The queue does not exist before init, so notices raised earlier are dropped. Indices outside
    // the parameter map are dropped as well.
    if (notices == nullptr || index < 0 || index >= parameters->size())
        return;

    // A state load applies every value as a gesture; the host restored that state itself, so
    // it hears about it once, as a rescan, not as a user grabbing each control.
    if (stateLoadingThread.load() == juce::Thread::getCurrentThreadId())
        return;

    // A value that does not fit marks its parameter. deliverNotices then sends the parameter's
    // current value instead. A gesture notice that does not fit is not recorded.
    if (! notices->push ({ kind, index, value }) && kind == ParameterNotice::Kind::value)
        valueNoticeLost[(size_t) index] = true;

    // Outside processing nobody drains the queue: ask the host for a flush (once per burst).
    if (! processing.load() && hostParams != nullptr && hostParams->request_flush != nullptr
        && ! flushRequested.exchange (true))
        hostParams->request_flush (&host);
}

void ClapPluginInstance::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    queueNotice (ParameterNotice::Kind::value, index, newValue);
}

void ClapPluginInstance::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    queueNotice (ParameterNotice::Kind::gestureBegin, index, 0.0f);
}

void ClapPluginInstance::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    queueNotice (ParameterNotice::Kind::gestureEnd, index, 0.0f);
}

void ClapPluginInstance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Texts or names changed (e.g. new choice texts after a bank rescan): tell the host from
    // its main thread.
    if (details.parameterInfoChanged && ! parameterInfoChanged.exchange (true) && host.request_callback != nullptr)
        host.request_callback (&host);
}

} // namespace murlo::clap
