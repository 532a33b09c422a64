/*
 * Hosts one CLAP plug-in instance for tests and records what the plug-in asks of its host. The
 * clap_host_t built here hands out shared static extension tables, and their callbacks write
 * counters, timers, descriptors and resize requests into the session that owns the host. The
 * expected order is create, activate, startProcessing, process or render, deactivate, destroy. The
 * real-time path hands processing to RealTimeAudio instead. runMainThread() is the single place
 * where pending callbacks, timers and ready descriptors are delivered. State is saved and loaded
 * through in-memory streams that can cap each call's size and inject a read failure.
 */
#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/RealTimeAudio.h"
#include "tools/testhost/RenderTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <thread>
#include <utility>

namespace murlo::testhost
{
namespace
{
// Per thread, and true only while a process or start/stop-processing call runs on it. The
// thread-check extension reports the audio thread from this flag.
thread_local bool inAudioCallback = false;

// Sets the flag for the scope's lifetime. The destructor clears it outright rather than restoring
// an earlier value.
struct ScopedAudioCallback
{
    ScopedAudioCallback()  { inAudioCallback = true; }
    ~ScopedAudioCallback() { inAudioCallback = false; }
};

template <typename Extension>
const Extension* pluginExtension (const clap_plugin_t* plugin, const char* id)
{
    // A missing plug-in yields null, so every query below reports "no extension" instead of
    // calling through null.
    return plugin != nullptr ? static_cast<const Extension*> (plugin->get_extension (plugin, id)) : nullptr;
}

// Shared context for the state streams. out is set when saving and in when loading. position is
// the read cursor. chunk caps the bytes each read or write may move. failAfter makes reads fail
// once position reaches it.
struct ByteStream
{
    std::vector<uint8_t>* out = nullptr;
    const std::vector<uint8_t>* in = nullptr;
    size_t position = 0;
    size_t chunk = SIZE_MAX;
    std::optional<size_t> failAfter;
};
} // namespace

ClapHostSession::ClapHostSession (HostFeatures f) : features (f)
{
    host.clap_version = CLAP_VERSION_INIT;
    // Puts this session in host_data, which is how every static callback below finds the session
    // it belongs to.
    host.host_data = this;
    host.name = "murlo_testhost";
    host.vendor = "Korvex";
    host.url = "";
    host.version = "1.0.0";
    host.get_extension = hostGetExtension;
    // Restarts and process requests are not acted on; restarts are only counted.
    host.request_restart = [] (const clap_host_t* h) { ++of (h).restartRequests; };
    host.request_process = [] (const clap_host_t*) {};
    host.request_callback = [] (const clap_host_t* h)
    {
        ++of (h).callbackRequests;
        // Only flags the request; on_main_thread is called on the next runMainThread() turn.
        of (h).callbackPending = true;
    };
}

ClapHostSession::~ClapHostSession()
{
    destroy();
}

// The tables are static and shared by all sessions; each callback finds its own session from the
// host pointer it receives. Only extensions enabled in features are offered, and unknown ids
// return null.
const void* CLAP_ABI ClapHostSession::hostGetExtension (const clap_host_t* h, const char* id)
{
    if (h == nullptr || id == nullptr)
        return nullptr;

    auto& self = of (h);

    // Ids come from nextTimerId in increasing order. The requested period is ignored:
    // runMainThread() fires every registered timer on every turn.
    static const clap_host_timer_support_t timerSupport {
        [] (const clap_host_t* h, uint32_t, clap_id* id)
        {
            auto& s = of (h);
            *id = s.nextTimerId++;
            s.timers.push_back (*id);
            return true;
        },
        [] (const clap_host_t* h, clap_id id)
        {
            // Unregistering an id that was never handed out, or was already removed, reports
            // failure.
            auto& t = of (h).timers;
            const auto it = std::find (t.begin(), t.end(), id);
            if (it == t.end())
                return false;
            t.erase (it);
            return true;
        },
    };

    static const clap_host_posix_fd_support_t fdSupport {
        [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t)
        {
            auto& f = of (h).fds;
            // Registering the same descriptor twice is refused. The flags are ignored, since every
            // descriptor is polled for POLLIN only.
            if (std::find (f.begin(), f.end(), fd) != f.end())
                return false;
            f.push_back (fd);
            return true;
        },
        [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t)
        {
            auto& f = of (h).fds;
            // Modify stores no flags; it succeeds exactly when the descriptor is registered.
            return std::find (f.begin(), f.end(), fd) != f.end();
        },
        [] (const clap_host_t* h, int fd)
        {
            auto& f = of (h).fds;
            const auto it = std::find (f.begin(), f.end(), fd);
            if (it == f.end())
                return false;
            f.erase (it);
            return true;
        },
    };

    // The audio thread is whichever thread is inside a processing call: ours in real time, or
    // the main thread itself while it renders offline.
    static const clap_host_thread_check_t threadCheck {
        [] (const clap_host_t* h) { return std::this_thread::get_id() == of (h).mainThread && ! inAudioCallback; },
        [] (const clap_host_t*) { return inAudioCallback; },
    };

    // Each rescan's flags are kept in call order. Clear requests are ignored, and flush requests
    // are only counted.
    static const clap_host_params_t params {
        [] (const clap_host_t* h, clap_param_rescan_flags flags) { of (h).paramRescans.push_back (flags); },
        [] (const clap_host_t*, clap_id, clap_param_clear_flags) {},
        [] (const clap_host_t* h) { ++of (h).flushRequests; },
    };

    static const clap_host_state_t state {
        [] (const clap_host_t* h) { ++of (h).dirtyMarks; },
    };

    // Hints, show/hide requests and the closed notice are not acted on; show and hide requests
    // always report failure.
    static const clap_host_gui_t gui {
        [] (const clap_host_t*) {},
        [] (const clap_host_t* h, uint32_t width, uint32_t height)
        {
            auto& s = of (h);
            // Recorded before the callback is asked, so refused requests appear in the log too.
            s.resizeRequests.emplace_back (width, height);
            // Accepted only when a callback is installed and it agrees; with none, every request
            // is refused.
            return s.onResizeRequest != nullptr && s.onResizeRequest (width, height);
        },
        [] (const clap_host_t*) { return false; },
        [] (const clap_host_t*) { return false; },
        [] (const clap_host_t*, bool) {},
    };

    if (self.features.timerSupport && std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)   return &timerSupport;
    if (self.features.gui && std::strcmp (id, CLAP_EXT_GUI) == 0)                      return &gui;
    if (self.features.posixFdSupport && std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return &fdSupport;
    if (self.features.threadCheck && std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)     return &threadCheck;
    if (self.features.params && std::strcmp (id, CLAP_EXT_PARAMS) == 0)                return &params;
    if (self.features.state && std::strcmp (id, CLAP_EXT_STATE) == 0)                  return &state;
    return nullptr;
}

//==============================================================================
bool ClapHostSession::create (const clap_plugin_factory_t& factory, const std::string& pluginId, std::string& error)
{
    // Any previous instance is fully torn down first, so one session holds at most one plug-in.
    destroy();

    std::string id = pluginId;
    // An empty id picks the factory's first descriptor.
    if (id.empty())
    {
        auto* descriptor = factory.get_plugin_count (&factory) > 0 ? factory.get_plugin_descriptor (&factory, 0) : nullptr;
        if (descriptor == nullptr || descriptor->id == nullptr)
        {
            error = "the factory offers no plug-in";
            return false;
        }
        id = descriptor->id;
    }

    instance = factory.create_plugin (&factory, &host, id.c_str());
    if (instance == nullptr)
    {
        error = "create_plugin failed for " + id;
        return false;
    }

    if (! instance->init (instance))
    {
        error = "init failed for " + id;
        // A plug-in that fails init is destroyed without activation or deactivation.
        instance->destroy (instance);
        instance = nullptr;
        return false;
    }

    const auto ports = audioPorts (false);
    // The first output port's channel count becomes the number of buffers process() hands out;
    // with no output ports, it is zero.
    outputChannels = ports.empty() ? 0 : ports.front().channels;
    return true;
}

void ClapHostSession::destroy()
{
    if (instance == nullptr)
        return;

    // Processing ends on the audio thread before anything is taken down under it.
    stopAudioThread();
    // stopAudioThread() runs first so that no audio call is in flight when the instance is
    // deactivated.
    deactivate();
    instance->destroy (instance);
    instance = nullptr;
    // Timers and descriptors belonged to the destroyed instance, so runMainThread() must not
    // deliver them to the next one.
    timers.clear();
    fds.clear();
}

const void* ClapHostSession::extension (const char* id) const
{
    return instance != nullptr ? instance->get_extension (instance, id) : nullptr;
}

//==============================================================================
std::vector<AudioPort> ClapHostSession::audioPorts (bool input) const
{
    std::vector<AudioPort> result;
    auto* ports = pluginExtension<clap_plugin_audio_ports_t> (instance, CLAP_EXT_AUDIO_PORTS);
    if (ports == nullptr)
        return result;

    for (uint32_t i = 0, n = ports->count (instance, input); i < n; ++i)
    {
        clap_audio_port_info_t info {};
        // Ports whose get fails are skipped, so a vector index need not equal the plug-in's port
        // index.
        if (ports->get (instance, i, input, &info))
            result.push_back ({ info.id, info.name, info.flags, info.channel_count, info.port_type != nullptr ? info.port_type : "" });
    }
    return result;
}

std::vector<NotePort> ClapHostSession::notePorts (bool input) const
{
    std::vector<NotePort> result;
    auto* ports = pluginExtension<clap_plugin_note_ports_t> (instance, CLAP_EXT_NOTE_PORTS);
    if (ports == nullptr)
        return result;

    for (uint32_t i = 0, n = ports->count (instance, input); i < n; ++i)
    {
        clap_note_port_info_t info {};
        if (ports->get (instance, i, input, &info))
            result.push_back ({ info.id, info.name, info.supported_dialects, info.preferred_dialect });
    }
    return result;
}

bool ClapHostSession::selectOutputChannels (uint32_t channels)
{
    auto* configs = pluginExtension<clap_plugin_audio_ports_config_t> (instance, CLAP_EXT_AUDIO_PORTS_CONFIG);
    // Port layouts are only changed while the plug-in is inactive and no audio thread runs.
    if (configs == nullptr || active || audioThreadRunning())
        return false;

    for (uint32_t i = 0, n = configs->count (instance); i < n; ++i)
    {
        clap_audio_ports_config_t config {};
        // The first config with a main output of the wanted width that select accepts wins. Asking
        // for 2 among mono and stereo configs selects the stereo one.
        if (configs->get (instance, i, &config) && config.has_main_output && config.main_output_channel_count == channels
            && configs->select (instance, config.id))
        {
            const auto ports = audioPorts (false);
            outputChannels = ports.empty() ? 0 : ports.front().channels;
            // Ports are re-read after the select, and success means the first output port really
            // has the requested width.
            return outputChannels == channels;
        }
    }
    return false;
}

std::vector<ParamInfo> ClapHostSession::params() const
{
    std::vector<ParamInfo> result;
    auto* p = pluginExtension<clap_plugin_params_t> (instance, CLAP_EXT_PARAMS);
    if (p == nullptr)
        return result;

    for (uint32_t i = 0, n = p->count (instance); i < n; ++i)
    {
        clap_param_info_t info {};
        // As with ports, parameters whose info cannot be read are left out.
        if (p->get_info (instance, i, &info))
            result.push_back ({ info.id, info.name, info.flags, info.min_value, info.max_value, info.default_value });
    }
    return result;
}

std::optional<ParamInfo> ClapHostSession::findParam (const std::string& name) const
{
    // Re-reads every parameter on each call and returns the first exact, case-sensitive name
    // match.
    for (auto& info : params())
        if (info.name == name)
            return info;
    return {};
}

std::optional<double> ClapHostSession::paramValue (clap_id id) const
{
    auto* p = pluginExtension<clap_plugin_params_t> (instance, CLAP_EXT_PARAMS);
    double value = 0.0;
    if (p == nullptr || ! p->get_value (instance, id, &value))
        return {};
    return value;
}

std::optional<std::string> ClapHostSession::valueToText (clap_id id, double value) const
{
    auto* p = pluginExtension<clap_plugin_params_t> (instance, CLAP_EXT_PARAMS);
    // Zero-filled and CLAP_NAME_SIZE long, so text the plug-in writes within the size it was given
    // stays terminated.
    char text[CLAP_NAME_SIZE] {};
    if (p == nullptr || ! p->value_to_text (instance, id, value, text, sizeof (text)))
        return {};
    return std::string (text);
}

std::optional<double> ClapHostSession::textToValue (clap_id id, const std::string& text) const
{
    auto* p = pluginExtension<clap_plugin_params_t> (instance, CLAP_EXT_PARAMS);
    double value = 0.0;
    if (p == nullptr || ! p->text_to_value (instance, id, text.c_str(), &value))
        return {};
    return value;
}

std::vector<AnyEvent> ClapHostSession::flush (const InputEventList& in)
{
    OutputEventList out;
    // Flushing is refused while the audio thread runs and returns no events; without a params
    // extension, the input is dropped the same way.
    if (audioThreadRunning())
        return out.events;

    if (auto* p = pluginExtension<clap_plugin_params_t> (instance, CLAP_EXT_PARAMS))
        p->flush (instance, in.clapList(), out.clapList());
    return out.events;
}

std::vector<AnyEvent> ClapHostSession::setParam (clap_id id, double value)
{
    InputEventList in;
    // The value change is stamped at time 0.
    in.add (makeParamValue (0, id, value));
    return flush (in);
}

//==============================================================================
bool ClapHostSession::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    // An already active plug-in reports false here, even though it is active.
    if (instance == nullptr || active || audioThreadRunning())
        return false;

    active = instance->activate (instance, sampleRate, minFrames, maxFrames);
    return active;
}

void ClapHostSession::deactivate()
{
    // Does nothing while the audio thread runs, so stopAudioThread() is the way out of real-time
    // playback.
    if (! active || audioThreadRunning())
        return;

    stopProcessing();
    instance->deactivate (instance);
    active = false;
}

bool ClapHostSession::startProcessing()
{
    // When inactive, this returns false; when processing is already running, it returns true
    // without calling the plug-in again.
    if (! active || processing)
        return processing;

    // Marks the calling thread as the audio thread, as it is for any processing call.
    ScopedAudioCallback audio;
    processing = instance->start_processing (instance);
    return processing;
}

void ClapHostSession::stopProcessing()
{
    if (! processing)
        return;

    ScopedAudioCallback audio;
    instance->stop_processing (instance);
    processing = false;
}

clap_process_status ClapHostSession::process (uint32_t frames, const InputEventList& in, std::vector<std::vector<float>>& audio,
                                              OutputEventList& out, const clap_event_transport_t* transport)
{
    // Poison the buffers: a plug-in that leaves a sample untouched shows up as NaN. Buffers
    // of a size seen before are reused, so the real-time audio thread stops allocating.
    audio.resize (outputChannels);
    // Every sample starts as NaN, so a plug-in that does not write all frames and channels shows
    // up as NaN in the result.
    for (auto& channel : audio)
        channel.assign (frames, std::nanf (""));

    // Reuses the member vector, so a steady block size needs no new pointer storage on each block.
    auto& pointers = channelPointers;
    pointers.clear();
    for (auto& channel : audio)
        pointers.push_back (channel.data());

    clap_audio_buffer_t output {};
    // With zero output channels, the plug-in gets a single output buffer with no channels and null
    // data.
    output.data32 = pointers.empty() ? nullptr : pointers.data();
    output.channel_count = (uint32_t) pointers.size();

    clap_process_t p {};
    p.steady_time = steadyTime;
    p.frames_count = frames;
    p.transport = transport;
    // No audio inputs are ever passed; only one output port is served.
    p.audio_inputs = nullptr;
    p.audio_inputs_count = 0;
    p.audio_outputs = &output;
    p.audio_outputs_count = 1;
    p.in_events = in.clapList();
    p.out_events = out.clapList();

    ScopedAudioCallback audioThread;
    const auto status = instance->process (instance, &p);
    // Advances after every call, preroll blocks included, so recorded frame 0 does not have steady
    // time 0 when a preroll ran.
    steadyTime += frames;
    return status;
}

bool ClapHostSession::render (const RenderSettings& settings, Rendering& result, std::string& error)
{
    if (instance == nullptr || settings.blockSize == 0 || settings.sampleRate <= 0.0 || settings.seconds < 0.0)
    {
        error = "nothing to render with";
        return false;
    }
    if (audioThreadRunning())
    {
        error = "the audio thread is playing";
        return false;
    }

    // Reactivates each time, so the render mode and block sizes are set for every render.
    deactivate();
    setRenderMode (settings.offline);
    if (! activate (settings.sampleRate, 1, settings.maxBlockSize) || ! startProcessing())
    {
        error = "the plug-in refused to activate";
        return false;
    }

    // A DAW calls the plug-in in real time, so its sample loaders have wall-clock time to
    // finish; a pre-roll gives them the same before the recorded part starts. On a loaded
    // machine a fixed time may not be enough: a condition then stretches it, in whole blocks.
    uint64_t prerolled = 0;
    {
        std::vector<std::vector<float>> discarded;
        const auto blockTime = std::chrono::duration<double> ((double) settings.blockSize / settings.sampleRate);
        // At 48000 Hz, 0.5 s of preroll gives 24000 frames. With 512-frame blocks, 47 blocks run,
        // because prerolled counts whole blocks and reaches 24064.
        const auto prerollFrames = (uint64_t) std::llround (std::max (0.0, settings.prerollSeconds) * settings.sampleRate);
        const auto limitFrames = (uint64_t) std::llround (prerollLimitSeconds * settings.sampleRate);
        const auto goOn = [&]
        {
            // The condition is consulted only after the fixed preroll is done, and it can extend
            // the preroll up to the limit at most.
            return prerolled < prerollFrames
                || (settings.prerollUntil != nullptr && prerolled < limitFrames && ! settings.prerollUntil());
        };

        while (goOn())
        {
            OutputEventList ignored;
            process (settings.blockSize, InputEventList {}, discarded, ignored, nullptr);
            runMainThread();
            prerolled += settings.blockSize;
            // Sleeps one block's duration each time, so the preroll takes roughly real time even
            // for offline renders.
            std::this_thread::sleep_for (blockTime);
        }
    }

    // At 44100 Hz, 2 s gives 88200 frames. With 512-frame blocks, that is 172 full blocks and a
    // last block of 136 frames.
    const auto totalFrames = (uint64_t) std::llround (settings.seconds * settings.sampleRate);
    RenderTimeline timeline (settings);

    result = {};
    result.prerollFrames = prerolled;
    result.channels = outputChannels;
    result.sampleRate = settings.sampleRate;
    result.interleaved.reserve ((size_t) (totalFrames * outputChannels));

    std::vector<std::vector<float>> audio;

    for (uint64_t frame = 0; frame < totalFrames;)
    {
        const auto frames = (uint32_t) std::min<uint64_t> (settings.blockSize, totalFrames - frame);

        InputEventList in;
        // The timeline supplies the events falling inside this block.
        timeline.eventsFor (frame, frames, in);

        clap_event_transport_t transport {};
        const auto hasTransport = timeline.transportAt (frame, transport);

        OutputEventList out;
        // Errors are counted, but rendering goes on; any error makes the whole render report
        // false.
        if (process (frames, in, audio, out, hasTransport ? &transport : nullptr) == CLAP_PROCESS_ERROR)
            ++result.processErrors;

        // Interleaved frame by frame, with the channels in order inside each frame.
        for (uint32_t i = 0; i < frames; ++i)
            for (auto& channel : audio)
                result.interleaved.push_back (channel[i]);

        result.outputEvents.insert (result.outputEvents.end(), out.events.begin(), out.events.end());

        // A DAW keeps its main thread turning while it renders.
        runMainThread();

        frame += frames;
    }

    // The plug-in is left inactive after every render that started processing.
    deactivate();
    return result.processErrors == 0;
}

bool ClapHostSession::startAudioThread (const RenderSettings& settings, bool record, std::string& error)
{
    if (instance == nullptr || settings.blockSize == 0 || settings.sampleRate <= 0.0 || settings.seconds < 0.0)
    {
        error = "nothing to play with";
        return false;
    }
    if (audioThreadRunning())
    {
        error = "the audio thread is already playing";
        return false;
    }

    deactivate();
    // Real-time playback always puts the plug-in in real-time render mode, whatever the settings
    // ask for.
    setRenderMode (false);
    if (! activate (settings.sampleRate, 1, settings.maxBlockSize))
    {
        error = "the plug-in refused to activate";
        return false;
    }

    auto audio = std::make_unique<RealTimeAudio> (*this, settings, record);
    // Processing is started by RealTimeAudio, not here; on failure, the activation is undone.
    if (! audio->start())
    {
        deactivate();
        error = "the plug-in refused to start processing";
        return false;
    }

    // Stored only after a successful start.
    realTime = std::move (audio);
    return true;
}

Rendering ClapHostSession::stopAudioThread()
{
    // With no audio thread, this returns an empty Rendering.
    if (realTime == nullptr)
        return {};

    realTime->stop();
    auto recording = realTime->takeRecording();
    // The audio object is gone before deactivate(), which does nothing while an audio thread runs.
    realTime.reset();
    deactivate();
    return recording;
}

void ClapHostSession::setRenderMode (bool offline)
{
    // Without a render extension, the mode request is silently dropped.
    if (auto* render = pluginExtension<clap_plugin_render_t> (instance, CLAP_EXT_RENDER))
        render->set (instance, offline ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
}

//==============================================================================
bool ClapHostSession::saveState (std::vector<uint8_t>& data, size_t chunk)
{
    auto* state = pluginExtension<clap_plugin_state_t> (instance, CLAP_EXT_STATE);
    if (state == nullptr)
        return false;

    data.clear();
    ByteStream context;
    context.out = &data;
    // A chunk of 0 becomes 1, so each call always moves at least one byte.
    context.chunk = std::max<size_t> (1, chunk);

    clap_ostream_t stream {};
    stream.ctx = &context;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& c = *static_cast<ByteStream*> (s->ctx);
        // Short writes make the plug-in loop: with a chunk of 4, a 10-byte write takes 4 bytes.
        const auto n = (size_t) std::min<uint64_t> (size, c.chunk);
        auto* bytes = static_cast<const uint8_t*> (buffer);
        c.out->insert (c.out->end(), bytes, bytes + n);
        return (int64_t) n;
    };

    return state->save (instance, &stream);
}

bool ClapHostSession::loadState (const std::vector<uint8_t>& data, size_t chunk, std::optional<size_t> failAfter)
{
    auto* state = pluginExtension<clap_plugin_state_t> (instance, CLAP_EXT_STATE);
    if (state == nullptr)
        return false;

    ByteStream context;
    context.in = &data;
    context.chunk = std::max<size_t> (1, chunk);
    context.failAfter = failAfter;

    clap_istream_t stream {};
    stream.ctx = &context;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& c = *static_cast<ByteStream*> (s->ctx);
        // Once the cursor reaches failAfter, every read returns -1.
        if (c.failAfter && c.position >= *c.failAfter)
            return -1;

        // The read is capped by the request, the chunk and the bytes left; at the end of the data,
        // it returns 0.
        auto n = (size_t) std::min<uint64_t> ({ size, (uint64_t) c.chunk, (uint64_t) (c.in->size() - c.position) });
        // Stops exactly at the failure point. With 10 bytes, a chunk of 4 and failAfter 6, reads
        // return 4, then 2, then -1.
        if (c.failAfter)
            n = std::min (n, *c.failAfter - c.position);

        if (n > 0)   // an empty state has no data() to copy from
            std::memcpy (buffer, c.in->data() + c.position, n);
        c.position += n;
        return (int64_t) n;
    };

    return state->load (instance, &stream);
}

//==============================================================================
void ClapHostSession::runMainThread()
{
    if (instance == nullptr)
        return;

    // The flag is cleared before the call, so a request made inside on_main_thread waits for the
    // next turn.
    if (callbackPending.exchange (false))
        instance->on_main_thread (instance);

    // Iterates over a copy, so a timer callback may register or unregister timers without breaking
    // the loop.
    if (auto* timer = pluginExtension<clap_plugin_timer_support_t> (instance, CLAP_EXT_TIMER_SUPPORT))
        for (auto id : std::vector<clap_id> (timers))
            timer->on_timer (instance, id);

    if (auto* fd = pluginExtension<clap_plugin_posix_fd_support_t> (instance, CLAP_EXT_POSIX_FD_SUPPORT); fd != nullptr && ! fds.empty())
    {
        std::vector<pollfd> waiting;
        for (auto descriptor : fds)
            waiting.push_back ({ descriptor, POLLIN, 0 });

        // Zero timeout: ready descriptors get on_fd, and a descriptor with POLLIN set reports
        // READ, even together with an error or hang-up; any other event reports ERROR.
        if (poll (waiting.data(), waiting.size(), 0) > 0)
            for (auto& w : waiting)
                if (w.revents != 0)
                    fd->on_fd (instance, w.fd, (w.revents & POLLIN) != 0 ? CLAP_POSIX_FD_READ : CLAP_POSIX_FD_ERROR);
    }
}

} // namespace murlo::testhost
