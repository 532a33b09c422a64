#include "engine/BankFolderScanner.h"

#include "processor/Utf8Text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace BankFolderScanner
{
namespace
{
    /** A folder's direct sub-folders (directories true) or other entries, links followed,
        hidden ones included.

        Names are bytes to the file system but UTF-8 to the framework's strings, which read
        past their end when stepping over a malformed sequence; the framework's own directory
        iterator makes such a string of every name before anyone can look at it. So the
        folder is listed with the standard library, and a folder or file whose name is not
        UTF-8 (a Latin-1 name copied from an old disk, say) is left out of the scan as if it
        were not there; everything else in the folder is still found.
    */
    juce::Array<juce::File> listEntries (const juce::File& folder, bool directories)
    {
        juce::Array<juce::File> entries;
        const auto folderPath = folder.getFullPathName();
        std::error_code error;

        for (std::filesystem::directory_iterator it (folderPath.toStdString(), error), end;
             ! error && it != end; it.increment (error))
        {
            const auto name = it->path().filename().string();

            if (! orrin::Utf8Text::isWellFormed (name.data(), name.size()))
                continue;

            std::error_code statusError;   // a dangling link is an entry that is not a folder
            if (std::filesystem::is_directory (it->path(), statusError) == directories)
                entries.add (juce::File (folderPath + "/" + juce::String::fromUTF8 (name.data(), (int) name.size())));
        }

        return entries;
    }

    bool isDotFile (const juce::File& file)
    {
        return file.getFileName().startsWithChar ('.');
    }

    /** Extensions are matched without regard to case: a bank copied from a camera or from
        another system often carries "RAIN.WAV", and it should not come up silent.
    */
    bool matchesAnyWildcard (const juce::File& file, const juce::String& wildcards)
    {
        const auto name = file.getFileName();

        for (const auto& pattern : juce::StringArray::fromTokens (wildcards, ",", {}))
            if (name.matchesWildcard (pattern.trim(), true))
                return true;

        return false;
    }

    void sortNatural (juce::Array<juce::File>& files)
    {
        // Ties (names equal but for case) fall back to the full path, so the order does not
        // depend on the order the file system happens to list them in.
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            if (compareFileNamesNatural (a, b)) return true;
            if (compareFileNamesNatural (b, a)) return false;
            return a.getFullPathName() < b.getFullPathName();
        });
    }

    /** The folder's visible direct files with one of the given extensions, sorted. */
    juce::Array<juce::File> findFilesOfKind (const juce::File& folder, const juce::String& wildcards)
    {
        juce::Array<juce::File> matching;

        // Dot-files are skipped: they are hidden copies and resource forks ("._rain.wav")
        // that other systems leave behind, never sounds or pictures of their own.
        for (const auto& file : listEntries (folder, false))
            if (! isDotFile (file) && matchesAnyWildcard (file, wildcards))
                matching.add (file);

        sortNatural (matching);
        return matching;
    }

    /** The file named after the folder with the given extension, else the first file of the
        kind, else juce::File().
    */
    juce::File findNamedOrFirst (const juce::File& folder, const juce::String& ownExtension,
                                 const juce::String& wildcards)
    {
        const auto named = folder.getChildFile (folder.getFileName() + ownExtension);
        if (named.existsAsFile())
            return named;

        const auto candidates = findFilesOfKind (folder, wildcards);
        return candidates.isEmpty() ? juce::File() : candidates.getFirst();
    }
} // namespace

bool compareFileNamesNatural (const juce::File& a, const juce::File& b)
{
    return a.getFileName().compareNatural (b.getFileName(), false) < 0;
}

juce::Array<juce::File> findBankFolders (const juce::File& banksFolder)
{
    auto folders = listEntries (banksFolder, true);
    sortNatural (folders);
    return folders;
}

SampleBank readBankFolder (const juce::File& bankFolder, int id)
{
    SampleBank bank;
    bank.name = bankFolder.getFileName();
    bank.id = id;

    const auto sampleFiles = findFilesOfKind (bankFolder, sampleWildcards);
    for (int i = 0; i < juce::jmin (sampleFiles.size(), SampleBank::maxSamples); ++i)
        bank.samples[(size_t) i] = sampleFiles.getReference (i);

    bank.photoFile = findNamedOrFirst (bankFolder, ".jpg", photoWildcards);
    bank.descriptionFile = findNamedOrFirst (bankFolder, ".txt", descriptionWildcards);
    return bank;
}

BankList scanBanksFolder (const juce::File& banksFolder, const std::function<void (double)>& reportProgress)
{
    BankList list;
    const auto folders = findBankFolders (banksFolder);
    list.foldersFound = folders.size();

    for (int k = 0; k < folders.size(); ++k)
    {
        if (reportProgress)
            reportProgress ((double) k / (double) folders.size());

        const auto& folder = folders.getReference (k);
        if (! folder.isDirectory())
            continue;   // removed while we were scanning

        // A folder without any audio file still becomes a bank: its layers stay silent.
        list.banks.add (readBankFolder (folder, list.bankNames.size() + 1));
        list.bankNames.add (folder.getFileName());

        if (folder.getFileName() == specialBankName)
            list.specialBankIndex = list.bankNames.size() - 1;
    }

    list.noBanks = list.bankNames.isEmpty();

    if (list.noBanks)
    {
        list.bankNames.add ("none");
        list.bankNames.add ("none");

        SampleBank placeholder;
        placeholder.name = "No libraries found";
        placeholder.id = 1;
        list.banks.add (placeholder);
    }

    list.bankCount = list.bankNames.size();
    return list;
}

void addFillerBanks (BankList& list)
{
    for (int i = list.bankCount; i < BankList::fillTarget; ++i)
    {
        list.bankNames.add ("empty");

        SampleBank filler;
        filler.name = "empty";
        filler.id = list.bankCount;
        list.banks.add (filler);
    }
}
} // namespace BankFolderScanner
