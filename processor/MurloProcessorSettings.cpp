#include "processor/MurloProcessor.h"

#include <cmath>

namespace
{
    // A hand-edited file may hold "nan" or "1e999", which the framework reads as such; a
    // non-finite scale or bend range would break the editor and the pitch maths, so those
    // read as the key's default.
    double finiteOr (double value, double fallback)
    {
        return std::isfinite (value) ? value : fallback;
    }
}

void MurloProcessor::loadSettings()
{
    float storedBrightness = 0.0f, storedContrast = 0.0f;

    {
        const juce::ScopedLock hold (settingsFileLock);
        loadSettingsIntoFields (storedBrightness, storedContrast);
    }

    // Outside the lock: with the pictures loaded a render takes a while, and the editor's
    // saves need not wait for it.
    if (storedBrightness != 0.0f || storedContrast != 0.0f)
        renderImagesForStoredAppearance (storedBrightness, storedContrast);
}

void MurloProcessor::loadSettingsIntoFields (float& storedBrightness, float& storedContrast)
{
    settings.loadGlobalSettings (true);
    leftHandedMouse = settings.getGlobalBool ("KX-LHMouse", false);
    accelerateGui = settings.getGlobalBool ("KX-AccelerateGUI", false);

    settings.loadProductSettings (true);

    windowSize = juce::jlimit (0.5, 2.0, finiteOr (settings.getDouble ("WindowSize", 1.0), 1.0));

    storedBrightness = (float) juce::jlimit (-0.5, 0.5, finiteOr (settings.getDouble ("Brightness", 0.0), 0.0));
    storedContrast = (float) juce::jlimit (-0.5, 0.5, finiteOr (settings.getDouble ("Contrast", 0.0), 0.0));
    brightness = storedBrightness;
    contrast = storedContrast;

    pitchUnit = juce::jlimit (0, 1, settings.getInt ("PitchUnit", 1));
    midiToPitch = settings.getBool ("MIDItoPitch", true);
    midiToCutoff = settings.getBool ("MIDItoCutoff", false);
    midiToSelector = settings.getBool ("MIDItoSelector", false);
    pitchBendAmount = finiteOr (settings.getDouble ("PitchBendAmount", 2.0), 2.0);
    restartSampleOnTrigger = settings.getBool ("RestartSampleOnTrigger", false);

    // Read as stored: getSamplesFolder() has already cut any "||" list before this runs.
    setCustomSamplesPath (settings.getString ("CustomSamplesPath", {}));
}

void MurloProcessor::renderImagesForStoredAppearance (float storedBrightness, float storedContrast)
{
    // No completion callback: nothing waits for this render. While no editor has loaded the
    // pictures the store only keeps the values, and the first decode applies them.
    if (sharedData != nullptr)
        sharedData->applyStoredAppearance (storedBrightness, storedContrast);
}
