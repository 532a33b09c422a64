/*
 * Runs the preset install shell script against a scratch home and checks its results through the
 * folder the settings store reports for presets. The cases cover where files land, a moved data
 * home, keeping edited presets, restoring deleted ones, replacing an untouched factory file listed
 * in the checksum manifest, and a second run that changes nothing.
 */
#include "processor/PluginSettings.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using murlo::test::ScratchHome;

/** Runs the install step for the current user with the scratch folders of the fixture. */
class PresetInstallTest : public ::testing::Test
{
protected:
    int runInstallStep() const
    {
        // The target home is the scratch home in single quotes, the user is the current one from
        // id -un, and the script's output is discarded.
        const juce::String command = "MURLO_TARGET_HOME='" + scratch.home().getFullPathName()
                                   + "' MURLO_TARGET_USER=\"$(id -un)\" bash '" + MURLO_SOURCE_DIR
                                   + "/scripts/install.d/20-presets.sh' >/dev/null";
        // std::system returns the shell's status, which is 0 when the script succeeded.
        return std::system (command.toRawUTF8());
    }

    juce::File shipped (const juce::String& relative) const
    {
        return juce::File (juce::String (MURLO_SOURCE_DIR) + "/resources/presets/" + relative);
    }

    juce::File installed (const juce::String& relative) const
    {
        return settings.getPresetsFolder().getChildFile (relative);
    }

    ScratchHome scratch;
    orrin::PluginSettings settings { "Murlo", "Korvex" };
};

TEST_F (PresetInstallTest, InstallsIntoThePresetsFolderThePlugInReads)
{
    ASSERT_EQ (runInstallStep(), 0);

    EXPECT_TRUE (installed ("Init.kxp").hasIdenticalContentTo (shipped ("Init.kxp")));
    EXPECT_TRUE (installed ("Pads/Slow Tide.kxp").hasIdenticalContentTo (shipped ("Pads/Slow Tide.kxp")));
}

TEST_F (PresetInstallTest, FollowsAnOtherDataHomeToo)
{
    const auto elsewhere = scratch.home().getChildFile ("xdg");
    // Set in this process, so both the child shell and the store's getPresetsFolder see the new
    // data home.
    setenv ("XDG_DATA_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);

    ASSERT_EQ (runInstallStep(), 0);

    EXPECT_TRUE (settings.getPresetsFolder().isAChildOf (elsewhere));
    EXPECT_TRUE (installed ("Init.kxp").existsAsFile());
}

TEST_F (PresetInstallTest, KeepsEditedPresetsAndRestoresMissingOnes)
{
    ASSERT_EQ (runInstallStep(), 0);
    ASSERT_TRUE (installed ("Init.kxp").replaceWithText ("my own init"));
    // A deleted shipped preset, which the second run must put back.
    ASSERT_TRUE (installed ("Pads/Frost Choir.kxp").deleteFile());

    ASSERT_EQ (runInstallStep(), 0);

    // An edited file is not listed in the manifest with its new bytes, so the run leaves it alone.
    EXPECT_EQ (installed ("Init.kxp").loadFileAsString(), "my own init");
    EXPECT_TRUE (installed ("Pads/Frost Choir.kxp").hasIdenticalContentTo (shipped ("Pads/Frost Choir.kxp")));
}

TEST_F (PresetInstallTest, ReplacesAnUntouchedOlderFactoryVersion)
{
    ASSERT_EQ (runInstallStep(), 0);

    // Pretend an earlier release shipped other bytes and the user never touched them.
    const auto manifest = settings.getPresetsFolder().getChildFile (".factory-presets.sha256");
    ASSERT_TRUE (installed ("Init.kxp").replaceWithText ("old factory init"));
    // Appends a line "hash  Init.kxp" for the old text, so the manifest lists the edited file as
    // an unchanged factory copy.
    ASSERT_EQ (std::system (("printf 'old factory init' | sha256sum | cut -d' ' -f1 | sed 's|$|  Init.kxp|' >> '"
                             + manifest.getFullPathName() + "'").toRawUTF8()), 0);

    ASSERT_EQ (runInstallStep(), 0);

    EXPECT_TRUE (installed ("Init.kxp").hasIdenticalContentTo (shipped ("Init.kxp")));
}

TEST_F (PresetInstallTest, RunningTwiceChangesNothing)
{
    ASSERT_EQ (runInstallStep(), 0);
    const auto manifest = settings.getPresetsFolder().getChildFile (".factory-presets.sha256");
    const auto manifestBefore = manifest.loadFileAsString();

    ASSERT_EQ (runInstallStep(), 0);

    // A second run must not append to or rewrite the manifest.
    EXPECT_EQ (manifest.loadFileAsString(), manifestBefore);
    EXPECT_TRUE (installed ("Init.kxp").hasIdenticalContentTo (shipped ("Init.kxp")));
}

} // namespace
