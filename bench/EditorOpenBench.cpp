#include <benchmark/benchmark.h>

#include "FreshProcess.h"
#include "bench/BenchScratchHome.h"
#include "tools/testhost/ClapGuiSession.h"
#include "tools/testhost/ClapModule.h"
#include "tools/testhost/PanelPixels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

// The editor as a host opens it: gui.create, set_parent and show, until the host window shows
// the first frame the plug-in painted, through the built plug-in file. The first editor of a
// process opens under the loading veil until its pictures are there; the time until the
// complete panel shows (bare metal at its left edge, no veil) is reported too, and so is the
// resident memory of the process with its first editor open and after it closed.

namespace
{
using namespace murlo::testhost;
using Clock = std::chrono::steady_clock;

void useScratchHome()
{
    // Made before the module is opened, so it is removed after the module has closed.
    static const murlo::bench::BenchScratchHome home ("murlo-bench-home");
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

    struct Times
    {
        double firstFrame = -1.0;      // seconds from gui.create to the first painted frame
        double completePanel = -1.0;   // ... to the panel with its pictures and without the veil
        bool ok() const { return firstFrame >= 0.0 && completePanel >= 0.0; }
    };

    /** Opens the editor and times it; negative times when it never got there. */
    Times open()
    {
        Times times;
        std::string error;
        const auto start = Clock::now();
        if (! gui->open (std::nullopt, error))
            return times;

        const auto since = [start] { return std::chrono::duration<double> (Clock::now() - start).count(); };
        auto& window = gui->window();
        const auto w = (int) window.width(), h = (int) window.height();
        const auto [x, y] = PanelPixels::landmark (w, h);
        const auto pixelAt = [&window] (int px, int py) { return window.pixelAt (px, py); };

        if (gui->pumpUntil ([&, x = x, y = y] { return PanelPixels::isPainted (window.pixelAt (x, y)); }, 10.0))
            times.firstFrame = since();

        // A loaded machine takes seconds to decode every picture the first panel shows.
        if (gui->pumpUntil ([&] { return PanelPixels::showsCompletePanel (pixelAt, w, h); }, 30.0))
            times.completePanel = since();

        return times;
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

/** What a fresh process sees of its first editor: the times of the first and the second
    opening, and its resident memory before, with and after the first editor. */
struct FreshProcessFigures
{
    Editor::Times first, second;
    double residentBeforeMiB = -1, residentWithEditorMiB = -1, residentAfterCloseMiB = -1;
};

FreshProcessFigures measureFirstEditorInThisProcess()
{
    FreshProcessFigures figures;
    Editor editor;
    if (! editor.create())
        return figures;

    editor.gui->pump (0.2);
    figures.residentBeforeMiB = residentMegabytes();
    figures.first = editor.open();
    editor.gui->pump (0.5);
    figures.residentWithEditorMiB = residentMegabytes();
    editor.gui->close();
    editor.gui->pump (0.5);
    figures.residentAfterCloseMiB = residentMegabytes();
    figures.second = editor.open();
    editor.gui->close();
    return figures;
}

/** The first opening in a process (the framework connects to X, loads fonts, the image store
    finds no picture decoded yet) and the second one in the same instance, each run in a forked
    child into which the plug-in file is loaded for the first time, as a host that runs every
    plug-in in a process of its own does. */
void editorFirstOpenInAFreshProcess (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs an X display (DISPLAY)");
        return;
    }

    if (murlo::bench::pluginFileAlreadyLoaded (MURLO_CLAP_PATH))
    {
        state.SkipWithError ("the plug-in file is already loaded in this process");
        return;
    }

    FreshProcessFigures figures;

    for (auto _ : state)
    {
        const auto measured = murlo::bench::measureInAFreshProcess<FreshProcessFigures> (measureFirstEditorInThisProcess);
        if (! measured.has_value() || ! measured->first.ok() || ! measured->second.ok())
        {
            state.SkipWithError ("the editor did not show its panel");
            return;
        }

        figures = *measured;
        state.SetIterationTime (figures.first.completePanel);
    }

    state.counters["first_ms"] = figures.first.firstFrame * 1000.0;
    state.counters["first_complete_ms"] = figures.first.completePanel * 1000.0;
    state.counters["second_ms"] = figures.second.firstFrame * 1000.0;
    state.counters["second_complete_ms"] = figures.second.completePanel * 1000.0;
    state.counters["resident_before_MiB"] = figures.residentBeforeMiB;
    state.counters["resident_with_editor_MiB"] = figures.residentWithEditorMiB;
    state.counters["resident_after_close_MiB"] = figures.residentAfterCloseMiB;
}
BENCHMARK (editorFirstOpenInAFreshProcess)->Iterations (1)->Repetitions (5)->UseManualTime()->Unit (benchmark::kMillisecond);

/** Later openings, each timed on its own. */
void editorReopen (benchmark::State& state)
{
    Editor editor;
    if (! createEditor (state, editor))
        return;

    for (auto _ : state)
    {
        const auto times = editor.open();
        editor.gui->close();
        if (! times.ok())
        {
            state.SkipWithError ("the editor did not show its panel");
            break;
        }
        state.SetIterationTime (times.firstFrame);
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
            if (! editor.open().ok())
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
