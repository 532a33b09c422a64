#include "editor/MurloPresetTrash.h"

#include "processor/DataFolders.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace
{
/** The folder's canonical path (every link and "." or ".." resolved), or empty when the
    folder does not exist or cannot be resolved. */
juce::String realFolderPath (const juce::File& folder)
{
    std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (folder.getFullPathName().toRawUTF8(), nullptr), &std::free);

    if (resolved == nullptr)
        return {};

    const auto path = juce::String::fromUTF8 (resolved.get());
    return juce::File (path).isDirectory() ? path : juce::String();
}

/** Where the desktop keeps the user's trashed files: the "files" folder of the trash in the
    data home, so XDG_DATA_HOME counts as it does for every desktop's file manager. */
juce::File homeTrashFiles()
{
    return orrin::DataFolders::fileForPath (orrin::DataFolders::dataHomePath() + "/Trash/files");
}
} // namespace

namespace murloEditor
{
bool liesInsideFolder (const juce::File& file, const juce::File& folder)
{
    const auto realFolder = realFolderPath (folder);
    const auto realParent = realFolderPath (file.getParentDirectory());

    if (realFolder.isEmpty() || realParent.isEmpty())
        return false;

    const juce::File parent (realParent);
    return parent == juce::File (realFolder) || parent.isAChildOf (juce::File (realFolder));
}

PresetTrashResult movePresetToTrash (const juce::String& presetPath, const juce::File& presetsFolder)
{
    if (presetPath.trim().isEmpty())
        return PresetTrashResult::noPreset;

    if (realFolderPath (presetsFolder).isEmpty())
        return PresetTrashResult::presetsFolderMissing;

    const auto preset = orrin::DataFolders::fileForPath (presetPath);

    // Checked before anything else is asked of the file: a path from elsewhere is left alone
    // even when it names nothing.
    if (! liesInsideFolder (preset, presetsFolder))
        return PresetTrashResult::outsidePresetsFolder;

    // A dangling link, a folder or a pipe is no preset to move.
    if (! preset.existsAsFile())
        return PresetTrashResult::notFound;

    const auto trash = homeTrashFiles();

    if (! trash.isDirectory())
        return PresetTrashResult::failed;

    const auto inTrash = trash.getNonexistentChildFile (preset.getFileNameWithoutExtension(), preset.getFileExtension());

    if (! preset.moveFileTo (inTrash) || preset.existsAsFile() || preset.isSymbolicLink())
        return PresetTrashResult::failed;

    return PresetTrashResult::moved;
}
} // namespace murloEditor
