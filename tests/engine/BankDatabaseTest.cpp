/*
 * Tests the cache that stores a scanned bank list as XML beside the banks folder and reads it back
 * instead of scanning again. Each test fills a temporary folder with banks, scans and writes it
 * through scanAndWrite, then calls BankDatabase::read, whose empty optional asks the caller to
 * rescan. The tests fix the written layout and the exact round trip. They list which damage to the
 * file or changes to the folder must make read refuse it: unreadable XML, wrong counts, missing or
 * unordered ids, foreign or relative paths, a moved folder. They also show what read tolerates:
 * unknown elements and attributes, a missing sample, a renamed folder and a file of several
 * megabytes.
 */
#include <gtest/gtest.h>

#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"
#include "engine/BankTestFolders.h"

#include <functional>

using testing_support::TempBanksFolder;

namespace
{
/** Three banks with every kind of entry, the middle one the special bank. */
void makeTypicalBanks (const TempBanksFolder& banks)
{
    // Rain has a picture and a text named after its folder, while Wind's are named otherwise and
    // are chosen as the first of their kind. Vellor sorts between the two, which puts the special
    // bank at index 1.
    banks.addBank ("Rain", { "r1.wav", "r2.flac", "Rain.jpg", "Rain.txt" });
    banks.addBank ("Vellor", { "v1.kxw" });
    banks.addBank ("Wind", { "w1.ogg", "w2.aiff", "w3.wav", "cover.png", "about.txt" });
}

BankList scanAndWrite (const juce::File& folder)
{
    // Uses EXPECT rather than ASSERT, so a failed write is reported but the caller still gets the
    // list it compares against.
    const auto list = BankFolderScanner::scanBanksFolder (folder);
    EXPECT_TRUE (BankDatabase::write (folder, list));
    return list;
}

// Parses the written database, lets the caller change it in memory and writes it back over the
// same file. An ASSERT failing here only returns from this helper.
void editDatabase (const juce::File& folder, const std::function<void (juce::XmlElement&)>& edit)
{
    auto xml = juce::parseXML (BankDatabase::fileFor (folder));
    ASSERT_NE (xml, nullptr);
    edit (*xml);
    ASSERT_TRUE (xml->writeTo (BankDatabase::fileFor (folder)));
}
} // namespace

TEST (BankDatabase, ReadsBackExactlyWhatTheScanFound)
{
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    const auto scanned = scanAndWrite (banks.folder());

    const auto read = BankDatabase::read (banks.folder());

    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->bankNames, scanned.bankNames);
    // Three folders give three banks, with Vellor at index 1.
    EXPECT_EQ (read->bankCount, 3);
    EXPECT_EQ (read->specialBankIndex, 1);
    EXPECT_EQ (read->foldersFound, 3);
    EXPECT_FALSE (read->noBanks);
    ASSERT_EQ (read->banks.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto& a = read->banks[i];
        const auto& b = scanned.banks[i];
        EXPECT_EQ (a.name, b.name);
        EXPECT_EQ (a.id, b.id);
        EXPECT_EQ (a.photoFile, b.photoFile);
        EXPECT_EQ (a.descriptionFile, b.descriptionFile);
        // Compares all eight sample slots, including the empty ones.
        for (size_t s = 0; s < 8; ++s)
            EXPECT_EQ (a.samples[s], b.samples[s]) << a.name << " sample " << s;
    }
    // Wind has no picture named after it, so the scan chose cover.png, and read returns that
    // stored choice.
    EXPECT_EQ (read->banks[2].photoFile.getFileName(), "cover.png");
}

TEST (BankDatabase, WritesTheDocumentLayoutOthersRelyOn)
{
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    auto list = scanAndWrite (banks.folder());
    // Pads the list the way the plugin does before writing again. The file must still hold only
    // the three banks and SETTINGS, which makes four children.
    BankFolderScanner::addFillerBanks (list);
    ASSERT_TRUE (BankDatabase::write (banks.folder(), list));   // the filler is never written

    const auto text = BankDatabase::fileFor (banks.folder()).loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Murlo_Samples_Database");
    ASSERT_EQ (xml->getNumChildElements(), 4);

    const auto* rain = xml->getChildElement (0);
    EXPECT_EQ (rain->getTagName(), "BANK");
    // The attributes are checked in order, not just for presence: each BANK carries these twelve
    // in this sequence.
    const juce::StringArray order { "name", "id", "description", "photo", "sample1", "sample2", "sample3",
                                    "sample4", "sample5", "sample6", "sample7", "sample8" };
    ASSERT_EQ (rain->getNumAttributes(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (rain->getAttributeName (i), order[i]);

    EXPECT_EQ (rain->getStringAttribute ("name"), "Rain");
    // Ids are written as text from 1 by sorted position, so Rain, first in natural order, is "1".
    EXPECT_EQ (rain->getStringAttribute ("id"), "1");
    // Paths are stored absolute, which is why a copied folder is refused further down.
    EXPECT_EQ (rain->getStringAttribute ("photo"), banks.folder().getChildFile ("Rain/Rain.jpg").getFullPathName());
    EXPECT_EQ (rain->getStringAttribute ("sample2"), banks.folder().getChildFile ("Rain/r2.flac").getFullPathName());
    // Rain has only two samples, so sample3 and the slots after it are written as empty strings
    // rather than omitted. Vellor's missing description is stored the same way.
    EXPECT_EQ (rain->getStringAttribute ("sample3"), "");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("description"), "");

    // SETTINGS follows the banks, and its BanksNum holds the scanned count without filler.
    const auto* settings = xml->getChildElement (3);
    EXPECT_EQ (settings->getTagName(), "SETTINGS");
    EXPECT_EQ (settings->getStringAttribute ("BanksNum"), "3");
}

TEST (BankDatabase, TheNoBankStateIsWrittenButAlwaysRescanned)
{
    TempBanksFolder banks;
    // An empty folder scans to the no-bank state, and its placeholder entry with BanksNum 0 is
    // still written.
    scanAndWrite (banks.folder());

    const auto xml = juce::parseXML (BankDatabase::fileFor (banks.folder()));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "No libraries found");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("BanksNum"), "0");

    // Read refuses that state, so a folder that was empty is always scanned again.
    EXPECT_FALSE (BankDatabase::read (banks.folder()).has_value());
}

TEST (BankDatabase, AnythingItCannotTrustAsksForARescan)
{
    struct Case
    {
        const char* what;
        std::function<void (const TempBanksFolder&)> spoil;
    };

    const auto databaseOf = [] (const TempBanksFolder& b) { return BankDatabase::fileFor (b.folder()); };

    // Each case spoils a fresh, valid database in one way, and read must reject every one.
    const Case cases[] = {
        { "missing file", [&] (const TempBanksFolder& b) { databaseOf (b).deleteFile(); } },
        { "not XML", [&] (const TempBanksFolder& b) { databaseOf (b).replaceWithText ("not xml at all"); } },
        { "truncated XML", [&] (const TempBanksFolder& b)
            { const auto text = databaseOf (b).loadFileAsString();
              // Keeps half the text, leaving XML without its closing tags.
              databaseOf (b).replaceWithText (text.substring (0, text.length() / 2)); } },
        { "empty file", [&] (const TempBanksFolder& b) { databaseOf (b).replaceWithText ({}); } },
        { "a folder, not a file", [&] (const TempBanksFolder& b)
            { databaseOf (b).deleteFile(); databaseOf (b).createDirectory(); } },
        { "wrong root", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x) { x.setTagName ("Other_Samples_Database"); }); } },
        { "root without children", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x) { x.deleteAllChildElements(); }); } },
        { "BanksNum differs", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x)
                { x.getChildByName ("SETTINGS")->setAttribute ("BanksNum", 4); }); } },
        { "no SETTINGS", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x)
                { x.removeChildElement (x.getChildByName ("SETTINGS"), true); }); } },
        { "bank folder added since", [&] (const TempBanksFolder& b) { b.addBank ("Zzz"); } },
        { "hidden bank folder added since", [&] (const TempBanksFolder& b) { b.addBank (".later"); } },
        { "bank folder removed since", [&] (const TempBanksFolder& b)
            { b.folder().getChildFile ("Wind").deleteRecursively(); } },
        { "only one bank listed", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x)
                { x.removeChildElement (x.getChildElement (1), true);
                  // After the first removal Wind moves to index 1, so this removes it too. That
                  // leaves Rain and SETTINGS, while BanksNum still says 3 and three folders exist.
                  x.removeChildElement (x.getChildElement (1), true); }); } },
        { "ids out of order", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x) { x.getChildElement (1)->setAttribute ("id", 7); }); } },
        { "id missing", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x) { x.getChildElement (0)->removeAttribute ("id"); }); } },
        { "sample outside the banks folder", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x)
                { x.getChildElement (0)->setAttribute ("sample1", "/etc/passwd"); }); } },
        { "relative path", [&] (const TempBanksFolder& b)
            { editDatabase (b.folder(), [] (juce::XmlElement& x)
                { x.getChildElement (0)->setAttribute ("photo", "Rain/Rain.jpg"); }); } },
    };

    // Each case gets its own folder. The ASSERT before spoiling proves the database was accepted,
    // so any later rejection comes from the spoil.
    for (const auto& c : cases)
    {
        TempBanksFolder banks;
        makeTypicalBanks (banks);
        scanAndWrite (banks.folder());
        ASSERT_TRUE (BankDatabase::read (banks.folder()).has_value()) << c.what;

        c.spoil (banks);

        EXPECT_FALSE (BankDatabase::read (banks.folder()).has_value()) << c.what;
    }
}

TEST (BankDatabase, AMovedBanksFolderIsRescannedBecauseItsPathsAreStale)
{
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    scanAndWrite (banks.folder());

    TempBanksFolder elsewhere;
    // The copy carries the file unchanged, but its absolute paths still name the original folder.
    // So the copy is refused while the original still reads.
    const auto moved = elsewhere.folder().getChildFile ("moved");
    ASSERT_TRUE (banks.folder().copyDirectoryTo (moved));

    EXPECT_FALSE (BankDatabase::read (moved).has_value());
    EXPECT_TRUE (BankDatabase::read (banks.folder()).has_value());
}

TEST (BankDatabase, ExchangingOneFolderForAnotherKeepsTheStoredList)
{
    // Only the folder count is compared: a renamed bank keeps its stored entry until the
    // next rescan, and its missing files only leave layers silent.
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    scanAndWrite (banks.folder());
    // A rename keeps the folder count at three, which is all read compares.
    ASSERT_TRUE (banks.folder().getChildFile ("Wind").moveFileTo (banks.folder().getChildFile ("Storm")));

    const auto read = BankDatabase::read (banks.folder());

    ASSERT_TRUE (read.has_value());
    // The names come from the file, so "Wind" stays listed under its old name.
    EXPECT_EQ (read->bankNames, juce::StringArray ({ "Rain", "Vellor", "Wind" }));
}

TEST (BankDatabase, ToleratesWhatItDoesNotKnow)
{
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    scanAndWrite (banks.folder());
    editDatabase (banks.folder(), [] (juce::XmlElement& x)
    {
        // An unknown element and an extra attribute are skipped. The missing sample2 reads back as
        // an empty File instead of failing the whole read.
        x.createNewChildElement ("FUTURE")->setAttribute ("x", 1);
        x.getChildElement (0)->removeAttribute ("sample2");
        x.getChildElement (0)->setAttribute ("extra", "ignored");
    });

    const auto read = BankDatabase::read (banks.folder());

    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->bankCount, 3);
    EXPECT_EQ (read->banks[0].samples[1], juce::File());
    EXPECT_EQ (read->banks[0].samples[0].getFileName(), "r1.wav");
}

TEST (BankDatabase, AFailedWriteReportsFailure)
{
    TempBanksFolder banks;
    makeTypicalBanks (banks);
    const auto list = BankFolderScanner::scanBanksFolder (banks.folder());

    // Writing into a path whose parent folders do not exist returns false.
    EXPECT_FALSE (BankDatabase::write (banks.folder().getChildFile ("no/such/folder"), list));
}

TEST (BankDatabase, ALibraryOfEightThousandBanksIsReadFromItsDatabase)
{
    // Eight thousand banks of eight layers write a database of several megabytes; refusing
    // it would scan them all again at every start of every instance.
    TempBanksFolder banks;
    // The list is built by hand rather than scanned. Only the folders are created, so the folder
    // count matches while none of the listed files exist.
    BankList list;
    constexpr int count = 8000;

    for (int i = 0; i < count; ++i)
    {
        const auto folder = banks.folder().getChildFile ("Field Recordings " + juce::String (i));
        ASSERT_TRUE (folder.createDirectory().wasOk());

        SampleBank bank;
        bank.name = folder.getFileName();
        bank.id = i + 1;
        bank.photoFile = folder.getChildFile ("cover.jpg");
        bank.descriptionFile = folder.getChildFile ("about.txt");
        // Long file names in all eight slots make each BANK element large, which pushes the file
        // past the size checked below.
        for (int s = 0; s < SampleBank::maxSamples; ++s)
            bank.samples[(size_t) s] = folder.getChildFile ("Layer " + juce::String (s + 1) + " - morning rain on a tin roof.wav");

        list.banks.add (bank);
        list.bankNames.add (bank.name);
    }

    list.bankCount = count;
    list.foldersFound = count;
    ASSERT_TRUE (BankDatabase::write (banks.folder(), list));
    // Confirms the file really exceeds 4 MiB, so the read below covers a large document.
    ASSERT_GT (BankDatabase::fileFor (banks.folder()).getSize(), 4 * 1024 * 1024);

    const auto read = BankDatabase::read (banks.folder());

    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->bankNames, list.bankNames);
    // The last slot of the last bank shows that read reached the end of the file.
    EXPECT_EQ (read->banks.getLast().samples[7], list.banks.getLast().samples[7]);
}
