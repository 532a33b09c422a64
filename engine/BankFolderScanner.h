#pragma once

#include "engine/BankList.h"

#include <functional>

/** Reading bank folders from disk.

    A bank is a direct sub-folder of the banks folder. Its layer files, picture and text are
    found by extension; every list of folders and files is sorted in natural order so that
    "rain 2" comes before "rain 10", the way people number their files.
*/
namespace BankFolderScanner
{
    /** The extensions a layer file may have, in the wildcard form the settings use. */
    inline constexpr const char* sampleWildcards = "*.wav,*.aif,*.aiff,*.flac,*.ogg,*.kxw";
    inline constexpr const char* photoWildcards = "*.jpg,*.jpeg,*.png";
    inline constexpr const char* descriptionWildcards = "*.txt";

    /** The name of the one bank that only the hidden shortcut can reach. */
    inline constexpr const char* specialBankName = "Vellor";

    /** True when a's file name sorts before b's in case-insensitive natural order. */
    bool compareFileNamesNatural (const juce::File& a, const juce::File& b);

    /** The direct sub-folders of the banks folder (hidden ones too, links followed), sorted.
        An unreadable or missing folder has none.
    */
    juce::Array<juce::File> findBankFolders (const juce::File& banksFolder);

    /** Reads one bank folder: up to eight layer files, its picture and its text. */
    SampleBank readBankFolder (const juce::File& bankFolder, int id);

    /** Scans the banks folder into a list without filler entries. reportProgress, when set,
        receives k / n before each of the n folders. With no bank folder the list is the
        no-bank state: names "none", "none" and the single bank "No libraries found".
    */
    BankList scanBanksFolder (const juce::File& banksFolder,
                              const std::function<void (double)>& reportProgress = {});

    /** Pads names and banks with "empty" entries up to BankList::fillTarget names, so the
        "Noise" choice list always has the same length whatever the folder holds.
    */
    void addFillerBanks (BankList& list);
}
