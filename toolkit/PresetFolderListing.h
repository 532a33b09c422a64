#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <tuple>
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
        bool operator< (const FolderIdentity& other) const noexcept { return std::tie (device, inode) < std::tie (other.device, other.inode); }
    };

    /** What one read of the whole preset tree may take. Links can make a small tree look
        endless or exponentially large (each folder holding two links to the next one), and a
        folder of junk can hold millions of names: each real folder is read once per listing,
        folders nested deeper than maxDepth below the root are not read (the walk recurses),
        and the listing stops growing at a fixed number of folders, names and presets. */
    class Budget
    {
    public:
        static constexpr int maxFolders = 10000;
        static constexpr int maxPresets = 10000;
        static constexpr int maxNamesRead = 100000;
        static constexpr int maxDepth = 64;

        /** True the first time a folder is met, while folders are left. */
        bool firstVisit (const FolderIdentity& folder);

        /** True while presets are left, counting the one taken. */
        bool takePreset()   { return take (presets, maxPresets); }

        /** True while names are left to read, counting the one taken. */
        bool takeName()     { return take (names, maxNamesRead); }

    private:
        static bool take (int& used, int limit);

        std::set<FolderIdentity> visited;
        int presets = 0, names = 0;
    };

    struct SubFolder
    {
        juce::File folder;          // a link to a folder is replaced by the folder it names
        FolderIdentity identity;
    };

    /** Reads the folder, taking every name read from the budget (reading stops when it is
        spent); an unreadable or missing folder lists nothing. */
    PresetFolderListing (const juce::File& folder, Budget& budget);

    /** The identity of an existing folder (links followed). */
    static bool identify (const juce::File& folder, FolderIdentity& identity);

    /** Direct sub-folders, links followed, sorted by the names they are listed under. */
    std::vector<SubFolder> subFolders;

    /** Regular files matching "*.kxp" (links followed), sorted by name. */
    std::vector<juce::File> presetFiles;
};

} // namespace orrin
