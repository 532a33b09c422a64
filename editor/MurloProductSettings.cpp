#include "editor/MurloProductSettings.h"

#include "processor/MurloProcessor.h"

namespace murloEditor
{
void saveProductSettings (MurloProcessor& p)
{
    auto& store = p.settings;

    // Reload first: another instance may have saved since, and keys this one doesn't write
    // must survive.
    store.loadProductSettings (true);

    const auto scale = std::isfinite (p.windowSize) ? juce::jlimit (0.5, 2.0, p.windowSize) : 1.0;
    store.setDouble ("WindowSize", scale, false);
    store.setDouble ("Brightness", (double) p.brightness, false);
    store.setDouble ("Contrast", (double) p.contrast, false);
    store.setInt ("PitchUnit", juce::jlimit (0, 1, p.pitchUnit.load()), false);
    store.setInt ("MIDItoPitch", p.midiToPitch.load() ? 1 : 0, false);
    store.setInt ("MIDItoCutoff", p.midiToCutoff.load() ? 1 : 0, false);
    store.setInt ("MIDItoSelector", p.midiToSelector.load() ? 1 : 0, false);
    store.setDouble ("PitchBendAmount", p.pitchBendAmount.load(), false);
    store.setInt ("RestartSampleOnTrigger", p.restartSampleOnTrigger.load() ? 1 : 0, false);
    store.setString ("CustomSamplesPath", p.customSamplesPath, false);

    store.saveProductSettings();
}
} // namespace murloEditor
