#include <benchmark/benchmark.h>

#include "FreshProcess.h"

#include "engine/Playback.h"
#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/ClapModule.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <thread>

// What instances that play nothing cost the process they live in, and how soon a request
// still wakes what sleeps meanwhile:
//  - idleInstances: CPU time and thread wake-ups of a fresh process that holds activated
//    instances, loaded through the built plug-in file, while its host only runs its main loop
//    (sleeping on the descriptors the plug-in registered, waking for its timers);
//  - loadRequestReachesTheLoader: from a layer's load request on the audio side until its
//    loader has decoded a tiny file, so that the time is the wake-up and not the decoding.
// Wake-ups are the voluntary context switches of every thread of the process (the host's loop
// included): each one is a thread that slept and was woken.

namespace
{
using Clock = std::chrono::steady_clock;

/** Voluntary context switches per thread (by kernel thread id), with the thread's name. */
struct ThreadWakeups
{
    struct Thread { std::string name; long wakeups = 0; };
    std::map<int, Thread> threads;

    static ThreadWakeups now()
    {
        ThreadWakeups result;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                                juce::File::findDirectories))
        {
            const auto task = entry.getFile();
            Thread thread;
            thread.name = task.getChildFile ("comm").loadFileAsString().trim().toStdString();

            std::ifstream status (task.getChildFile ("status").getFullPathName().toStdString());
            for (std::string line; std::getline (status, line);)
                if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                    thread.wakeups = std::stol (line.substr (line.find (':') + 1));

            result.threads[task.getFileName().getIntValue()] = thread;
        }

        return result;
    }

    /** Wake-ups since `before`, summed by thread name. */
    std::map<std::string, long> since (const ThreadWakeups& before) const
    {
        std::map<std::string, long> byName;

        for (const auto& [tid, thread] : threads)
        {
            const auto earlier = before.threads.find (tid);
            byName[thread.name] += thread.wakeups - (earlier != before.threads.end() ? earlier->second.wakeups : 0);
        }

        return byName;
    }
};

double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1.0e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** A DAW's main thread with nothing else to do: it sleeps on the plug-ins' descriptors and
    serves their timers at the rate of its own loop (about 60 Hz). */
void runHostMainLoop (std::vector<std::unique_ptr<murlo::testhost::ClapHostSession>>& sessions, double seconds)
{
    constexpr int hostLoopPeriodMs = 16;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));

    for (auto now = Clock::now(); now < end; now = Clock::now())
    {
        std::vector<pollfd> waiting;
        bool anyTimer = false;

        for (auto& session : sessions)
        {
            for (auto fd : session->fds)
                waiting.push_back ({ fd, POLLIN, 0 });

            anyTimer = anyTimer || ! session->timers.empty();
        }

        const auto leftMs = (int) std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count() + 1;
        poll (waiting.data(), waiting.size(), anyTimer ? std::min (hostLoopPeriodMs, leftMs) : leftMs);

        for (auto& session : sessions)
            session->runMainThread();
    }
}

struct IdleFigures
{
    static constexpr int maxNamed = 6;

    double cpuPercent = -1.0;
    double wakeupsPerSecond = -1.0;
    char names[maxNamed][16] {};        // the threads that woke most, by name
    double namedPerSecond[maxNamed] {};
};

/** Runs in a forked child: a fresh process holds only the host and the instances. */
IdleFigures measureIdleInThisProcess (int instances, double seconds)
{
    IdleFigures figures;

    const auto home = juce::File::createTempFile ("murlo-bench-idle-home");
    home.getChildFile (".local/share").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    {
        std::string error;
        murlo::testhost::ClapModule module;
        std::vector<std::unique_ptr<murlo::testhost::ClapHostSession>> sessions;

        if (module.open (MURLO_CLAP_PATH, error))
        {
            for (int n = 0; n < instances; ++n)
            {
                auto& session = *sessions.emplace_back (std::make_unique<murlo::testhost::ClapHostSession>());
                if (! session.create (*module.factory(), "com.Korvex.Murlo", error) || ! session.activate (48000.0, 32, 256))
                    return figures;
            }

            // Settle what creation and activation started before looking.
            runHostMainLoop (sessions, 1.0);

            const auto wakeupsBefore = ThreadWakeups::now();
            const auto cpuBefore = cpuSeconds();
            runHostMainLoop (sessions, seconds);
            const auto cpu = cpuSeconds() - cpuBefore;
            const auto byName = ThreadWakeups::now().since (wakeupsBefore);

            long total = 0;
            std::vector<std::pair<long, std::string>> ranked;
            for (const auto& [name, wakeups] : byName)
            {
                total += wakeups;
                ranked.emplace_back (wakeups, name);
            }
            std::sort (ranked.rbegin(), ranked.rend());

            figures.cpuPercent = 100.0 * cpu / seconds;
            figures.wakeupsPerSecond = (double) total / seconds;

            for (size_t i = 0; i < ranked.size() && i < (size_t) IdleFigures::maxNamed; ++i)
            {
                ranked[i].second.copy (figures.names[i], sizeof (figures.names[i]) - 1);
                figures.namedPerSecond[i] = (double) ranked[i].first / seconds;
            }

            for (auto& session : sessions)
                session->destroy();
        }
    }

    home.deleteRecursively();
    return figures;
}

void idleInstances (benchmark::State& state)
{
    if (murlo::bench::pluginFileAlreadyLoaded (MURLO_CLAP_PATH))
    {
        state.SkipWithError ("the plug-in file is already loaded in this process");
        return;
    }

    const auto instances = (int) state.range (0);
    const auto seconds = (double) state.range (1);
    IdleFigures figures;

    for (auto _ : state)
    {
        const auto measured = murlo::bench::measureInAFreshProcess<IdleFigures> ([&]
        {
            return measureIdleInThisProcess (instances, seconds);
        });

        if (! measured.has_value() || measured->cpuPercent < 0.0)
        {
            state.SkipWithError ("the child could not run the instances");
            return;
        }

        figures = *measured;
        state.SetIterationTime (seconds);
    }

    state.counters["cpu_percent_of_a_core"] = figures.cpuPercent;
    state.counters["wakeups_per_s"] = figures.wakeupsPerSecond;

    for (int i = 0; i < IdleFigures::maxNamed && figures.names[i][0] != '\0'; ++i)
        state.counters["wakeups_per_s_" + std::string (figures.names[i])] = figures.namedPerSecond[i];
}
BENCHMARK (idleInstances)->ArgNames ({ "instances", "seconds" })->Args ({ 1, 10 })->Args ({ 8, 20 })
    ->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

//==============================================================================
/** Two tiny WAV files, so a load is all wake-up and no decoding. */
struct TinyFiles
{
    TinyFiles()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("murlo-wake-bench", "", false);
        folder.createDirectory();

        for (int i = 0; i < 2; ++i)
        {
            juce::AudioBuffer<float> signal (1, 200);
            signal.clear();
            signal.setSample (0, 0, 0.1f * (float) (i + 1));

            files[i] = folder.getChildFile ("tiny" + juce::String (i) + ".wav");
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (files[i]),
                                                                                  48000.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
        }
    }

    ~TinyFiles() { folder.deleteRecursively(); }

    juce::File folder, files[2];
};

void loadRequestReachesTheLoader (benchmark::State& state)
{
    const TinyFiles tiny;
    orrin::Playback layer;
    layer.prepare (48000.0);
    int next = 0;

    for (auto _ : state)
    {
        layer.requestLoad (tiny.files[next]);
        next = 1 - next;

        // The first pull hands the request to the loader, as the audio thread does.
        const auto start = Clock::now();
        layer.getNextSample (0);

        while (! layer.hasLoadResult())
            std::this_thread::yield();

        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());

        // Take the result over (outside the timing), so the next request starts from rest.
        while (layer.getLoadState() != 0)
        {
            layer.getNextSample (0);
            layer.getNextSample (1);
        }
    }
}
BENCHMARK (loadRequestReachesTheLoader)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (200);

} // namespace
