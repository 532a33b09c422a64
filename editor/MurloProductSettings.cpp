#include "editor/MurloProductSettings.h"

#include "processor/MurloProcessor.h"

#include <cmath>

namespace murloEditor
{
namespace
{
/** Sets one product key from the processor field that holds it. */
void setFromField (orrin::PluginSettings& store, const juce::String& key, const MurloProcessor& p)
{
    const auto setFlag = [&] (bool on) { store.setInt (key, on ? 1 : 0, false); };

    if (key == "WindowSize")
    {
        const auto storedScale = p.windowSize.load();
        store.setDouble (key, std::isfinite (storedScale) ? juce::jlimit (0.5, 2.0, storedScale) : 1.0, false);
    }
    else if (key == "Brightness")             store.setDouble (key, (double) p.brightness.load(), false);
    else if (key == "Contrast")               store.setDouble (key, (double) p.contrast.load(), false);
    else if (key == "PitchUnit")              store.setInt (key, juce::jlimit (0, 1, p.pitchUnit.load()), false);
    else if (key == "MIDItoPitch")            setFlag (p.midiToPitch.load());
    else if (key == "MIDItoCutoff")           setFlag (p.midiToCutoff.load());
    else if (key == "MIDItoSelector")         setFlag (p.midiToSelector.load());
    else if (key == "PitchBendAmount")        store.setDouble (key, p.pitchBendAmount.load(), false);
    else if (key == "RestartSampleOnTrigger") setFlag (p.restartSampleOnTrigger.load());
    else if (key == "CustomSamplesPath")      store.setString (key, p.getCustomSamplesPath(), false);
    else                                      jassertfalse;   // not a product key
}
} // namespace

void saveProductSettings (MurloProcessor& p, const juce::StringArray& changedKeys)
{
    // The rescan thread reloads this store's copy of the file: one between the keys and the
    // save would drop the keys already set.
    const juce::ScopedLock hold (p.settingsFileLock);

    for (const auto& key : changedKeys)
        setFromField (p.settings, key, p);

    p.settings.saveProductSettings();
}
} // namespace murloEditor
