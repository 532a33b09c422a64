#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace orrin
{

/** One read of a folder of the preset tree: its sub-folders and its preset files, each
    sorted by name the way people count ("Pad 2" before "Pad 10", case ignored).

    The presets folder is the user's: it may hold thousands of files, names that are not
    UTF-8, links that lead back up the tree, pipes and other things that are not presets.
    The folder is read once with the system's own directory calls, so a name that is not
    valid UTF-8 (which could not be turned into a path and back) is skipped instead of
    being listed under a mangled name; nothing is ever opened, so a pipe cannot block.
*/
class PresetFolderListing
{
public:
    /** Device and inode: the same folder however it was reached. */
    struct FolderIdentity
    {
        std::uint64_t device = 0, inode = 0;
        bool operator== (const FolderIdentity& other) const noexcept { return device == other.device && inode == other.inode; }
    };

    struct SubFolder
    {
        juce::File folder;          // a link to a folder is replaced by the folder it names
        FolderIdentity identity;
    };

    /** Reads the folder; an unreadable or missing folder lists nothing. */
    explicit PresetFolderListing (const juce::File& folder);

    /** The identity of an existing folder (links followed). */
    static bool identify (const juce::File& folder, FolderIdentity& identity);

    /** Direct sub-folders, links followed, sorted by the names they are listed under. */
    std::vector<SubFolder> subFolders;

    /** Regular files matching "*.kxp" (links followed), sorted by name. */
    std::vector<juce::File> presetFiles;
};

} // namespace orrin
