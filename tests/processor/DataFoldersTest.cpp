/*
 * Checks where DataFolders and PluginSettings put data. dataFolderPath follows XDG_DATA_HOME or
 * HOME, and the settings, presets and banks folders sit inside the maker folder. Two path segments
 * must never appear as plain bytes in the built CLAP plug-in, and a linked data folder resolves to
 * its target. ScratchHome gives each test a throwaway home.
 */
#include "processor/DataFolders.h"
#include "processor/PluginSettings.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include "support/CaseNames.h"

#include <algorithm>

namespace
{

using murlo::test::ScratchHome;

struct DataFolderCase
{
    const char* xdg;    // nullptr: unset
    const char* home;   // nullptr: unset
    const char* expected;
};

// Describes each variable as unset, empty, blank (whitespace only) or its quoted value, because
// the rule treats empty and blank alike but the cases test both.
std::ostream& operator<< (std::ostream& os, const DataFolderCase& c)
{
    auto variable = [] (const char* v)
    {
        if (v == nullptr)
            return std::string ("unset");

        const auto text = juce::String (v);
        return text.isEmpty() ? std::string ("empty") : text.trim().isEmpty() ? std::string ("blank") : "'" + text.toStdString() + "'";
    };
    return os << "XDG_DATA_HOME " << variable (c.xdg) << ", HOME " << variable (c.home);
}

class DataFolderRule : public ::testing::TestWithParam<DataFolderCase>
{
protected:
    ScratchHome scratch;   // restores both variables afterwards
};

TEST_P (DataFolderRule, FollowsTheDataHomeRuleWithBlankValuesSkipped)
{
    const auto& c = GetParam();

    // Each variable is either set to the case's value or removed entirely, so "unset" and "empty"
    // are tested separately.
    if (c.xdg != nullptr) setenv ("XDG_DATA_HOME", c.xdg, 1); else unsetenv ("XDG_DATA_HOME");
    if (c.home != nullptr) setenv ("HOME", c.home, 1); else unsetenv ("HOME");

    EXPECT_EQ (orrin::DataFolders::dataFolderPath ("Korvex"), juce::String (c.expected));
}

// A set XDG_DATA_HOME wins, so "/x/data" gives "/x/data/Korvex". A blank, empty or unset value
// falls back to HOME plus "/.local/share". When HOME is blank or unset too, the path keeps a
// literal "~".
INSTANTIATE_TEST_SUITE_P (Environment, DataFolderRule, ::testing::Values (
    DataFolderCase { "/x/data", "/h", "/x/data/Korvex" },
    DataFolderCase { "   ", "/h", "/h/.local/share/Korvex" },
    DataFolderCase { "", "/h", "/h/.local/share/Korvex" },
    DataFolderCase { nullptr, "/h", "/h/.local/share/Korvex" },
    DataFolderCase { nullptr, " \t", "~/.local/share/Korvex" },
    DataFolderCase { "", nullptr, "~/.local/share/Korvex" }), murlo::test::NameFromDescription {});

class DataFoldersTest : public ::testing::Test
{
protected:
    ScratchHome scratch;
    orrin::PluginSettings settings { "Murlo", "Korvex" };
};

TEST_F (DataFoldersTest, SettingsAndPresetsFoldersAreCreatedInsideTheMakerFolder)
{
    // Asking for these folders creates them, as the isDirectory checks below show.
    const auto settingsFolder = settings.getSettingsFolder();
    const auto presets = settings.getPresetsFolder();

    EXPECT_EQ (settingsFolder, scratch.makerFolder().getChildFile ("Settings"));
    EXPECT_TRUE (settingsFolder.isDirectory());
    EXPECT_TRUE (presets.isDirectory());
    EXPECT_TRUE (presets.isAChildOf (scratch.makerFolder()));
    EXPECT_EQ (presets.getFileName(), "Murlo");
    EXPECT_EQ (settings.getProductSettingsFile(), settingsFolder.getFullPathName() + "/Murlo.kxs");
}

TEST_F (DataFoldersTest, DefaultBanksFolderIsOnlyAPathTextAndDiffersFromPresets)
{
    // The banks folder is only a path: it is not created, and although it shares the name "Murlo"
    // with the presets folder, it lies elsewhere.
    const juce::File banks (settings.getDefaultSamplesFolder());

    EXPECT_TRUE (banks.isAChildOf (scratch.makerFolder()));
    EXPECT_EQ (banks.getFileName(), "Murlo");
    EXPECT_FALSE (banks.exists());
    EXPECT_NE (banks, settings.getPresetsFolder());
}

TEST_F (DataFoldersTest, SegmentsNeverAppearInClearInThePlugIn)
{
    juce::MemoryBlock plugIn;
    // MURLO_CLAP_PATH names the built plug-in; the test needs it to be readable.
    ASSERT_TRUE (juce::File (MURLO_CLAP_PATH).loadFileAsData (plugIn));

    for (const auto& segment : { orrin::DataFolders::presetsSegment(), orrin::DataFolders::banksSegment() })
    {
        // A segment of one or two bytes could match anywhere in a binary by chance, which would
        // make the search meaningless.
        ASSERT_GE (segment.length(), 3);
        const auto* begin = static_cast<const char*> (plugIn.getData());
        const auto* end = begin + plugIn.getSize();
        const auto* text = segment.toRawUTF8();
        // std::search returns end when the segment's bytes occur nowhere in the file.
        EXPECT_EQ (std::search (begin, end, text, text + segment.getNumBytesAsUTF8()), end) << segment;
    }
}

TEST_F (DataFoldersTest, LinkedDataFolderIsReplacedByItsTarget)
{
    const auto realFolder = scratch.home().getChildFile ("elsewhere");
    realFolder.createDirectory();
    scratch.dataHome().createDirectory();
    // The data home is created first so the link has a parent; the maker folder then becomes a
    // link to "elsewhere".
    ASSERT_TRUE (realFolder.createSymbolicLink (scratch.makerFolder(), true));

    // getDataFolder returns the link's target rather than the link path.
    EXPECT_EQ (settings.getDataFolder(), realFolder);
    EXPECT_TRUE (settings.getSettingsFolder().isAChildOf (realFolder));
}

} // namespace
