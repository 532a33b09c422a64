#include <benchmark/benchmark.h>

#include "processor/PluginSettings.h"
#include "tests/support/ScratchHome.h"
#include "toolkit/ComboboxSubmenu.h"
#include "toolkit/OrrinLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset browser over a large presets folder: reading the folder into the menu (done on
// every choice, every previous/next and after a delete), and opening the menu on a click.

namespace
{

/** A scratch home (HOME and XDG_DATA_HOME point at it while the object lives) holding a
    presets folder of `folders` sub-folders of `perFolder` presets each (0 folders: all
    presets in the root). */
class PresetHome
{
public:
    PresetHome (int folders, int perFolder)
    {
        const auto root = orrin::PluginSettings ("Murlo", "Korvex").getPresetsFolder();

        for (int f = 0; f < juce::jmax (1, folders); ++f)
        {
            const auto folder = folders == 0 ? root : root.getChildFile ("Folder " + juce::String (f + 1));
            folder.createDirectory();

            for (int i = 0; i < perFolder; ++i)
                folder.getChildFile ("Preset " + juce::String (i + 1) + ".kxp").create();
        }
    }

private:
    murlo::test::ScratchHome scratch;
};

/** A scratch home whose presets folder starts a chain of `levels` folders, each holding two
    links to the next one and the last one a preset: walked once per link, the menu would
    double with every level. */
class LinkChainHome
{
public:
    explicit LinkChainHome (int levels)
    {
        const auto root = orrin::PluginSettings ("Murlo", "Korvex").getPresetsFolder();
        const auto chain = root.getParentDirectory().getChildFile ("Chain");

        for (int level = 0; level < levels; ++level)
        {
            const auto from = level == 0 ? root : chain.getChildFile (juce::String (level));
            const auto to = chain.getChildFile (juce::String (level + 1));
            to.createDirectory();
            to.createSymbolicLink (from.getChildFile ("a"), false);
            to.createSymbolicLink (from.getChildFile ("b"), false);
        }

        chain.getChildFile (juce::String (levels) + "/End.kxp").create();
    }

private:
    murlo::test::ScratchHome scratch;
};

/** The framework's GUI side, started once: shutting it down and starting it again in one
    process leaves its X11 connection unusable. */
void startGuiOnce()
{
    static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (gui);
}

void presetMenuRebuild (benchmark::State& state)
{
    startGuiOnce();
    const PresetHome presets ((int) state.range (0), (int) state.range (1));
    orrin::ComboboxSubmenu browser;

    for (auto _ : state)
    {
        browser.rebuildMenu (false);
        benchmark::DoNotOptimize (browser.getNextId());
    }

    state.counters["presets"] = browser.getNextId() - 1;
}

// All in the root; spread over folders.
BENCHMARK (presetMenuRebuild)->Args ({ 0, 5000 })->Args ({ 50, 100 })->Unit (benchmark::kMillisecond);

void presetMenuRebuildOverRepeatedLinks (benchmark::State& state)
{
    startGuiOnce();
    const LinkChainHome presets ((int) state.range (0));
    orrin::ComboboxSubmenu browser;

    for (auto _ : state)
    {
        browser.rebuildMenu (false);
        benchmark::DoNotOptimize (browser.getNextId());
    }

    state.counters["presets"] = browser.getNextId() - 1;
}

// Linear in the levels: each folder is read once however many links lead to it.
BENCHMARK (presetMenuRebuildOverRepeatedLinks)->Arg (9)->Arg (18)->Unit (benchmark::kMillisecond);

/** A click on the browser until the menu window exists, as the editor shows it (inside the
    panel, through the product's look-and-feel). */
void presetMenuOpen (benchmark::State& state)
{
    startGuiOnce();
    const PresetHome presets ((int) state.range (0), (int) state.range (1));

    orrin::OrrinLookAndFeel lookAndFeel;
    juce::Component panel;
    panel.setLookAndFeel (&lookAndFeel);
    panel.setBounds (0, 0, 1030, 600);

    orrin::ComboboxSubmenu browser;
    panel.addAndMakeVisible (browser);
    browser.setBounds (376, 9, 202, 25);
    browser.setMenuLookAndFeel (&lookAndFeel);
    browser.rebuildMenu (false);

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent click (source, { 10.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &browser, &browser, juce::Time::getCurrentTime(),
                                  { 10.0f, 10.0f }, juce::Time::getCurrentTime(), 1, false);

    for (auto _ : state)
    {
        browser.mouseDown (click);

        state.PauseTiming();
        juce::PopupMenu::dismissAllActiveMenus();
        state.ResumeTiming();
    }

    browser.setMenuLookAndFeel (nullptr);
    panel.setLookAndFeel (nullptr);
    state.counters["presets"] = browser.getNextId() - 1;
}

BENCHMARK (presetMenuOpen)->Args ({ 0, 5000 })->Args ({ 50, 100 })->Unit (benchmark::kMillisecond);

} // namespace
