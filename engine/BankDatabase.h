#pragma once

#include "engine/BankList.h"

#include <optional>

/** The bank database "Murlo.kdb": a cache of the last scan kept in the banks folder, so
    that opening the plug-in does not have to walk every bank folder again.

    Because it is only a cache, the reader is strict: anything it cannot fully trust makes
    it answer "no list", and the caller rescans (which rewrites the file). A stale or
    damaged database therefore costs one scan and never loses or corrupts anything.
*/
namespace BankDatabase
{
    inline constexpr const char* fileName = "Murlo.kdb";
    inline constexpr const char* rootTag = "Murlo_Samples_Database";
    inline constexpr const char* bankTag = "BANK";
    inline constexpr const char* settingsTag = "SETTINGS";

    /** The largest database read. A bank takes about a kilobyte (its name and ten paths), so
        this holds some 50 000 banks: a library larger than any real one is still read from
        here instead of being scanned again at every start. */
    inline constexpr int maxFileBytes = 64 * 1024 * 1024;

    /** Where the database of a banks folder lives. */
    juce::File fileFor (const juce::File& banksFolder);

    /** Builds the database document for a list: one "BANK" per entry before the filler,
        then "SETTINGS" with "BanksNum" = list.foldersFound.
    */
    std::unique_ptr<juce::XmlElement> createXml (const BankList& list);

    /** Writes the database for a list into the banks folder, replacing any old file.
        Returns false when the file could not be written (a read-only folder, say); the
        list itself stays valid and the next start simply scans again.
    */
    bool write (const juce::File& banksFolder, const BankList& list);

    /** Reads the database of a banks folder into a list without filler entries, or nothing
        when the folder must be rescanned: the file is missing or not XML, the root is not
        ours or empty, "BanksNum" differs from the folder's present sub-folder count (a bank
        was added or removed), fewer than two banks are listed, a bank's id is not its
        position, or a listed file lies outside the banks folder (the folder was moved or
        renamed, so every path in the file is stale).
    */
    std::optional<BankList> read (const juce::File& banksFolder);
}
