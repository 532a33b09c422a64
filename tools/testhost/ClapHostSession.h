#pragma once

#include "clap/abi/clap.h"
#include "tools/testhost/HostEvents.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace murlo::testhost
{

/** Which host extensions the session offers; tests switch some off to play a sparse host. */
struct HostFeatures
{
    bool timerSupport = true;
    bool posixFdSupport = true;
    bool threadCheck = true;
    bool params = true;
    bool state = true;
    bool gui = true;
};

struct AudioPort { clap_id id; std::string name; uint32_t flags; uint32_t channels; std::string type; };
struct NotePort { clap_id id; std::string name; uint32_t supportedDialects; uint32_t preferredDialect; };
struct ParamInfo { clap_id id; std::string name; uint32_t flags; double minValue; double maxValue; double defaultValue; };

struct NoteToPlay { double startSeconds; int key; double velocity; double lengthSeconds; int channel = 0; };
struct PitchBendToPlay { double timeSeconds; int value; int channel = 0; };   // value 0..16383, centre 8192
struct TransportSettings { double bpm = 120.0; int numerator = 4; int denominator = 4; bool playing = true; };

struct RenderSettings
{
    double sampleRate = 48000.0;
    uint32_t blockSize = 256;
    uint32_t maxBlockSize = 256;    // what the plug-in is activated with
    double seconds = 1.0;
    double prerollSeconds = 0.0;    // silent blocks paced in real time first, not recorded
    std::function<bool()> prerollUntil; // if set, the pre-roll goes on a block at a time until it holds (at most prerollLimitSeconds)
    bool offline = false;           // tell the plug-in it renders offline (clap.render), as a bounce does
    std::vector<NoteToPlay> notes;
    std::vector<PitchBendToPlay> pitchBends;
    std::optional<TransportSettings> transport;
};

struct Rendering
{
    uint32_t channels = 0;
    double sampleRate = 0.0;
    std::vector<float> interleaved;
    std::vector<AnyEvent> outputEvents;
    int processErrors = 0;
    uint64_t prerollFrames = 0;     // the silent frames run before the recorded ones
};

/** The longest pre-roll a condition (RenderSettings::prerollUntil) may stretch it to. */
constexpr double prerollLimitSeconds = 30.0;

class RealTimeAudio;

/** One plug-in instance inside our host: the host side of CLAP (its extensions, its main
    thread services) plus the calls a DAW makes. The thread that builds the session plays the
    host's main thread. Processing runs either on that thread too (process(), render()), or,
    as in a DAW, on an audio thread of its own paced by the clock (startAudioThread()). */
class ClapHostSession
{
public:
    explicit ClapHostSession (HostFeatures features = {});
    ~ClapHostSession();

    ClapHostSession (const ClapHostSession&) = delete;
    ClapHostSession& operator= (const ClapHostSession&) = delete;

    /** Creates and initialises the plug-in with this id (the first one when empty). */
    bool create (const clap_plugin_factory_t& factory, const std::string& pluginId, std::string& error);
    void destroy();

    const clap_plugin_t* plugin() const noexcept { return instance; }
    const void* extension (const char* id) const;

    //==============================================================================
    std::vector<AudioPort> audioPorts (bool input) const;
    std::vector<NotePort> notePorts (bool input) const;
    /** Chooses the audio-ports configuration whose main output has this many channels. */
    bool selectOutputChannels (uint32_t channels);

    std::vector<ParamInfo> params() const;
    std::optional<ParamInfo> findParam (const std::string& name) const;
    std::optional<double> paramValue (clap_id id) const;
    std::optional<std::string> valueToText (clap_id id, double value) const;
    std::optional<double> textToValue (clap_id id, const std::string& text) const;
    /** Sends one value through params.flush, as a host does while not processing. */
    std::vector<AnyEvent> setParam (clap_id id, double value);
    /** Refused (nothing sent) while the audio thread runs: the plug-in then takes parameter
        events from process only. */
    std::vector<AnyEvent> flush (const InputEventList& in);

    //==============================================================================
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    bool isActive() const noexcept { return active; }
    uint32_t outputChannelCount() const noexcept { return outputChannels; }

    /** One process call on planar buffers of the main output's channel count. */
    clap_process_status process (uint32_t frames, const InputEventList& in, std::vector<std::vector<float>>& audio,
                                 OutputEventList& out, const clap_event_transport_t* transport = nullptr);

    /** Activates, renders the whole settings block by block, deactivates. The plug-in is told
        the settings' render mode; either way the blocks follow each other without pause. */
    bool render (const RenderSettings& settings, Rendering& result, std::string& error);

    /** Activates with the settings' rate and block, then plays them in real time on an audio
        thread of ours until stopAudioThread(), while this thread goes on as the main thread
        (pump it with runMainThread()). Keeps the first settings.seconds of output when record
        is set. While it runs, activation and params.flush are refused. */
    bool startAudioThread (const RenderSettings& settings, bool record, std::string& error);
    /** Stops processing on the audio thread, ends it, deactivates; returns what was recorded. */
    Rendering stopAudioThread();
    bool audioThreadRunning() const noexcept { return realTime != nullptr; }
    /** The running audio thread, for what it has played so far; null when none runs. */
    const RealTimeAudio* audioThread() const noexcept { return realTime.get(); }

    //==============================================================================
    /** Saves through streams that take at most chunk bytes per write. */
    bool saveState (std::vector<uint8_t>& data, size_t chunk = SIZE_MAX);
    /** Loads through streams that give at most chunk bytes per read, failing after failAfter bytes. */
    bool loadState (const std::vector<uint8_t>& data, size_t chunk = SIZE_MAX, std::optional<size_t> failAfter = {});

    //==============================================================================
    /** Plays one round of the host's main-thread loop: requested callbacks, every registered
        timer once, and every registered descriptor that is ready. */
    void runMainThread();

    // What the plug-in asked of the host.
    std::vector<clap_id> timers;
    std::vector<int> fds;
    // These three the plug-in may ask for from any of its threads.
    std::atomic<int> flushRequests { 0 };
    std::atomic<int> callbackRequests { 0 };
    std::atomic<int> restartRequests { 0 };
    std::vector<uint32_t> paramRescans;
    int dirtyMarks = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    /** Answers the editor's resize requests (after they are recorded); refused when empty. */
    std::function<bool (uint32_t width, uint32_t height)> onResizeRequest;

private:
    static const void* CLAP_ABI hostGetExtension (const clap_host_t* host, const char* id);
    /** Tells a plug-in that offers clap.render whether it renders offline. */
    void setRenderMode (bool offline);
    static ClapHostSession& of (const clap_host_t* host) { return *static_cast<ClapHostSession*> (host->host_data); }

    HostFeatures features;
    clap_host_t host {};
    const clap_plugin_t* instance = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool active = false;
    std::atomic<bool> processing { false };
    std::atomic<bool> callbackPending { false };
    std::unique_ptr<RealTimeAudio> realTime;
    std::vector<float*> channelPointers;
    clap_id nextTimerId = 1;
    int64_t steadyTime = 0;
    uint32_t outputChannels = 2;
};

} // namespace murlo::testhost
