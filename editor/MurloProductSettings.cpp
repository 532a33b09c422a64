#include "editor/MurloProductSettings.h"

#include "processor/MurloProcessor.h"

#include <cmath>

namespace murloEditor
{
void saveProductSettings (MurloProcessor& p)
{
    auto& store = p.settings;

    // The rescan thread reloads this store's copy of the file: one in the middle of this
    // sequence would drop the keys already set.
    const juce::ScopedLock hold (p.settingsFileLock);

    // Reload first: another instance may have saved since, and keys this one doesn't write
    // must survive.
    store.loadProductSettings (true);

    const auto storedScale = p.windowSize.load();
    const auto scale = std::isfinite (storedScale) ? juce::jlimit (0.5, 2.0, storedScale) : 1.0;
    store.setDouble ("WindowSize", scale, false);
    store.setDouble ("Brightness", (double) p.brightness.load(), false);
    store.setDouble ("Contrast", (double) p.contrast.load(), false);
    store.setInt ("PitchUnit", juce::jlimit (0, 1, p.pitchUnit.load()), false);
    store.setInt ("MIDItoPitch", p.midiToPitch.load() ? 1 : 0, false);
    store.setInt ("MIDItoCutoff", p.midiToCutoff.load() ? 1 : 0, false);
    store.setInt ("MIDItoSelector", p.midiToSelector.load() ? 1 : 0, false);
    store.setDouble ("PitchBendAmount", p.pitchBendAmount.load(), false);
    store.setInt ("RestartSampleOnTrigger", p.restartSampleOnTrigger.load() ? 1 : 0, false);
    store.setString ("CustomSamplesPath", p.getCustomSamplesPath(), false);

    store.saveProductSettings();
}
} // namespace murloEditor
