/*
 * Runs a ClapHostSession's real-time audio thread against a small CLAP plug-in that only records,
 * behind a mutex, which thread calls start, process and stop, what the host's thread-check says on
 * that thread, the absolute frame and type of each incoming event, and how many blocks carry
 * transport. Each output sample is set to its absolute frame number, so the host's recording can
 * be matched frame by frame. The global watching pointer lets the factory hand the session the
 * fixture's plug-in; SetUp sets it before session.create and TearDown clears it after destroy.
 * playUntil keeps the main thread running while the audio thread plays.
 */
#include <gtest/gtest.h>

#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/RealTimeAudio.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

// Our host's real-time audio thread, seen from a plug-in that only watches: which thread each
// call comes on and what the host's thread-check says there, which events arrive at which
// frame, and what the host records of its output.

using namespace murlo::testhost;

namespace
{
/** A plug-in that writes its own steady time as its output and notes what it is called with. */
struct WatchingPlugin
{
    // One observed call: the calling thread, then what is_main_thread and is_audio_thread answered
    // on it.
    struct Call { std::thread::id thread; bool mainSays; bool audioSays; };

    // Set by the factory's create before init runs; check is fetched in init, so here() is usable
    // only after a successful init.
    const clap_host_t* host = nullptr;
    const clap_host_thread_check_t* check = nullptr;
    clap_plugin_t plugin {};

    std::mutex lock;   // the test reads while the audio thread writes
    std::vector<Call> starts, processes, stops;
    std::vector<std::pair<int64_t, uint16_t>> notes;   // absolute frame, event type
    // Number of process calls whose transport pointer was not null.
    int transports = 0;

    Call here() const { return { std::this_thread::get_id(), check->is_main_thread (host), check->is_audio_thread (host) }; }

    // Recovers the watcher from plugin_data, which the constructor points at this object.
    static WatchingPlugin& of (const clap_plugin_t* p) { return *static_cast<WatchingPlugin*> (p->plugin_data); }

    WatchingPlugin()
    {
        plugin.plugin_data = this;
        // Init fails when the host offers no thread-check extension, so every later call can use
        // check without testing it.
        plugin.init = [] (const clap_plugin_t* p)
        {
            auto& self = of (p);
            self.check = static_cast<const clap_host_thread_check_t*> (self.host->get_extension (self.host, CLAP_EXT_THREAD_CHECK));
            return self.check != nullptr;
        };
        plugin.destroy = [] (const clap_plugin_t*) {};
        plugin.activate = [] (const clap_plugin_t*, double, uint32_t, uint32_t) { return true; };
        plugin.deactivate = [] (const clap_plugin_t*) {};
        plugin.start_processing = [] (const clap_plugin_t* p)
        {
            std::lock_guard<std::mutex> l (of (p).lock);
            of (p).starts.push_back (of (p).here());
            return true;
        };
        plugin.stop_processing = [] (const clap_plugin_t* p)
        {
            std::lock_guard<std::mutex> l (of (p).lock);
            of (p).stops.push_back (of (p).here());
        };
        plugin.reset = [] (const clap_plugin_t*) {};
        plugin.process = [] (const clap_plugin_t* p, const clap_process_t* process) -> clap_process_status
        {
            auto& self = of (p);
            std::lock_guard<std::mutex> l (self.lock);
            self.processes.push_back (self.here());
            self.transports += process->transport != nullptr ? 1 : 0;

            // Event times count from the block's start; adding steady_time gives the frame on the
            // host's whole timeline.
            for (uint32_t i = 0, n = process->in_events->size (process->in_events); i < n; ++i)
            {
                auto* event = process->in_events->get (process->in_events, i);
                self.notes.emplace_back (process->steady_time + event->time, event->type);
            }

            // Fills every channel of the first output port with its absolute frame number; a block
            // starting at steady time 500 writes 500, 501, 502 and so on.
            for (uint32_t c = 0; c < process->audio_outputs[0].channel_count; ++c)
                for (uint32_t i = 0; i < process->frames_count; ++i)
                    process->audio_outputs[0].data32[c][i] = (float) (process->steady_time + i);
            return CLAP_PROCESS_CONTINUE;
        };
        plugin.get_extension = [] (const clap_plugin_t*, const char* id) -> const void*
        {
            // No input ports and one main stereo output port; the index asked for is ignored since
            // there is only one.
            static const clap_plugin_audio_ports_t ports {
                [] (const clap_plugin_t*, bool input) -> uint32_t { return input ? 0 : 1; },
                [] (const clap_plugin_t*, uint32_t, bool, clap_audio_port_info_t* info)
                {
                    *info = {};
                    info->channel_count = 2;
                    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
                    return true;
                },
            };
            return std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0 ? &ports : nullptr;
        };
        plugin.on_main_thread = [] (const clap_plugin_t*) {};
    }
};

// Points at the current fixture's plug-in while a test runs, so the factory's create can return
// it.
WatchingPlugin* watching = nullptr;

// One descriptor; create ignores the requested id and always returns the watched plug-in.
const clap_plugin_factory_t watchingFactory {
    [] (const clap_plugin_factory_t*) -> uint32_t { return 1; },
    [] (const clap_plugin_factory_t*, uint32_t) -> const clap_plugin_descriptor_t*
    {
        static const clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, "test.watching", "Watching", "", "", "", "", "", "", nullptr };
        return &descriptor;
    },
    [] (const clap_plugin_factory_t*, const clap_host_t* host, const char*) -> const clap_plugin_t*
    {
        watching->host = host;
        return &watching->plugin;
    },
};

struct TestHostAudioThreads : ::testing::Test
{
    void SetUp() override
    {
        watching = &plugin;
        std::string error;
        ASSERT_TRUE (session.create (watchingFactory, "", error)) << error;
    }

    void TearDown() override
    {
        session.destroy();
        watching = nullptr;
    }

    /** Turns the main thread until the audio thread has played this many frames (bounded). */
    void playUntil (uint64_t frames)
    {
        // At most 4000 rounds of about a millisecond each, so a stalled audio thread ends the wait
        // instead of hanging; the test's own checks then fail.
        for (int i = 0; i < 4000 && session.audioThread()->framesPlayed() < frames; ++i)
        {
            session.runMainThread();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    WatchingPlugin plugin;
    ClapHostSession session;
};
} // namespace

// After about 4096 frames, start, stop and at least 16 process calls must all come on one thread
// other than the test's, where the host answers audio and not main, and the session must end
// inactive.
TEST_F (TestHostAudioThreads, ProcessingStartsRunsAndStopsOnTheAudioThreadWhichTheHostCallsSo)
{
    RenderSettings settings;
    std::string error;
    ASSERT_TRUE (session.startAudioThread (settings, false, error)) << error;

    // Meanwhile the main thread stays the main thread, and another thread is neither.
    EXPECT_TRUE (plugin.check->is_main_thread (plugin.host));
    EXPECT_FALSE (plugin.check->is_audio_thread (plugin.host));
    // A fresh thread is neither the main nor the audio thread in the host's view.
    std::thread ([this]
    {
        EXPECT_FALSE (plugin.check->is_main_thread (plugin.host));
        EXPECT_FALSE (plugin.check->is_audio_thread (plugin.host));
    }).join();

    playUntil (4096);
    session.stopAudioThread();

    ASSERT_EQ (plugin.starts.size(), 1u);
    ASSERT_EQ (plugin.stops.size(), 1u);
    ASSERT_GE (plugin.processes.size(), 16u);

    const auto audioThread = plugin.starts.front().thread;
    EXPECT_NE (audioThread, std::this_thread::get_id());
    std::vector<WatchingPlugin::Call> all (plugin.processes);
    all.push_back (plugin.starts.front());
    all.push_back (plugin.stops.front());
    for (const auto& call : all)
    {
        EXPECT_EQ (call.thread, audioThread);
        EXPECT_TRUE (call.audioSays);
        EXPECT_FALSE (call.mainSays);
    }
    EXPECT_FALSE (session.isActive());
}

TEST_F (TestHostAudioThreads, NotesArriveAtTheirFramesAfterThePrerollAndTheRecordingFollowsIt)
{
    RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 100;   // notes fall inside blocks, not on their edges
    settings.prerollSeconds = 0.01;
    settings.seconds = 0.05;
    settings.notes.push_back ({ 0.01, 60, 1.0, 0.02 });
    settings.transport = TransportSettings {};

    std::string error;
    // Started with true, the session records its output, whose completion is asserted below.
    ASSERT_TRUE (session.startAudioThread (settings, true, error)) << error;
    // 4800 frames covers the 500 pre-roll frames plus the 2400 recorded ones.
    playUntil (4800);
    ASSERT_TRUE (session.audioThread()->recordingComplete());
    const auto recording = session.stopAudioThread();

    // The pre-roll takes whole blocks; the timeline starts with the first block after it.
    const int64_t start = 500;
    ASSERT_EQ (plugin.notes.size(), 2u);
    EXPECT_EQ (plugin.notes[0], std::make_pair (start + 480, (uint16_t) CLAP_EVENT_NOTE_ON));
    EXPECT_EQ (plugin.notes[1], std::make_pair (start + 1440, (uint16_t) CLAP_EVENT_NOTE_OFF));
    // The five pre-roll blocks are the only ones without transport.
    EXPECT_EQ (plugin.transports, (int) plugin.processes.size() - 5) << "no transport during the pre-roll";

    ASSERT_EQ (recording.channels, 2u);
    ASSERT_EQ (recording.interleaved.size(), 2u * 2400u);
    for (size_t frame = 0; frame < 2400; frame += 7)
    {
        // Both channels of every seventh frame hold start + frame, so the recording begins with
        // the first block after the pre-roll.
        EXPECT_EQ (recording.interleaved[frame * 2], (float) (start + (int64_t) frame)) << frame;
        EXPECT_EQ (recording.interleaved[frame * 2 + 1], (float) (start + (int64_t) frame)) << frame;
    }
}

// While the audio thread runs, a second start, activate, selectOutputChannels and render from the
// main thread must all be refused, and blocks must never run ahead of real time.
TEST_F (TestHostAudioThreads, BlocksKeepToTheClockAndMainThreadCallsThatWouldOverlapAreRefused)
{
    RenderSettings settings;
    settings.blockSize = 480;   // 10 ms
    const auto began = std::chrono::steady_clock::now();
    std::string error;
    ASSERT_TRUE (session.startAudioThread (settings, false, error)) << error;

    EXPECT_FALSE (session.startAudioThread (settings, false, error));
    EXPECT_FALSE (session.activate (48000.0, 1, 256));
    EXPECT_FALSE (session.selectOutputChannels (1));
    Rendering rendering;
    EXPECT_FALSE (session.render (settings, rendering, error));

    playUntil (4800);
    session.stopAudioThread();
    const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - began).count();

    // Never ahead of the clock: one block goes at once, each next one a block's time later.
    std::lock_guard<std::mutex> l (plugin.lock);
    // With 10 ms blocks the count may not exceed one block at once plus one per 10 ms; after 0.1
    // seconds that is at most 11.
    EXPECT_LE ((double) plugin.processes.size(), elapsed / 0.01 + 1.0);

    // Stopped, the session is the main thread's again.
    EXPECT_TRUE (session.activate (48000.0, 1, 256));
}
