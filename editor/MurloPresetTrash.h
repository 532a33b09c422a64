#pragma once

#include <juce_core/juce_core.h>

namespace murloEditor
{
/** What became of a request to move a preset file to the desktop's trash. */
enum class PresetTrashResult
{
    moved,                  // the file is in the trash
    noPreset,               // no preset was current
    presetsFolderMissing,   // the presets folder itself is gone
    notFound,               // nothing (or no plain file) at the path: a dangling link, a folder, gone
    outsidePresetsFolder,   // the path leads out of the presets folder: never touched
    failed                  // no trash folder, no permission, ...: the file stays where it is
};

/** True when @p file sits in @p folder or one of its sub-folders, judged on the real folders
    (links and "..": resolved), so that a link inside the folder that leads elsewhere does
    not count as inside. The file itself is not resolved: a link to a file elsewhere is a
    directory entry of the folder, and moving that entry leaves its target alone. */
bool liesInsideFolder (const juce::File& file, const juce::File& folder);

/** Moves a preset into the desktop's trash, "$XDG_DATA_HOME/Trash/files" (by default
    "~/.local/share/Trash/files"); nothing is moved when that folder does not exist.

    The path can come from a saved session or another machine, and a trash move takes the
    file away from the user: so only a plain file that really lies inside the presets folder
    is ever moved. Nothing is deleted outright. */
PresetTrashResult movePresetToTrash (const juce::String& presetPath, const juce::File& presetsFolder);
} // namespace murloEditor
