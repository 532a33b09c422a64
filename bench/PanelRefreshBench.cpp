#include <benchmark/benchmark.h>

#include "bench/BenchScratchHome.h"
#include "editor/MurloEditor.h"
#include "editor/MurloPluginWindow.h"
#include "processor/MurloProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// What the main panel's 55 ms refresh costs the message thread, which it shares with the
// host's own drawing: one tick when nothing changed (the common case: a panel left open while
// the music plays without automation), and one tick that carries a host automation step of a
// knob. The editor is open at scale 1 on an activated instance, in a scratch home with a bank.

namespace
{
bool haveDisplay (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") != nullptr)
        return true;
    state.SkipWithError ("needs an X display (DISPLAY)");
    return false;
}

struct OpenPanel
{
    OpenPanel()
    {
        processor.prepareToPlay (44100.0, 256);
        editor.reset (static_cast<MurloEditor*> (processor.createEditorIfNeeded()));

        // Let the first ticks take up what the panel shows once.
        for (int i = 0; i < 4; ++i)
            window().timerCallback (MurloPluginWindow::refreshTimerId);
    }

    ~OpenPanel()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    MurloPluginWindow& window() { return *editor->getWindow(); }

    juce::ScopedJuceInitialiser_GUI framework;
    murlo::bench::BenchScratchHome home { "murlo-bench-panel-home" };
    MurloProcessor processor;
    std::unique_ptr<MurloEditor> editor;
};

void panelRefreshIdle (benchmark::State& state)
{
    if (! haveDisplay (state))
        return;

    OpenPanel panel;

    for (auto _ : state)
        panel.window().timerCallback (MurloPluginWindow::refreshTimerId);
}
BENCHMARK (panelRefreshIdle)->Unit (benchmark::kMicrosecond);

void panelRefreshOneKnobAutomated (benchmark::State& state)
{
    if (! haveDisplay (state))
        return;

    OpenPanel panel;
    auto& cutoff = *panel.processor.parameters[ParameterIndex::filterCutoff];
    float value = 0.3f;

    for (auto _ : state)
    {
        value = value > 0.7f ? 0.3f : value + 0.01f;
        cutoff.setValueNotifyingHost (value);
        panel.window().timerCallback (MurloPluginWindow::refreshTimerId);
    }
}
BENCHMARK (panelRefreshOneKnobAutomated)->Unit (benchmark::kMicrosecond);
} // namespace
