/*
 * Lists one preset folder with POSIX calls, asking the shared budget before each directory entry
 * it reads and skipping names that are not valid UTF-8. Each entry is stat-ed, so links count as
 * their targets. Folders and regular .kxp files are gathered apart and sorted in natural,
 * case-insensitive order. They are then stored as subfolders, each with its device and inode
 * identity, and as preset files. The budget also records folder identities, so a caller can refuse
 * a folder it has already seen.
 */
#include "toolkit/PresetFolderListing.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace orrin
{

namespace
{
    struct Named
    {
        juce::String name;
        juce::File file;
        // Kept from the listing's stat, so subfolder identities need no second call.
        struct stat info;
    };

    bool validUtf8 (const char* name)
    {
        // The length includes the terminating null, so the check covers the whole name.
        return juce::CharPointer_UTF8::isValidString (name, (int) std::strlen (name) + 1);
    }

    void sortByName (std::vector<Named>& entries)
    {
        // Stable sorting keeps readdir order among names that compare equal.
        std::stable_sort (entries.begin(), entries.end(), [] (const Named& a, const Named& b)
        {
            return a.name.compareNatural (b.name, false) < 0;
        });
    }

    PresetFolderListing::FolderIdentity identityOf (const struct stat& info)
    {
        return { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
    }
}

bool PresetFolderListing::Budget::firstVisit (const FolderIdentity& folder)
{
    // The size check comes first, so a full set takes no new entry; a folder already inserted also
    // returns false.
    return (int) visited.size() < maxFolders && visited.insert (folder).second;
}

bool PresetFolderListing::Budget::take (int& used, int limit)
{
    // With limit 3 and used 0, three calls succeed; the fourth returns false and leaves used at 3.
    if (used >= limit)
        return false;

    ++used;
    return true;
}

bool PresetFolderListing::identify (const juce::File& folder, FolderIdentity& identity)
{
    struct stat info;

    // Fails for a missing path and for anything that, links followed, is not a directory.
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    identity = identityOf (info);
    return true;
}

PresetFolderListing::PresetFolderListing (const juce::File& folder, Budget& budget)
{
    const auto folderPath = folder.getFullPathName();

    if (folderPath.isEmpty())
        return;

    auto* directory = ::opendir (folderPath.toRawUTF8());

    if (directory == nullptr)
        return;

    std::vector<Named> folders, presets;

    // The budget is asked before each readdir; once it refuses, the loop ends as if the folder
    // were exhausted.
    while (const auto* entry = budget.takeName() ? ::readdir (directory) : nullptr)
    {
        const char* rawName = entry->d_name;

        if (std::strcmp (rawName, ".") == 0 || std::strcmp (rawName, "..") == 0 || ! validUtf8 (rawName))
            continue;

        const auto name = juce::String::fromUTF8 (rawName);
        const auto file = folder.getChildFile (name);
        struct stat info;

        // stat follows links: a link counts as what it leads to, a broken one as nothing.
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            continue;

        if (S_ISDIR (info.st_mode))
            folders.push_back ({ name, file, info });
        else if (S_ISREG (info.st_mode) && name.matchesWildcard ("*.kxp", false))
            presets.push_back ({ name, file, info });
    }

    ::closedir (directory);

    sortByName (folders);
    sortByName (presets);

    for (const auto& f : folders)
    {
        // A link to a folder stands for that folder; its presets are listed under its path.
        const auto target = f.file.isSymbolicLink() ? f.file.getLinkedTarget() : f.file;

        // The identity comes from the stat of the link path, which followed the link, so it names
        // the target folder.
        if (target.isDirectory())
            subFolders.push_back ({ target, identityOf (f.info) });
    }

    presetFiles.reserve (presets.size());

    for (const auto& p : presets)
        presetFiles.push_back (p.file);
}

} // namespace orrin
