#include <benchmark/benchmark.h>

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
// process opens before the image store has decoded its pictures, under the loading veil; the
// time until the complete panel shows (bare metal at its left edge, no veil) is reported too.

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

        if (gui->pumpUntil ([&] { return PanelPixels::showsCompletePanel (pixelAt, w, h); }, 10.0))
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

/** The first opening in the process (the framework connects to X, loads fonts, the image
    store decodes its pictures behind the veil) and the second one in the same instance. */
void editorOpenFirstAndSecond (benchmark::State& state)
{
    Editor editor;
    if (! createEditor (state, editor))
        return;

    Editor::Times first, second;
    for (auto _ : state)
    {
        first = editor.open();
        editor.gui->close();
        second = editor.open();
        editor.gui->close();
        state.SetIterationTime (std::max (0.0, first.firstFrame));
    }

    if (! first.ok() || ! second.ok())
        state.SkipWithError ("the editor did not show its panel");

    state.counters["first_ms"] = first.firstFrame * 1000.0;
    state.counters["first_complete_ms"] = first.completePanel * 1000.0;
    state.counters["second_ms"] = second.firstFrame * 1000.0;
    state.counters["second_complete_ms"] = second.completePanel * 1000.0;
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
