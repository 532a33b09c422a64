#pragma once

#include "engine/SampleBank.h"

/** Everything one bank scan or database load produces, kept together so that readers on
    other threads always see names, banks and counts that belong to the same scan.

    Once handed to PublishedBankList a BankList is never modified again.
*/
struct BankList
{
    /** The filler lists stop growing at this many entries (the "Noise" choices). */
    static constexpr int fillTarget = 200;

    juce::Array<SampleBank> banks;
    juce::StringArray bankNames;   // index-aligned with banks up to bankCount, then filler names
    int bankCount = 1;             // names before the filler entries
    int specialBankIndex = -1;     // index of the "Vellor" folder, -1 when there is none
    bool noBanks = false;          // the scan found no bank folder
    int foldersFound = 0;          // sub-folders of the banks folder when scanned ("BanksNum")

    /** The bank at index, or an empty bank when index lies outside the list: in the no-bank
        state there are 200 names but only 199 banks, so a "Noise" index may point past it.
    */
    const SampleBank& bankAt (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, banks.size()) ? banks.getReference (index) : emptyBank;
    }

    /** The sample file of one layer of one bank, or juce::File() when there is none. */
    const juce::File& sampleFile (int bankIndex, int layer) const noexcept
    {
        const auto& bank = bankAt (bankIndex);
        return juce::isPositiveAndBelow (layer, SampleBank::maxSamples) ? bank.samples[(size_t) layer]
                                                                        : emptyBank.samples[0];
    }

private:
    SampleBank emptyBank;
};
