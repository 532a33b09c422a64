#include <benchmark/benchmark.h>

#include "tools/testhost/ClapGuiSession.h"
#include "tools/testhost/ClapModule.h"
#include "tools/testhost/PanelPixels.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

// The editor as a host opens it: gui.create, set_parent and show, until the host window shows
// the painted panel (the bare metal at its left edge), through the built plug-in file.

namespace
{
using namespace murlo::testhost;
using Clock = std::chrono::steady_clock;

/** A scratch home with one bank, so the editor opens without the no-banks message (a window
    of its own per opening). Set up once, before the first instance reads its settings. */
void useScratchHome()
{
    static const bool ready = []
    {
        const auto home = juce::File::createTempFile ("murlo-bench-home");
        const auto banks = home.getChildFile ("banks");
        banks.getChildFile ("Bank").createDirectory();
        banks.getChildFile ("Bank/a.wav").create();

        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

        juce::XmlElement settings ("Murlo_GLOBAL_SETTINGS");
        settings.setAttribute ("CustomSamplesPath", banks.getFullPathName());
        const auto file = home.getChildFile (".local/share/Korvex/Settings/Murlo.kxs");
        file.getParentDirectory().createDirectory();
        return settings.writeTo (file);
    }();
    juce::ignoreUnused (ready);
}

ClapModule* openModule()
{
    static ClapModule module;
    static const bool opened = []
    {
        std::string error;
        return module.open (MURLO_CLAP_PATH, error);
    }();
    return opened ? &module : nullptr;
}

struct Editor
{
    ClapHostSession session;
    std::optional<ClapGuiSession> gui;

    bool create()
    {
        useScratchHome();
        auto* module = openModule();
        std::string error;
        if (module == nullptr || ! session.create (*module->factory(), "com.Korvex.Murlo", error))
            return false;
        gui.emplace (session);
        return true;
    }

    /** Seconds from gui.create to the first painted frame, or a negative value on failure. */
    double open()
    {
        std::string error;
        const auto start = Clock::now();
        if (! gui->open (std::nullopt, error))
            return -1.0;

        auto& window = gui->window();
        const auto [x, y] = PanelPixels::landmark ((int) window.width(), (int) window.height());
        const auto painted = gui->pumpUntil ([&, x = x, y = y] { return PanelPixels::isMetal (window.pixelAt (x, y)); }, 10.0);
        return painted ? std::chrono::duration<double> (Clock::now() - start).count() : -1.0;
    }
};

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

/** Creates the plug-in instance of a benchmark, or marks the benchmark skipped (no X display,
    or no plug-in) and returns false. */
bool createEditor (benchmark::State& state, Editor& editor)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs an X display (DISPLAY)");
        return false;
    }

    if (! editor.create())
    {
        state.SkipWithError ("cannot create the plug-in");
        return false;
    }

    return true;
}

/** The first opening in the process (the framework connects to X, loads fonts and images)
    and the second one in the same instance. */
void editorOpenFirstAndSecond (benchmark::State& state)
{
    Editor editor;
    if (! createEditor (state, editor))
        return;

    double first = 0.0, second = 0.0;
    for (auto _ : state)
    {
        first = editor.open();
        editor.gui->close();
        second = editor.open();
        editor.gui->close();
        state.SetIterationTime (first);
    }

    if (first < 0.0 || second < 0.0)
        state.SkipWithError ("the editor did not show its panel");

    state.counters["first_ms"] = first * 1000.0;
    state.counters["second_ms"] = second * 1000.0;
}
BENCHMARK (editorOpenFirstAndSecond)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

/** Later openings, each timed on its own. */
void editorReopen (benchmark::State& state)
{
    Editor editor;
    if (! createEditor (state, editor))
        return;

    for (auto _ : state)
    {
        const auto seconds = editor.open();
        editor.gui->close();
        if (seconds < 0.0)
        {
            state.SkipWithError ("the editor did not show its panel");
            break;
        }
        state.SetIterationTime (seconds);
    }
}
BENCHMARK (editorReopen)->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);

/** Fifty openings and closings in one instance: resident memory and X11 windows before and
    after (measured after a first cycle, which creates what the framework keeps for good). */
void editorOpenCloseCycles (benchmark::State& state)
{
    Editor editor;
    if (! createEditor (state, editor))
        return;

    X11HostWindow probe;
    std::string error;
    if (! probe.create (1, 1, error))
    {
        state.SkipWithError ("cannot create the probe window");
        return;
    }

    constexpr int cycles = 50;
    double growth = 0.0;
    int windowsLeft = 0;

    for (auto _ : state)
    {
        editor.open();
        editor.gui->close();
        editor.gui->pump (0.05);

        const auto memoryBefore = residentMegabytes();
        const auto windowsBefore = probe.countAllWindows();

        for (int i = 0; i < cycles; ++i)
        {
            if (editor.open() < 0.0)
            {
                state.SkipWithError ("the editor did not show its panel");
                return;
            }
            editor.gui->close();
        }

        editor.gui->pump (0.05);
        growth = residentMegabytes() - memoryBefore;
        windowsLeft = probe.countAllWindows() - windowsBefore;
    }

    state.counters["rss_growth_MB"] = growth;
    state.counters["windows_left"] = windowsLeft;
    if (growth >= 5.0 || windowsLeft > 0)
        state.SkipWithError ("memory or X11 windows grow with each opening");
}
BENCHMARK (editorOpenCloseCycles)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
