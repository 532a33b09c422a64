#pragma once

#include <juce_core/juce_core.h>

class MurloProcessor;

namespace murloEditor
{
/** Writes the product keys this instance has just changed ("WindowSize", "PitchUnit", ...)
    from the processor's fields through the processor's settings store, and saves once. Only
    those keys: the store saves them over the file as it is now, so a banks folder or a
    mapping another instance chose since this one started is kept.
    Message thread only (the store touches the disk); holds the processor's settingsFileLock
    throughout, so a rescan's settings load waits for it and is never half way in it. */
void saveProductSettings (MurloProcessor& processor, const juce::StringArray& changedKeys);
} // namespace murloEditor
