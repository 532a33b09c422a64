#pragma once

#include "clap/abi/clap.h"
#include "clap/wrapper/ClapEmbeddedEditor.h"
#include "clap/wrapper/ClapPlayHead.h"
#include "clap/wrapper/HostRunLoop.h"
#include "clap/wrapper/OutputEventQueue.h"
#include "clap/wrapper/ParameterMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace murlo::clap
{

/** One plug-in instance as the host sees it: a juce::AudioProcessor behind CLAP's C tables.

    The host holds a pointer to `plugin`, whose plugin_data points back here; every C entry is
    a tiny trampoline into one member function below. Each extension lives in its own file
    (ClapAudioPorts.cpp, ClapParams.cpp, ...), and ClapExtensions.cpp lists them for the host.
*/
class ClapPluginInstance final : private juce::AudioProcessorListener
{
public:
    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

    ClapPluginInstance (const clap_host_t& host, const clap_plugin_descriptor_t& descriptor, ProcessorFactory createProcessor);
    ~ClapPluginInstance() override;

    const clap_plugin_t* getClapPlugin() const noexcept { return &plugin; }
    /** The instance behind a host's plug-in pointer, or null for a pointer that isn't ours. */
    static ClapPluginInstance* from (const clap_plugin_t* plugin) noexcept;

    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }

    //==============================================================================
    // Lifecycle (ClapPluginInstance.cpp)
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    const void* getExtension (const char* id) const;   // ClapExtensions.cpp
    void onMainThread();

    //==============================================================================
    // Processing (ClapProcess.cpp)
    clap_process_status process (const clap_process_t& process);

    //==============================================================================
    // Audio ports and their configurations (ClapAudioPorts.cpp)
    uint32_t audioPortCount (bool isInput) const;
    bool audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t audioPortsConfigCount() const;
    bool audioPortsConfigInfo (uint32_t index, clap_audio_ports_config_t& config) const;
    bool selectAudioPortsConfig (clap_id configId);

    //==============================================================================
    // Note ports (ClapNotePorts.cpp)
    uint32_t notePortCount (bool isInput) const;
    bool notePortInfo (uint32_t index, bool isInput, clap_note_port_info_t& info) const;

    //==============================================================================
    // Parameters (ClapParams.cpp)
    uint32_t paramCount() const;
    bool paramInfo (uint32_t index, clap_param_info_t& info) const;
    bool paramValue (clap_id id, double& value) const;
    bool paramValueToText (clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool paramTextToValue (clap_id id, const char* text, double& value) const;
    void paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out);

    //==============================================================================
    // State (ClapState.cpp)
    bool saveState (const clap_ostream_t& stream);
    bool loadState (const clap_istream_t& stream);

    //==============================================================================
    // Editor embedded in the host's X11 window (ClapGui.cpp)
    static bool guiIsApiSupported (const char* api, bool isFloating);
    bool guiCreate (const char* api, bool isFloating);
    void guiDestroy();
    bool guiGetSize (uint32_t* width, uint32_t* height) const;
    bool guiCanResize() const;
    bool guiGetResizeHints (clap_gui_resize_hints_t* hints) const;
    bool guiAdjustSize (uint32_t* width, uint32_t* height) const;
    bool guiSetSize (uint32_t width, uint32_t height);
    bool guiSetParent (const clap_window_t* window);
    bool guiShow (bool shouldBeVisible);

    //==============================================================================
    // Render mode (ClapRender.cpp): offline renders reach the processor as isNonRealtime()
    bool setRenderMode (clap_plugin_render_mode mode);

    //==============================================================================
    // Run loop (ClapRunLoop.cpp)
    void onTimer (clap_id timerId);
    void onFd (int fd, clap_posix_fd_flags_t flags);

    /** Largest block handed to processBlock in one piece; bigger host blocks are split. */
    static constexpr uint32_t largestPreparedBlock = 16384;
    static constexpr uint32_t defaultBlockSize = 256;
    static constexpr double defaultSampleRate = 44100.0;
    /** Bytes of MIDI one sub-block can carry; more is dropped rather than allocated. */
    static constexpr int midiCapacityBytes = 32768;

private:
    //==============================================================================
    // juce::AudioProcessorListener: the processor's own parameter changes go to the host.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    void queueNotice (ParameterNotice::Kind kind, int index, float value);
    bool isMainThread() const;
    bool isAudioThread() const;
    /** The main thread, and JUCE's message thread: where the editor lives (ClapGui.cpp). */
    bool isGuiThread() const;

    // ClapProcess.cpp
    void applyParameterEvent (const clap_event_header_t& event);
    void addMidiEvent (const clap_event_header_t& event, int sampleInSubBlock);
    /** Applies one core input event at this time of the block: a parameter value, the
        transport, or a note or MIDI event for the sub-block starting at subBlockStart. */
    void applyEvent (const clap_event_header_t& event, uint32_t time, uint32_t subBlockStart);
    void renderSubBlock (const clap_process_t& process, uint32_t start, uint32_t length);
    void forwardMidiOutput (const clap_output_events_t* out, uint32_t start);
    /** Hands queued parameter notices to the host; one consumer at a time. */
    void deliverNotices (const clap_output_events_t* out, uint32_t time);

    template <typename Extension>
    const Extension* hostExtension (const char* id) const
    {
        return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
    }

    //==============================================================================
    // JUCE must outlive everything below: it is initialised first and shut down last, and its
    // reference count keeps it alive while any instance of the process exists.
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    const clap_host_t& host;
    const clap_plugin_descriptor_t& descriptor;
    ProcessorFactory createProcessor;
    clap_plugin_t plugin {};

    const clap_host_params_t* hostParams = nullptr;
    const clap_host_thread_check_t* hostThreadCheck = nullptr;
    const clap_host_audio_ports_t* hostAudioPorts = nullptr;
    const clap_host_state_t* hostState = nullptr;

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ParameterMap> parameters;
    std::unique_ptr<OutputEventQueue> notices;
    std::unique_ptr<std::atomic<bool>[]> valueNoticeLost;   // per parameter: a value didn't fit the queue
    std::atomic<bool> noticeConsumerBusy { false };
    std::atomic<bool> flushRequested { false };
    std::atomic<bool> parameterInfoChanged { false };
    std::atomic<juce::Thread::ThreadID> stateLoadingThread { nullptr };
    std::unique_ptr<HostRunLoop> runLoop;
    std::unique_ptr<ClapEmbeddedEditor> editor;   // while the host shows the editor

    bool active = false;
    std::atomic<bool> processing { false };
    double sampleRate = defaultSampleRate;
    uint32_t preparedBlockSize = defaultBlockSize;

    juce::AudioBuffer<float> scratch;     // stands in for channels the host did not give us
    juce::AudioBuffer<float> blockView;   // refers to the host's buffers, never allocates
    juce::MidiBuffer midi;
    int midiBytesUsed = 0;
    ClapPlayHead playHead;

    JUCE_DECLARE_NON_COPYABLE (ClapPluginInstance)
};

} // namespace murlo::clap
