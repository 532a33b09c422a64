/*
 * Checks how the processor finds sample banks, stores them and publishes them again. Each test
 * gets a scratch home whose settings file points CustomSamplesPath at a temporary banks folder.
 * Constructing a processor either uses the stored bank database or scans the folder and writes a
 * new database. Later rescans run on rescanThread. The last tests read lists, parameter texts and
 * audio on other threads while rescans replace the list, to show that readers only ever see whole
 * lists.
 */
#include <gtest/gtest.h>

#include "engine/BankDatabase.h"
#include "engine/BankTestFolders.h"
#include "processor/MurloProcessor.h"
#include "support/ScratchHome.h"

#include <atomic>
#include <cmath>
#include <thread>

using testing_support::TempBanksFolder;

namespace
{
/** A data folder of its own whose product settings point the processor at a temp banks
    folder, so each test controls exactly which banks a processor finds.
*/
class ProcessorBanksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test body, so a processor built in a test reads banks.folder()
        // unless the test calls pointSettingsAt again before constructing it.
        pointSettingsAt (banks.folder());
    }

    // A failed write is a fatal gtest failure, and that returns only from this helper, not from
    // the calling test.
    void pointSettingsAt (const juce::File& banksFolder) const
    {
        juce::XmlElement settings ("Murlo_GLOBAL_SETTINGS");
        settings.setAttribute ("CustomSamplesPath", banksFolder.getFullPathName());
        const auto file = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (settings.writeTo (file));
    }

    juce::File database() const { return BankDatabase::fileFor (banks.folder()); }

    // Returns -1 when the database does not parse or lacks SETTINGS or BanksNum, so a missing or
    // broken database never matches a real folder count.
    int storedFolderCount() const
    {
        const auto xml = juce::parseXML (database());
        if (xml == nullptr || xml->getChildByName ("SETTINGS") == nullptr)
            return -1;
        return xml->getChildByName ("SETTINGS")->getIntAttribute ("BanksNum", -1);
    }

    // waitForThreadToExit(-1) waits with no timeout, so the checks after it see the state the
    // finished scan published.
    static void rescanAndWait (MurloProcessor& processor)
    {
        ASSERT_TRUE (processor.rescanThread.startRescan());
        processor.rescanThread.waitForThreadToExit (-1);
    }

    murlo::test::ScratchHome home;
    TempBanksFolder banks;
};
} // namespace

TEST_F (ProcessorBanksTest, ConstructionScansAndWritesTheDatabaseWhenThereIsNone)
{
    // Bank2 sits between bank1 and bank10, and the expectations place bank10 at index 2, after
    // Bank2.
    banks.addBank ("bank10", { "a.wav" });
    banks.addBank ("Bank2");
    banks.addBank ("bank1");

    MurloProcessor processor;

    EXPECT_EQ (processor.bankCount.load(), 3);
    EXPECT_FALSE (processor.noBanks.load());
    EXPECT_EQ (processor.specialBankIndex.load(), -1);
    // Both lists are padded to 200 entries, and the unused entries read "empty", while bankCount
    // counts only the real folders.
    ASSERT_EQ (processor.bankNames.size(), 200);
    EXPECT_EQ (processor.banks.size(), 200);
    EXPECT_EQ (processor.bankNames[0], "bank1");
    EXPECT_EQ (processor.bankNames[2], "bank10");
    EXPECT_EQ (processor.bankNames[3], "empty");
    EXPECT_EQ (processor.banks[2].samples[0].getFileName(), "a.wav");
    EXPECT_EQ (processor.scanProgress.load(), 1.0);
    EXPECT_EQ (processor.currentBank.load(), -1);
    EXPECT_EQ (storedFolderCount(), 3);

    // The noise parameter offers exactly the 200 names in bankNames as its choices.
    const auto choices = processor.choiceParameter (ParameterIndex::noise).getChoices();
    EXPECT_EQ (choices, juce::StringArray (processor.bankNames));
}

TEST_F (ProcessorBanksTest, ConstructionTrustsAConsistentDatabase)
{
    banks.addBank ("Rain");
    banks.addBank ("Wind");
    { MurloProcessor first; }

    // Same folder count: the stored list is used as it stands, no scan.
    ASSERT_TRUE (banks.folder().getChildFile ("Wind").moveFileTo (banks.folder().getChildFile ("Storm")));
    // After the rename, bankNames[1] is still "Wind" rather than "Storm", which shows the
    // processor did not look at the folder names again.
    MurloProcessor second;

    EXPECT_EQ (second.bankNames[1], "Wind");
    EXPECT_EQ (second.bankCount.load(), 2);
    EXPECT_FALSE (second.forceBankReload.load());
}

TEST_F (ProcessorBanksTest, ConstructionRescansAStaleOrDamagedDatabase)
{
    struct Case { const char* what; std::function<void (const TempBanksFolder&)> change; };
    // Both cases end with three folders, Rain, Surf and Wind, so the same expectations hold for
    // each, with Surf sorting in at index 1.
    const Case cases[] = {
        { "folder added", [] (const TempBanksFolder& b) { b.addBank ("Surf"); } },
        { "database damaged", [] (const TempBanksFolder& b)
            { b.addBank ("Surf"); BankDatabase::fileFor (b.folder()).replaceWithText ("<Murlo_Samples_Database"); } },
    };

    for (const auto& c : cases)
    {
        TempBanksFolder fresh;
        pointSettingsAt (fresh.folder());
        fresh.addBank ("Rain");
        fresh.addBank ("Wind");
        { MurloProcessor first; }

        c.change (fresh);
        MurloProcessor second;

        EXPECT_EQ (second.bankCount.load(), 3) << c.what;
        EXPECT_EQ (second.bankNames[1], "Surf") << c.what;
        // The rescan rewrites the database, so even the damaged case ends with a readable one.
        EXPECT_TRUE (BankDatabase::read (fresh.folder()).has_value()) << c.what;
    }
}

TEST_F (ProcessorBanksTest, AMissingBanksFolderStillGivesAWorkingProcessor)
{
    // Points the settings at a path that does not exist, before any processor is built.
    pointSettingsAt (banks.folder().getChildFile ("not/there"));

    MurloProcessor processor;

    EXPECT_TRUE (processor.noBanks.load());
    // The expectations describe the fallback list: noBanks is set, yet bankCount is 2 and index 0
    // holds the placeholder bank.
    EXPECT_EQ (processor.bankCount.load(), 2);
    EXPECT_EQ (processor.bankNames.size(), 200);
    EXPECT_EQ (processor.banks.size(), 199);
    EXPECT_EQ (processor.banks[0].name, "No libraries found");
    EXPECT_EQ (processor.banks[199].name, "");   // the last "Noise" index reads as an empty bank
}

TEST_F (ProcessorBanksTest, TheRescanThreadPublishesTheNewListAndAsksForAReload)
{
    MurloProcessor processor;
    // The SetUp folder is still empty, so the processor starts with no banks.
    ASSERT_TRUE (processor.noBanks.load());
    EXPECT_EQ (processor.rescanThread.getThreadName(), "MurloThread");

    // Clears the flag so that the later expectation shows the rescan raised it.
    processor.parametersChanged.exchange (false);
    banks.addBank ("Alpha", { "a1.wav", "a2.wav" });
    banks.addBank ("Vellor", { "v.wav" });
    rescanAndWait (processor);

    EXPECT_FALSE (processor.noBanks.load());
    EXPECT_EQ (processor.bankCount.load(), 2);
    // A folder named Vellor is tracked through specialBankIndex; in the first test, with ordinary
    // names, it stayed -1.
    EXPECT_EQ (processor.specialBankIndex.load(), 1);
    EXPECT_EQ (processor.bankNames[1], "Vellor");
    // sampleFile(0, 1) is the second sample of bank 0, Alpha, which is a2.wav.
    EXPECT_EQ (processor.banks.read()->sampleFile (0, 1).getFileName(), "a2.wav");
    EXPECT_EQ (processor.scanProgress.load(), 1.0);
    EXPECT_TRUE (processor.forceBankReload.load());
    EXPECT_TRUE (processor.parametersChanged.load());
    EXPECT_EQ (storedFolderCount(), 2);

    auto& noise = processor.choiceParameter (ParameterIndex::noise);
    EXPECT_EQ (noise.getChoiceText (0), "Alpha");
    EXPECT_EQ (noise.getChoiceText (1), "Vellor");
    EXPECT_EQ (noise.getChoiceText (2), "empty");
    EXPECT_EQ (noise.getNumChoices(), 200);

    // The special bank's folder goes away: the next rescan forgets it.
    ASSERT_TRUE (banks.folder().getChildFile ("Vellor").deleteRecursively());
    // Cleared so that the second rescan must raise forceBankReload again.
    processor.forceBankReload = false;
    rescanAndWait (processor);

    EXPECT_EQ (processor.specialBankIndex.load(), -1);
    EXPECT_EQ (processor.bankCount.load(), 1);
    EXPECT_TRUE (processor.forceBankReload.load());
    EXPECT_EQ (storedFolderCount(), 1);
}

TEST_F (ProcessorBanksTest, DestroyingTheProcessorWaitsForARunningRescan)
{
    // 120 banks of four files each give a scan long enough to be caught while running.
    for (int i = 0; i < 120; ++i)
        banks.addBank ("bank" + juce::String (i), { "a.wav", "b.wav", "c.png", "d.txt" });

    auto processor = std::make_unique<MurloProcessor>();
    // With the database deleted, its return marks a scan that has finished.
    ASSERT_TRUE (database().deleteFile());

    ASSERT_TRUE (processor->rescanThread.startRescan());
    // Spins only while progress is still 1.0 and no database exists, and leaves as soon as the
    // scan is under way or done.
    while (processor->scanProgress.load() >= 1.0 && ! database().existsAsFile())
        std::this_thread::yield();   // until the scan has begun (or already ended)

    // Destroying the processor here, mid-scan, is what the final count checks.
    processor.reset();

    // The database is written at the end of a scan: a destructor that cut the scan short
    // or returned early would leave none (or an old one) behind.
    EXPECT_EQ (storedFolderCount(), 120);
}

TEST_F (ProcessorBanksTest, ReadersOnOtherThreadsSeeWholeListsWhileRescansRun)
{
    banks.addBank ("Rain", { "r.wav" });
    MurloProcessor processor;

    std::atomic<bool> done { false };
    std::atomic<int> badReads { 0 };

    // Reads the way the engine does on a bank switch, and the way the host reads texts.
    std::thread reader ([&]
    {
        while (! done.load())
        {
            {
                // Holds one snapshot for this inner scope and checks that it is consistent: both
                // lists have 200 entries, and each real bank has the name at its index and an id
                // of index plus 1.
                const auto list = processor.banks.read();
                if (list->bankNames.size() != 200 || list->banks.size() != 200)
                    ++badReads;
                for (int i = 0; i < list->bankCount; ++i)
                    if (list->bankAt (i).name != list->bankNames[i] || list->bankAt (i).id != i + 1)
                        ++badReads;
                // Rain stays first on every round because the Wind folders sort after it, so
                // sample 0 of bank 0 is always r.wav.
                if (list->sampleFile (0, 0).getFileName() != "r.wav")
                    ++badReads;
            }

            // Reads the parameter text the way a host does, outside the snapshot.
            const auto first = processor.choiceParameter (ParameterIndex::noise).getChoiceText (0);
            if (first != "Rain")
                ++badReads;
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        // Even rounds add a Wind folder and odd rounds delete it, so after 12 rounds only Rain is
        // left, giving the final bankCount of 1.
        if (round % 2 == 0)
            banks.addBank ("Wind" + juce::String (round), { "w.wav" });
        else
            banks.folder().getChildFile ("Wind" + juce::String (round - 1)).deleteRecursively();

        rescanAndWait (processor);
    }

    done = true;
    reader.join();

    EXPECT_EQ (badReads.load(), 0);
    EXPECT_EQ (processor.bankCount.load(), 1);
}

// Threaded: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
class BankRescanThreads : public ProcessorBanksTest {};

TEST_F (BankRescanThreads, RescansWhileTheAudioThreadSwitchesBanksAndTheHostReadsNames)
{
    banks.addBank ("Rain", { "r1.wav", "r2.wav" });
    banks.addBank ("Wind", { "w1.wav" });
    MurloProcessor processor;
    // Prepares for 48 kHz and 256-sample blocks before the audio loop calls processBlock.
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> done { false };

    // The host reads the "Noise" texts on its main thread while the list is replaced.
    std::thread host ([&]
    {
        auto& noise = processor.choiceParameter (ParameterIndex::noise);
        // Values i/199 select choices 0 to 3 of the 200, and none of their texts may ever be
        // empty, even while the list is being replaced.
        while (! done.load())
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE (noise.getText ((float) i / 199.0f, 50).isEmpty());
    });

    // Rescans on the rescan thread, as the editor's rescan button starts them.
    std::thread rescans ([&]
    {
        for (int round = 0; round < 6; ++round)
        {
            if (round % 2 == 0)
                banks.addBank ("Surf" + juce::String (round), { "s.wav" });
            else
                banks.folder().getChildFile ("Surf" + juce::String (round - 1)).deleteRecursively();

            rescanAndWait (processor);
        }
        done = true;
    });

    // The audio thread renders and switches banks through host automation between blocks.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    auto& noise = *processor.parameters[ParameterIndex::noise];
    // Runs until the rescan thread is done, and for at least 8 blocks.
    for (int block = 0; ! done.load() || block < 8; ++block)
    {
        // block % 3 / 199 steps the noise choice through 0, 1 and 2, so the bank switches on every
        // block.
        noise.setValue ((float) (block % 3) / 199.0f);
        processor.processBlock (buffer, midi);
        // Every output sample must be finite, even across a list replacement.
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
    }

    rescans.join();
    host.join();
    // Called only after both threads are joined, so no rescan or host read overlaps the release.
    processor.releaseResources();
}
