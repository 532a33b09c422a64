#include "processor/MurloProcessor.h"
#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"

namespace
{
// TEMPORARY until the settings store lands on main: the banks folder and the settings
// reload are the store's job (settings.getSamplesFolder(), loadSettings()). This stand-in
// follows the same data-folder and "CustomSamplesPath" rules so the bank code can be
// built and tested now; it is replaced by the real calls when the store is merged.
juce::File temporaryDataFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}).trim();
    if (xdg.isNotEmpty())
        return juce::File (xdg + "/Korvex");

    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {}).trim();
    if (home.isNotEmpty())
        return juce::File (home + "/.local/share/Korvex");

    return juce::File ("~/.local/share/Korvex");
}

juce::File temporaryBanksFolder()
{
    const auto settingsFile = temporaryDataFolder().getChildFile ("Settings/Murlo.kxs");
    juce::String customPath;
    if (const auto xml = juce::parseXML (settingsFile))
        customPath = xml->getStringAttribute ("CustomSamplesPath").upToFirstOccurrenceOf ("||", false, false);

    if (customPath.isNotEmpty())
        return juce::File (customPath).getLinkedTarget();

    auto folder = juce::File (temporaryDataFolder().getFullPathName() + "/Banks/Murlo").getLinkedTarget();
    folder.createDirectory();
    return folder;
}

void temporaryReloadSettings() {}
// END TEMPORARY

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

    const auto folder = temporaryBanksFolder();
    temporaryReloadSettings();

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

void MurloProcessor::loadSampleBankDatabase()
{
    const auto folder = temporaryBanksFolder();
    temporaryReloadSettings();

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
