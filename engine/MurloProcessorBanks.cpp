#include "processor/MurloProcessor.h"
#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"

namespace
{
void publishBankList (MurloProcessor& processor, std::unique_ptr<BankList> list)
{
    const auto count = list->bankCount;
    const auto special = list->specialBankIndex;
    const auto none = list->noBanks;

    processor.banks.publish (std::move (list));

    // The mirrors follow the list: a reader that sees the new count also finds the new list.
    processor.bankCount = count;
    processor.specialBankIndex = special;
    processor.noBanks = none;
}
} // namespace

void MurloProcessor::rescanSampleBanks (bool notify)
{
    scanProgress = 0.0;

    const auto folder = banksFolderWithFreshSettings();

    // The new list is built aside; readers keep the previous one until it is published.
    auto list = std::make_unique<BankList> (
        BankFolderScanner::scanBanksFolder (folder, [this] (double progress) { scanProgress = progress; }));

    BankDatabase::write (folder, *list);
    BankFolderScanner::addFillerBanks (*list);
    publishBankList (*this, std::move (list));

    if (notify)
        replaceNoiseChoices (banks.names());

    scanProgress = 1.0;
    forceBankReload = true;
    parametersChanged.store (true);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

juce::File MurloProcessor::banksFolderWithFreshSettings()
{
    // Taking the folder reloads the product file (and may rewrite it), so it is kept apart
    // from an editor save just as the settings load is.
    juce::File folder;
    {
        const juce::ScopedLock hold (settingsFileLock);
        folder = settings.getSamplesFolder();
    }

    loadSettings();
    return folder;
}

void MurloProcessor::loadSampleBankDatabase()
{
    const auto folder = banksFolderWithFreshSettings();

    auto stored = BankDatabase::read (folder);
    if (! stored)
    {
        rescanSampleBanks (false);
        return;
    }

    auto list = std::make_unique<BankList> (std::move (*stored));
    BankFolderScanner::addFillerBanks (*list);
    publishBankList (*this, std::move (list));
}

void MurloProcessor::replaceNoiseChoices (const juce::StringArray& names)
{
    // The choice count stays what the host was first told; only the texts change.
    choiceParameter (ParameterIndex::noise).setChoices (names);

    // Hosts cache parameter texts: tell them the "Noise" texts changed.
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}
