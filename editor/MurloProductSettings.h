#pragma once

class MurloProcessor;

namespace murloEditor
{
/** Writes the ten product keys from the processor's fields through the processor's settings
    store: reloads the file, sets every key without saving in between, saves once.
    Message thread only (the store touches the disk); holds the processor's settingsFileLock
    throughout, so a rescan's settings load waits for it and is never half way in it. */
void saveProductSettings (MurloProcessor& processor);
} // namespace murloEditor
