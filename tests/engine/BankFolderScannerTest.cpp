/*
 * Tests how the scanner turns a banks folder into a BankList. It covers which subfolders are banks
 * and their order, which files fill the eight sample slots, the photo and the description, and how
 * the special bank is found. The list is padded to two hundred entries through scanWithFiller,
 * which runs addFillerBanks after the scan. It also covers the no-bank state for empty or missing
 * folders, lookups outside the list that give an empty bank, and the progress reported during a
 * scan.
 */
#include <gtest/gtest.h>

#include "engine/BankFolderScanner.h"
#include "engine/BankTestFolders.h"

#include <vector>

using testing_support::TempBanksFolder;
namespace scanner = BankFolderScanner;

namespace
{
// Keeps one name for each slot, empty ones included, so a comparison checks all eight.
std::vector<juce::String> fileNames (const SampleBank& bank)
{
    std::vector<juce::String> names;
    for (const auto& file : bank.samples)
        names.push_back (file.getFileName());
    return names;
}

BankList scanWithFiller (const juce::File& folder)
{
    auto list = scanner::scanBanksFolder (folder);
    scanner::addFillerBanks (list);
    return list;
}
} // namespace

TEST (BankScan, ComparesFileNamesInCaseInsensitiveNaturalOrder)
{
    struct Case { const char* a; const char* b; bool aFirst; };
    // Digit runs compare as numbers, so bank2 comes before bank10, and case is ignored, so bank1
    // comes before Bank2. The comparison means strictly before, so equal names give false both
    // ways.
    const Case cases[] = {
        { "bank2", "bank10", true },
        { "bank10", "bank2", false },
        { "bank1", "Bank2", true },
        { "Bank2", "bank10", true },
        { "rain", "Rain", false },                 // equal names are not "before"
        { "/x/z/alpha", "/a/b/beta", true },       // only the last path component counts
    };

    for (const auto& c : cases)
        EXPECT_EQ (scanner::compareFileNamesNatural (juce::File ("/banks").getChildFile (c.a),
                                                     juce::File ("/banks").getChildFile (c.b)),
                   c.aFirst) << c.a << " vs " << c.b;
}

TEST (BankScan, ListsBankFoldersInNaturalOrderWithIdsByPosition)
{
    TempBanksFolder banks;
    // Created out of order, so the expected order comes from the sort. Ids are 1 to 3 by sorted
    // position.
    banks.addBank ("bank10");
    banks.addBank ("Bank2");
    banks.addBank ("bank1");
    banks.addFile ("loose.wav");   // a file beside the banks is not a bank

    const auto list = scanner::scanBanksFolder (banks.folder());

    ASSERT_EQ (list.bankCount, 3);
    EXPECT_EQ (list.foldersFound, 3);
    EXPECT_FALSE (list.noBanks);
    const char* expected[] = { "bank1", "Bank2", "bank10" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (list.bankNames[i], expected[i]);
        EXPECT_EQ (list.banks[i].name, expected[i]);
        EXPECT_EQ (list.banks[i].id, i + 1);
    }
}

TEST (BankScan, HiddenAndLinkedFoldersAreBanksToo)
{
    TempBanksFolder banks;
    banks.addBank (".hidden", { "a.wav" });
    // Creates "outside" with "Real" inside it, holding b.wav, and "Linked" points at Real. The
    // expected names show that "outside" is itself a bank, and Linked's first sample b.wav shows
    // that the link is followed.
    const auto elsewhere = banks.addBank ("outside/Real", { "b.wav" });
    ASSERT_TRUE (elsewhere.createSymbolicLink (banks.folder().getChildFile ("Linked"), false));

    const auto list = scanner::scanBanksFolder (banks.folder());

    EXPECT_EQ (list.bankNames, juce::StringArray ({ ".hidden", "Linked", "outside" }));
    EXPECT_EQ (list.banks[1].samples[0].getFileName(), "b.wav");
}

TEST (BankScan, KeepsTheFirstEightAudioFilesSkippingDotFilesAndOtherKinds)
{
    TempBanksFolder banks;
    // Extensions match regardless of case (s4.WAV), and files whose names start with a dot are
    // skipped. Slots fill in natural order and stop at eight, so s9.ogg and s10.wav are left out.
    banks.addBank ("Rain", { "s10.wav", "s9.ogg", "s8.kxw", "s7.flac", "s6.aiff", "s5.aif", "s4.WAV",
                             "s3.wav", "s2.wav", "s1.wav", ".s0.wav", "._s1.wav",
                             "notes.txt", "cover.png", "s0.mp3", "s0.wav.bak" });

    const auto list = scanner::scanBanksFolder (banks.folder());

    ASSERT_EQ (list.banks.size(), 1);
    const std::vector<juce::String> expected { "s1.wav", "s2.wav", "s3.wav", "s4.WAV",
                                               "s5.aif", "s6.aiff", "s7.flac", "s8.kxw" };
    EXPECT_EQ (fileNames (list.banks[0]), expected);
}

TEST (BankScan, FewerThanEightSamplesLeaveTheRestEmptyAndAFolderWithoutAudioIsStillABank)
{
    TempBanksFolder banks;
    banks.addBank ("A", { "one.wav", "two.wav" });
    // B holds no audio, yet it still counts as a bank, with all eight slots empty.
    banks.addBank ("B", { "readme.txt" });

    const auto list = scanner::scanBanksFolder (banks.folder());

    ASSERT_EQ (list.bankCount, 2);
    EXPECT_EQ (list.banks[0].samples[1].getFileName(), "two.wav");
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ (list.banks[0].samples[(size_t) i], juce::File()) << i;
    for (const auto& file : list.banks[1].samples)
        EXPECT_EQ (file, juce::File());
}

TEST (BankScan, PhotoAndDescriptionPreferTheFolderNamedFileElseTheFirstOfTheirKind)
{
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> files;
        const char* photo;         // "" for none
        const char* description;   // "" for none
    };

    const Case cases[] = {
        { "named picture wins", { "cover.png", "Pads.jpg", "a.jpeg" }, "Pads.jpg", "" },
        { "else the first picture", { "cover.png", "d.jpeg" }, "cover.png", "" },
        { "natural order decides", { "img10.png", "img2.jpg" }, "img2.jpg", "" },
        { "only .jpg counts as named", { "Pads.png", "a.png" }, "a.png", "" },
        { "dot-files are no pictures", { "._cover.png", "zz.png" }, "zz.png", "" },
        { "named text wins", { "about.txt", "Pads.txt" }, "", "Pads.txt" },
        { "else the first text", { "readme.txt", "about.txt" }, "", "about.txt" },
        { "neither", { "one.wav" }, "", "" },
    };

    for (const auto& c : cases)
    {
        TempBanksFolder banks;
        banks.addBank ("Pads", c.files);

        const auto bank = scanner::scanBanksFolder (banks.folder()).banks[0];

        EXPECT_EQ (bank.photoFile.getFileName(), c.photo) << c.what;
        EXPECT_EQ (bank.descriptionFile.getFileName(), c.description) << c.what;
        // The scan records only paths: the picture and the text stay unloaded.
        EXPECT_TRUE (bank.photo.isNull()) << c.what;
        EXPECT_TRUE (bank.text.isEmpty()) << c.what;
    }
}

TEST (BankScan, FindsTheSpecialBankOnlyByItsExactName)
{
    struct Case { std::initializer_list<const char*> folders; int specialIndex; };
    // Only the exact, case-sensitive whole name "Vellor" marks the special bank. Any other
    // spelling, or no match, gives -1.
    const Case cases[] = {
        { { "Alpha", "Vellor", "Zulu" }, 1 },
        { { "Alpha", "vellor" }, -1 },
        { { "VELLOR", "Vellor x" }, -1 },
        { { "Alpha", "Beta" }, -1 },
    };

    for (const auto& c : cases)
    {
        TempBanksFolder banks;
        for (const auto* name : c.folders)
            banks.addBank (name);

        EXPECT_EQ (scanWithFiller (banks.folder()).specialBankIndex, c.specialIndex)
            << juce::StringArray (c.folders).joinIntoString (",");
    }
}

TEST (BankScan, FillsNamesAndBanksUpToTwoHundredWithEmptyEntries)
{
    TempBanksFolder banks;
    banks.addBank ("A");
    banks.addBank ("B");
    banks.addBank ("C");

    const auto list = scanWithFiller (banks.folder());

    EXPECT_EQ (list.bankCount, 3);
    ASSERT_EQ (list.bankNames.size(), 200);
    ASSERT_EQ (list.banks.size(), 200);
    EXPECT_EQ (list.bankNames[2], "C");
    for (int i = 3; i < 200; ++i)
    {
        EXPECT_EQ (list.bankNames[i], "empty") << i;
        EXPECT_EQ (list.banks[i].name, "empty") << i;
        // Each filler entry is named "empty", has no samples and carries the id bankCount, which
        // is 3 here.
        EXPECT_EQ (list.banks[i].id, 3) << i;
        EXPECT_EQ (list.banks[i].samples[0], juce::File()) << i;
    }
}

// With 201 banks the count is already over two hundred, so no filler is added and the list keeps
// its scanned size.
TEST (BankScan, MoreThanTwoHundredBanksGetNoFiller)
{
    TempBanksFolder banks;
    for (int i = 1; i <= 201; ++i)
        banks.addBank ("b" + juce::String (i));

    const auto list = scanWithFiller (banks.folder());

    EXPECT_EQ (list.bankCount, 201);
    EXPECT_EQ (list.bankNames.size(), 201);
    EXPECT_EQ (list.banks.size(), 201);
    EXPECT_EQ (list.bankNames[200], "b201");
}

TEST (BankScan, NoBankFolderGivesTheNoBankState)
{
    struct Case { const char* what; bool createFolder; bool looseFile; };
    const Case cases[] = {
        { "empty folder", true, false },
        { "only loose files", true, true },
        { "missing folder", false, false },
    };

    for (const auto& c : cases)
    {
        TempBanksFolder banks;
        if (c.looseFile)
            banks.addFile ("loose.wav");
        // The "missing" case points at a child path that was never created.
        const auto folder = c.createFolder ? banks.folder() : banks.folder().getChildFile ("missing");

        const auto list = scanWithFiller (folder);

        EXPECT_TRUE (list.noBanks) << c.what;
        // The no-bank state counts two banks named "none", fills the names with "empty" up to 200,
        // yet holds only 199 bank entries. So index 199 lies past the end.
        EXPECT_EQ (list.bankCount, 2) << c.what;
        EXPECT_EQ (list.foldersFound, 0) << c.what;
        EXPECT_EQ (list.specialBankIndex, -1) << c.what;
        ASSERT_EQ (list.bankNames.size(), 200) << c.what;
        EXPECT_EQ (list.bankNames[0], "none") << c.what;
        EXPECT_EQ (list.bankNames[1], "none") << c.what;
        EXPECT_EQ (list.bankNames[2], "empty") << c.what;
        EXPECT_EQ (list.bankNames[199], "empty") << c.what;
        ASSERT_EQ (list.banks.size(), 199) << c.what;
        EXPECT_EQ (list.banks[0].name, "No libraries found") << c.what;
        EXPECT_EQ (list.banks[0].id, 1) << c.what;
        EXPECT_EQ (list.banks[1].id, 2) << c.what;

        // The "Noise" index can reach 199, one past the banks: it must read as an empty bank.
        EXPECT_EQ (list.bankAt (199).name, "") << c.what;
        EXPECT_EQ (list.sampleFile (199, 0), juce::File()) << c.what;
    }
}

TEST (BankScan, OutOfRangeLookupsGiveAnEmptyBank)
{
    TempBanksFolder banks;
    banks.addBank ("A", { "a.wav" });
    const auto list = scanWithFiller (banks.folder());

    EXPECT_EQ (list.sampleFile (0, 0).getFileName(), "a.wav");
    // A negative or too large bank index, and sample slots 8 and -1, all give an empty File rather
    // than failing.
    EXPECT_EQ (list.sampleFile (-1, 0), juce::File());
    EXPECT_EQ (list.sampleFile (500, 0), juce::File());
    EXPECT_EQ (list.sampleFile (0, 8), juce::File());
    EXPECT_EQ (list.sampleFile (0, -1), juce::File());
}

TEST (BankScan, ReportsProgressBeforeEachFolder)
{
    TempBanksFolder banks;
    for (const auto* name : { "a", "b", "c", "d" })
        banks.addBank (name);

    std::vector<double> reported;
    scanner::scanBanksFolder (banks.folder(), [&] (double p) { reported.push_back (p); });

    // Progress is i divided by the folder count, reported before each folder: with four folders
    // that is 0, 0.25, 0.5 and 0.75, never 1.0.
    EXPECT_EQ (reported, (std::vector<double> { 0.0, 0.25, 0.5, 0.75 }));
}
