/*
 * Tests the settings store that keeps one product's keys and one maker-wide key set in XML files
 * under a scratch home, together with the processor and editor code that copy those keys into
 * fields and save them back. Each case writes raw text to the product file or drives the store
 * through get, set, load and save calls, then reads the file back with juce::parseXML to see what
 * reached disk. The cases cover first use, attribute order, foreign roots, unreadable files, the
 * custom banks path rules, removal of stale temporary files, and several stores, instances or
 * threads sharing one file. A set call's last argument decides whether the value is saved at once
 * or only held until a later save.
 */
#include "editor/MurloProductSettings.h"
#include "processor/MurloProcessor.h"
#include "processor/PluginSettings.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <thread>

namespace
{

using murlo::test::ScratchHome;

class PluginSettingsTest : public ::testing::Test
{
protected:
    // The store reports its product path as a string, so this wraps it in a juce::File for the
    // file checks below.
    juce::File productFile() const { return juce::File (settings.getProductSettingsFile()); }

    void writeProductFile (const juce::String& text) const
    {
        // An ASSERT in a void helper only leaves this helper, not the test, so the test's own
        // later checks still run after a failed write.
        ASSERT_TRUE (productFile().replaceWithText (text));
    }

    /** Attribute names of the product file as they stand on disk, in order. */
    juce::StringArray namesOnDisk() const
    {
        juce::StringArray names;

        // A file that fails to parse gives an empty array, which then fails any comparison with
        // expected names.
        if (auto xml = juce::parseXML (productFile()))
            for (int i = 0; i < xml->getNumAttributes(); ++i)
                names.add (xml->getAttributeName (i));

        return names;
    }

    ScratchHome scratch;
    // Declared after scratch, so it is constructed once the scratch home exists; the two names
    // lead to the roots Murlo_GLOBAL_SETTINGS and KORVEX_GLOBAL_SETTINGS seen in these tests.
    orrin::PluginSettings settings { "Murlo", "Korvex" };
};

// The first read both creates the product file, left empty with size 0, and returns the caller's
// default.
TEST_F (PluginSettingsTest, FirstUseCreatesAnEmptyFileAndGivesDefaults)
{
    EXPECT_EQ (settings.getDouble ("WindowSize", 1.0), 1.0);
    EXPECT_TRUE (productFile().existsAsFile());
    EXPECT_EQ (productFile().getSize(), 0);
}

TEST_F (PluginSettingsTest, AttributesAreHeldAndSavedInCaseInsensitiveOrder)
{
    // The file is written in the order b, A, c; after a load and a save it must come out as A, b,
    // c.
    writeProductFile ("<Murlo_GLOBAL_SETTINGS b=\"2\" A=\"1\" c=\"3\"/>");

    settings.loadProductSettings (true);
    ASSERT_TRUE (settings.saveProductSettings());

    EXPECT_EQ (namesOnDisk(), juce::StringArray ({ "A", "b", "c" }));
}

TEST_F (PluginSettingsTest, SavedFileUsesTheDefaultTextFormatAndLeavesNoTemporaryFile)
{
    // With false the value stays in the store's memory only; the explicit save below writes it.
    settings.setDouble ("WindowSize", 1.5, false);
    settings.setInt ("PitchUnit", 0, false);
    ASSERT_TRUE (settings.saveProductSettings());

    const auto text = productFile().loadFileAsString();
    // The declaration ends in CR LF, the line ending JUCE's default XML text format writes.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<Murlo_GLOBAL_SETTINGS"));
    // Only the product file may remain in its folder, so a save that writes a temporary file must
    // also rename or remove it.
    EXPECT_EQ (productFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PluginSettingsTest, ForeignRootNameIsKeptAndItsAttributesRead)
{
    // Any root tag is accepted for reading, and the save keeps that tag instead of renaming it.
    writeProductFile ("<SomethingElse WindowSize=\"1.25\"/>");

    EXPECT_EQ (settings.getDouble ("WindowSize", 1.0), 1.25);
    ASSERT_TRUE (settings.saveProductSettings());
    EXPECT_EQ (juce::parseXML (productFile())->getTagName(), "SomethingElse");
}

TEST_F (PluginSettingsTest, SetterAppendsNewKeyAfterSortedOnes)
{
    // The file holds b, a; the setter loads it, sorts those two, then adds A0 at the end, although
    // a case-insensitive sort would have put it between a and b.
    writeProductFile ("<Murlo_GLOBAL_SETTINGS b=\"2\" a=\"1\"/>");
    settings.setString ("A0", "x", true);

    EXPECT_EQ (namesOnDisk(), juce::StringArray ({ "a", "b", "A0" }));
}

TEST_F (PluginSettingsTest, StoreSeesAnotherStoresWritesOnlyAfterReloading)
{
    // Saved at once, so the other store constructed below reads 0.1 from the file before it writes
    // 0.3.
    settings.setDouble ("Brightness", 0.1, true);

    orrin::PluginSettings other { "Murlo", "Korvex" };
    other.setDouble ("Brightness", 0.3, true);

    // This store still answers from memory until its own reload.
    EXPECT_EQ (settings.getDouble ("Brightness", 0.0), 0.1);
    settings.loadProductSettings (true);
    EXPECT_EQ (settings.getDouble ("Brightness", 0.0), 0.3);
}

struct BoolCase { const char* text; bool expected; };

std::ostream& operator<< (std::ostream& os, const BoolCase& c)
{
    return os << "'" << c.text << "' is " << (c.expected ? "true" : "false");
}

// Joins the file fixture with a parameter so every word below runs against a fresh scratch home.
class BoolWords : public PluginSettingsTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P (BoolWords, ReadLikeTheFrameworkReadsThem)
{
    writeProductFile (juce::String ("<Murlo_GLOBAL_SETTINGS MIDItoCutoff=\"") + GetParam().text + "\"/>");
    // The default is the opposite of the expected answer, so returning the default fails the case;
    // an empty value must therefore read false even though the default passed is true.
    EXPECT_EQ (settings.getBool ("MIDItoCutoff", ! GetParam().expected), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Texts, BoolWords, ::testing::Values (
    BoolCase { "yes", true }, BoolCase { "True", true }, BoolCase { " 1", true }, BoolCase { "t", true },
    BoolCase { "no", false }, BoolCase { "false", false }, BoolCase { "0", false }, BoolCase { "", false }), murlo::test::NameFromDescription {});

TEST_F (PluginSettingsTest, DoubleBarCutsTheCustomPathAndRewritesTheFileAtOnce)
{
    // Only the text before the first double bar counts: "/banks/mine||/old||/older" yields
    // "/banks/mine".
    writeProductFile ("<Murlo_GLOBAL_SETTINGS CustomSamplesPath=\"/banks/mine||/old||/older\"/>");

    EXPECT_EQ (settings.getCustomSamplesPath(), "/banks/mine");
    // The getter also writes the cut value back to the file during the same call, with no save.
    EXPECT_EQ (juce::parseXML (productFile())->getStringAttribute ("CustomSamplesPath"), "/banks/mine");
}

struct RelativePath
{
    // Names the test case; the path itself is what operator<< prints.
    const char* description;
    const char* path;
};

std::ostream& operator<< (std::ostream& out, const RelativePath& relative) { return out << relative.path; }

class RelativeCustomPath : public PluginSettingsTest, public ::testing::WithParamInterface<RelativePath> {};

// Taken against the working folder, a relative path would make wherever the host runs the
// banks folder, and the bank database would be written there.
TEST_P (RelativeCustomPath, CountsAsNoChoice)
{
    // Each value is relative, with or without dots, so none of them is taken as a chosen folder.
    writeProductFile (juce::String ("<Murlo_GLOBAL_SETTINGS CustomSamplesPath=\"") + GetParam().path + "\"/>");

    EXPECT_EQ (settings.getCustomSamplesPath(), "");
    EXPECT_EQ (settings.getSamplesFolder().getFullPathName(), settings.getDefaultSamplesFolder());
    // Unlike the double-bar cut, a relative path is not rewritten in the file.
    EXPECT_EQ (juce::parseXML (productFile())->getStringAttribute ("CustomSamplesPath"), GetParam().path) << "the file is left as it is";
}

INSTANTIATE_TEST_SUITE_P (Paths, RelativeCustomPath,
                          ::testing::Values (RelativePath { "this folder", "." }, RelativePath { "parent folder", ".." },
                                             RelativePath { "bare name", "Banks" }, RelativePath { "below this folder", "./Banks" },
                                             RelativePath { "beside this folder", "../Banks" }),
                          [] (const auto& info) { return murlo::test::caseName (info.param.description); });

TEST_F (PluginSettingsTest, AbsoluteAndHomeCustomPathsAreKept)
{
    // Saved at once, then read back through the getter that applies the path rules.
    settings.setString ("CustomSamplesPath", "/banks/mine", true);
    EXPECT_EQ (settings.getCustomSamplesPath(), "/banks/mine");

    // A path starting with a tilde is kept as it is and is not counted as relative.
    settings.setString ("CustomSamplesPath", "~/Banks", true);
    EXPECT_EQ (settings.getCustomSamplesPath(), "~/Banks");
}

TEST_F (PluginSettingsTest, ASaveWritesOnlyTheKeysSetThroughItsStoreOverTheFileAsItIsNow)
{
    writeProductFile ("<Murlo_GLOBAL_SETTINGS CustomSamplesPath=\"\" PitchBendAmount=\"2\" WindowSize=\"1\"/>");
    // This store now holds all three keys as read, including the empty custom path.
    settings.loadProductSettings (true);

    orrin::PluginSettings otherInstance { "Murlo", "Korvex" };
    // Held unsaved, yet written by the next line's save, because both keys were set through
    // otherInstance.
    otherInstance.setString ("CustomSamplesPath", "/banks/chosen", false);
    otherInstance.setDouble ("PitchBendAmount", 12.0, true);

    // This save puts only WindowSize over the file as it stands now, so the two values
    // otherInstance wrote survive although this store loaded older ones.
    settings.setDouble ("WindowSize", 1.5, true);

    const auto xml = juce::parseXML (productFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("CustomSamplesPath"), "/banks/chosen");
    EXPECT_EQ (xml->getDoubleAttribute ("PitchBendAmount"), 12.0);
    EXPECT_EQ (xml->getDoubleAttribute ("WindowSize"), 1.5);
    // After its save the store answers with the merged file's value for a key it never set.
    EXPECT_EQ (settings.getString ("CustomSamplesPath", {}), "/banks/chosen") << "the store holds what it wrote";
}

TEST_F (PluginSettingsTest, AReloadDropsKeysSetButNotSaved)
{
    // Unsaved, so the reload on the next line discards it.
    settings.setDouble ("WindowSize", 1.5, false);
    settings.loadProductSettings (true);
    // This save writes only PitchUnit, which proves WindowSize did not survive the reload.
    settings.setInt ("PitchUnit", 0, true);

    const auto xml = juce::parseXML (productFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("WindowSize"));
    EXPECT_EQ (xml->getIntAttribute ("PitchUnit", 1), 0);
}

TEST_F (PluginSettingsTest, StaleTemporaryFilesOfKilledSavesAreRemovedAtTheNextSave)
{
    const auto folder = productFile().getParentDirectory();
    // Each file gets a modification time pushed back by age, so the cleanup can tell abandoned
    // saves from ones still running.
    const auto makeFile = [&folder] (const char* name, juce::RelativeTime age)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("<Murlo_GLOBAL_SETTINGS/>"));
        EXPECT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - age));
        return file;
    };

    // Matches the temporary pattern of the product file: product name, "_temp", eight hex digits,
    // .kxs, and an hour old.
    const auto stale = makeFile ("Murlo_temp1a2b3c4d.kxs", juce::RelativeTime::hours (1));
    // A " 2" suffix before the extension still counts as a temporary file.
    const auto staleNumbered = makeFile ("Murlo_tempffff0000 2.kxs", juce::RelativeTime::hours (1));
    const auto staleMakerWide = makeFile ("Korvex_temp0badcafe.kxs", juce::RelativeTime::hours (1));
    // Same pattern but only a second old, so it must be kept.
    const auto beingWritten = makeFile ("Murlo_temp89abcdef.kxs", juce::RelativeTime::seconds (1));
    // "template" is not "temp" followed by eight hex digits.
    const auto notOurs = makeFile ("Murlo_template.kxs", juce::RelativeTime::hours (1));
    // The right pattern with another extension.
    const auto otherKind = makeFile ("Murlo_temp12345678.xml", juce::RelativeTime::hours (1));

    // A product save, which removes only the hour-old product temporary files.
    settings.setDouble ("WindowSize", 1.5, true);

    EXPECT_FALSE (stale.exists());
    EXPECT_FALSE (staleNumbered.exists());
    EXPECT_TRUE (staleMakerWide.exists()) << "left for the maker-wide file's own save";
    EXPECT_TRUE (beingWritten.exists()) << "another process may be about to rename it";
    EXPECT_TRUE (notOurs.exists());
    EXPECT_TRUE (otherKind.exists());

    // A maker-wide save, which clears the maker-wide temporary file that the product save left.
    settings.setGlobalInt ("KX-pn1", 0, true);
    EXPECT_FALSE (staleMakerWide.exists());
}

TEST_F (PluginSettingsTest, MissingCustomFolderIsReturnedButNotCreated)
{
    // A child that is never created: the getter must not make it.
    const auto custom = scratch.home().getChildFile ("not-there");
    settings.setString ("CustomSamplesPath", custom.getFullPathName(), true);

    EXPECT_EQ (settings.getSamplesFolder(), custom);
    EXPECT_FALSE (custom.exists());
}

TEST_F (PluginSettingsTest, WithoutCustomPathTheDefaultBanksFolderIsCreated)
{
    // No custom path is set, so this call falls back to the default folder and creates it.
    const auto folder = settings.getSamplesFolder();

    EXPECT_EQ (folder.getFullPathName(), settings.getDefaultSamplesFolder());
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (PluginSettingsTest, UnreadableFilesGiveDefaultsAndStayUntilTheNextSave)
{
    // An unclosed tag, text that is not XML, and one hundred thousand nested open tags.
    const juce::StringArray brokenFiles { "<Murlo_GLOBAL_SETTINGS WindowSize=\"1.5\"", "not xml at all",
                                          juce::String::repeatedString ("<a>", 100000) };

    for (const auto& broken : brokenFiles)
    {
        writeProductFile (broken);
        // Each load runs after its own broken text so no earlier good value lingers in memory.
        settings.loadProductSettings (true);

        EXPECT_EQ (settings.getDouble ("WindowSize", 1.0), 1.0);
        // Loading never rewrites the unreadable file; only a later save would replace it.
        EXPECT_EQ (productFile().loadFileAsString(), broken);
    }
}

TEST_F (PluginSettingsTest, SettingsPathThatIsAFolderGivesDefaultsAndKeepsItsContents)
{
    // The path is then taken by a folder, created by making a child file inside it.
    productFile().deleteFile();
    const auto inside = productFile().getChildFile ("keep.txt");
    ASSERT_TRUE (inside.create());

    EXPECT_EQ (settings.getInt ("PitchUnit", 1), 1);
    // The save fails rather than replace the folder, and the child inside it stays.
    EXPECT_FALSE (settings.saveProductSettings());
    EXPECT_TRUE (inside.existsAsFile());
}

TEST_F (PluginSettingsTest, MakerWideFileHasItsOwnRootAndKeys)
{
    // A maker-wide key saved at once into its own file, separate from the product file.
    settings.setGlobalInt ("KX-LHMouse", 1, true);

    const auto xml = juce::parseXML (juce::File (settings.getGlobalSettingsFile()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KORVEX_GLOBAL_SETTINGS");
    EXPECT_TRUE (xml->getBoolAttribute ("KX-LHMouse"));
    // A key never set reads as its default.
    EXPECT_TRUE (settings.getGlobalBool ("KX-pn1", true));
}

TEST_F (PluginSettingsTest, RescanAndMessageThreadMayUseOneStoreAtOnce)
{
    // A second thread reads the samples folder and reloads the file while this thread sets and
    // saves the same store.
    std::thread rescan ([this]
    {
        for (int i = 0; i < 200; ++i)
        {
            settings.getSamplesFolder();
            settings.loadProductSettings (true);
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        settings.setDouble ("WindowSize", 1.0 + (i % 10) * 0.1, false);
        settings.setString ("CustomSamplesPath", {}, false);
        settings.saveProductSettings();
    }

    rescan.join();

    // The file must still parse with the product root after both threads end.
    const auto xml = juce::parseXML (productFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Murlo_GLOBAL_SETTINGS");
}

//==============================================================================
class LoadSettingsTest : public PluginSettingsTest
{
protected:
    // Writes the given attributes inside a product root and has the processor copy them into its
    // fields.
    void loadInto (const juce::String& productAttributes)
    {
        writeProductFile ("<Murlo_GLOBAL_SETTINGS " + productAttributes + "/>");
        processor.loadSettings();
    }

    // Constructed after the base members, so it starts inside the scratch home, with its own store
    // on the same files.
    MurloProcessor processor;
};

TEST_F (LoadSettingsTest, OutOfRangeValuesAreLimitedOnRead)
{
    // Read results: WindowSize 3 becomes 2.0, PitchUnit -4 becomes 0, Brightness 0.9 becomes 0.5,
    // Contrast -2 becomes -0.5, and PitchBendAmount 48 stays 48.
    loadInto ("WindowSize=\"3\" PitchUnit=\"-4\" Brightness=\"0.9\" Contrast=\"-2\" PitchBendAmount=\"48\"");

    EXPECT_EQ (processor.windowSize, 2.0);
    EXPECT_EQ (processor.pitchUnit.load(), 0);
    EXPECT_EQ (processor.brightness, 0.5f);
    EXPECT_EQ (processor.contrast, -0.5f);
    EXPECT_EQ (processor.pitchBendAmount, 48.0);
}

TEST_F (LoadSettingsTest, EmptyFileGivesTheKeyDefaults)
{
    // The fields are first given values away from their defaults so the check shows loadSettings
    // overwrote each of them.
    writeProductFile ({});
    processor.pitchUnit.store (0);
    processor.windowSize = 0.7;
    processor.midiToPitch = false;
    processor.restartSampleOnTrigger = true;
    processor.loadSettings();

    EXPECT_EQ (processor.windowSize, 1.0);
    EXPECT_EQ (processor.brightness, 0.0f);
    EXPECT_EQ (processor.pitchUnit.load(), 1);
    EXPECT_TRUE (processor.midiToPitch);
    EXPECT_FALSE (processor.midiToCutoff);
    EXPECT_FALSE (processor.midiToSelector);
    EXPECT_FALSE (processor.restartSampleOnTrigger);
    EXPECT_EQ (processor.pitchBendAmount, 2.0);
    EXPECT_TRUE (processor.getCustomSamplesPath().isEmpty());
    EXPECT_FALSE (processor.leftHandedMouse);
    EXPECT_FALSE (processor.accelerateGui);
}

TEST_F (LoadSettingsTest, NonFiniteNumbersReadAsTheirDefaults)
{
    // A value that is not finite takes the key's default instead of being limited like the values
    // above.
    loadInto ("WindowSize=\"nan\" Brightness=\"inf\" PitchBendAmount=\"-inf\"");

    EXPECT_EQ (processor.windowSize, 1.0);
    EXPECT_EQ (processor.brightness, 0.0f);
    EXPECT_EQ (processor.pitchBendAmount, 2.0);
}

TEST_F (LoadSettingsTest, CopiesEveryKeyAndTheMakerWideSwitches)
{
    // The maker-wide file is written directly, so its two switches can only reach the fields
    // through loadSettings.
    juce::File (processor.settings.getGlobalSettingsFile())
        .replaceWithText ("<KORVEX_GLOBAL_SETTINGS KX-LHMouse=\"1\" KX-AccelerateGUI=\"1\"/>");
    loadInto ("WindowSize=\"0.75\" MIDItoPitch=\"0\" MIDItoCutoff=\"1\" MIDItoSelector=\"1\" "
              "RestartSampleOnTrigger=\"1\" CustomSamplesPath=\"/a||/b\" PitchUnit=\"1\"");

    EXPECT_EQ (processor.windowSize, 0.75);
    EXPECT_FALSE (processor.midiToPitch);
    EXPECT_TRUE (processor.midiToCutoff);
    EXPECT_TRUE (processor.midiToSelector);
    EXPECT_TRUE (processor.restartSampleOnTrigger);
    EXPECT_EQ (processor.pitchUnit.load(), 1);
    EXPECT_EQ (processor.getCustomSamplesPath(), "/a||/b");   // the cut belongs to getCustomSamplesPath
    EXPECT_TRUE (processor.leftHandedMouse);
    EXPECT_TRUE (processor.accelerateGui);
}

// Another instance started before a change still holds the old values in its fields; its
// editor saving the window size must not put them back.
TEST_F (LoadSettingsTest, AnInstanceSavesOnlyWhatItChangedAndKeepsAnotherInstancesChoices)
{
    MurloProcessor startedEarlier;
    const auto chosen = scratch.home().getChildFile ("My Banks").getFullPathName();

    {
        // The field changes and the save run under the settings lock, as the window makes them.
        const juce::ScopedLock hold (processor.settingsFileLock);
        processor.setCustomSamplesPath (chosen);
        processor.pitchBendAmount = 7.0;
        processor.midiToCutoff = true;
        // Only the listed keys are written over the file as it is now.
        murloEditor::saveProductSettings (processor, { "CustomSamplesPath", "PitchBendAmount", "MIDItoCutoff" });
    }

    startedEarlier.windowSize = 1.5;
    // startedEarlier still holds old values for the other three keys, but lists only WindowSize,
    // so those three stay as processor saved them.
    murloEditor::saveProductSettings (startedEarlier, { "WindowSize" });

    const auto xml = juce::parseXML (productFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("CustomSamplesPath"), chosen);
    EXPECT_EQ (xml->getDoubleAttribute ("PitchBendAmount"), 7.0);
    EXPECT_TRUE (xml->getBoolAttribute ("MIDItoCutoff"));
    EXPECT_EQ (xml->getDoubleAttribute ("WindowSize"), 1.5);
}

} // namespace

namespace
{
// Two instances' stores saving different keys at once: each save reads, merges and writes
// as one step, so neither undoes the other's last value.
TEST (SettingsStoreThreads, StoresSavingAtOnceKeepEachOthersKeys)
{
    // This suite builds its own scratch home because it uses no fixture.
    ScratchHome scratch;
    constexpr int saves = 100;

    const auto saveLoop = [] (const char* key)
    {
        // Each thread has its own store, as two plug-in instances would.
        orrin::PluginSettings store { "Murlo", "Korvex" };

        for (int i = 1; i <= saves; ++i)
            store.setInt (key, i, true);
    };

    std::thread first (saveLoop, "First"), second (saveLoop, "Second");
    first.join();
    second.join();

    // A fresh store only to learn the product file's path.
    const auto xml = juce::parseXML (juce::File (orrin::PluginSettings ("Murlo", "Korvex").getProductSettingsFile()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("First"), saves);
    EXPECT_EQ (xml->getIntAttribute ("Second"), saves);
}

// Threaded: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
class SettingsFieldThreads : public LoadSettingsTest {};

// The options menu's appearance, window-size and banks-folder changes, played on this
// thread the way the window makes them (field and save under the settings lock), while the
// rescan thread reloads the same fields from the file scan after scan.
TEST_F (SettingsFieldThreads, ChangesAndSavesKeepTheirValuesWhileRescansReloadThem)
{
    // The empty path means the default banks folder; the other two sit in the maker folder.
    const juce::StringArray paths { "", scratch.makerFolder().getChildFile ("banks one").getFullPathName(),
                                    scratch.makerFolder().getChildFile ("banks two").getFullPathName() };

    for (int round = 0; round < 60; ++round)
    {
        // A scan that finished is started again so each round can meet a running reload.
        if (! processor.rescanThread.isThreadRunning())
        {
            ASSERT_TRUE (processor.rescanThread.startRescan());
        }

        // Values cycle each round: brightness from -0.15 to 0.15, contrast from -0.1 to 0.1,
        // window size from 0.75 to 1.2.
        const auto brightness = (float) (round % 7 - 3) * 0.05f;
        const auto contrast = (float) (round % 5 - 2) * 0.05f;
        const auto scale = 0.75 + 0.05 * (double) (round % 10);
        const auto& path = paths[round % paths.size()];

        {
            const juce::ScopedLock hold (processor.settingsFileLock);
            processor.brightness = brightness;
            processor.contrast = contrast;
            processor.windowSize = scale;
            processor.setCustomSamplesPath (path);
            murloEditor::saveProductSettings (processor, { "Brightness", "Contrast", "WindowSize", "CustomSamplesPath" });
        }

        // A reload that came after the save read the saved values; one before it was
        // overwritten: either way the fields hold this round's change.
        EXPECT_EQ (processor.brightness.load(), brightness) << "round " << round;
        EXPECT_EQ (processor.contrast.load(), contrast) << "round " << round;
        EXPECT_DOUBLE_EQ (processor.windowSize.load(), scale) << "round " << round;
        EXPECT_EQ (processor.getCustomSamplesPath(), path) << "round " << round;
    }

    // With -1 the wait has no timeout, so no reload is still running when the file is read.
    processor.rescanThread.waitForThreadToExit (-1);

    const auto xml = juce::parseXML (productFile());
    ASSERT_NE (xml, nullptr);
    // The last round is 59: path index 59 % 3 = 2, window size 0.75 + 0.05 * 9 = 1.2, brightness
    // (59 % 7 - 3) * 0.05 = 0.
    EXPECT_EQ (xml->getStringAttribute ("CustomSamplesPath"), paths[59 % paths.size()]);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("WindowSize"), 0.75 + 0.05 * 9.0);
    EXPECT_EQ ((float) xml->getDoubleAttribute ("Brightness"), (float) (59 % 7 - 3) * 0.05f);
}
} // namespace
