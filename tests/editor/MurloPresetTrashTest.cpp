/*
 * Checks the two preset-trash helpers against a real folder tree on disk. liesInsideFolder is
 * judged by where a path really ends up, after ".." steps and symbolic links are followed.
 * movePresetToTrash is checked for the reason it gives when it refuses and for where a moved
 * preset lands. The parametrised fixture builds a fresh tree for each case and deletes it
 * afterwards. The environment test depends on ScratchHome for a home folder of its own.
 */
#include "editor/MurloPresetTrash.h"

#include "support/ScratchHome.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
/** A scratch tree: "presets" (with "Sub"), a sibling "presets2", a folder "outside", a link
    "presets/Away" to "outside", and a link "linkedPresets" to "presets". */
class PresetTrashPaths : public ::testing::TestWithParam<std::pair<const char*, bool>>
{
protected:
    // The root is made first. Making "presets/Sub" also makes "presets" itself, because
    // juce::File::createDirectory creates missing parent folders.
    void SetUp() override
    {
        root.createDirectory();
        presets().getChildFile ("Sub").createDirectory();
        root.getChildFile ("presets2").createDirectory();
        root.getChildFile ("outside").createDirectory();
        // createSymbolicLink is called on the link's target and takes the link to create. Here
        // "presets/Away" points at "outside". ASSERT stops the case if a link cannot be made, so
        // no expectation runs on a tree without its links.
        ASSERT_TRUE (root.getChildFile ("outside").createSymbolicLink (presets().getChildFile ("Away"), true));
        ASSERT_TRUE (presets().createSymbolicLink (root.getChildFile ("linkedPresets"), true));
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File presets() const { return root.getChildFile ("presets"); }

    // A const member set at construction, so every parametrised case gets a folder of its own.
    const juce::File root = murlo::test::createUniqueTempFolder ("murlo-trash-paths");
};

TEST_P (PresetTrashPaths, InsideOnlyWhereTheRealFolderIsInside)
{
    // The case's relative text is joined onto the root as one string. On a failure the path
    // juce::File made of it is printed after the expectation.
    const auto file = juce::File (root.getFullPathName() + "/" + GetParam().first);
    EXPECT_EQ (murloEditor::liesInsideFolder (file, presets()), GetParam().second) << file.getFullPathName();
}

// "presets2" shares the text prefix but is a sibling, and "presets/Away" starts with "presets" but
// links outside, so both must be false. "linkedPresets" links into the folder and must be true.
// "presets/Sub/../A.kxp" climbs only back into "presets". A file under a missing subfolder counts
// as outside.
INSTANTIATE_TEST_SUITE_P (Paths, PresetTrashPaths,
                          ::testing::Values (std::make_pair ("presets/A.kxp", true),
                                             std::make_pair ("presets/Sub/A.kxp", true),
                                             std::make_pair ("linkedPresets/A.kxp", true),
                                             std::make_pair ("presets/Sub/../A.kxp", true),
                                             std::make_pair ("presets2/A.kxp", false),
                                             std::make_pair ("presets/../outside/A.kxp", false),
                                             std::make_pair ("presets/Away/A.kxp", false),
                                             std::make_pair ("presets/Missing/A.kxp", false),
                                             std::make_pair ("A.kxp", false)),
                          [] (const auto& info)
                          {
                              // gtest needs alphanumeric case names. ".." becomes "up" before
                              // other characters are dropped, so "presets/Sub/../A.kxp" gives
                              // "presetsSubupAkxp" and stays distinct from "presetsSubAkxp".
                              auto name = juce::String (info.param.first).replace ("..", "up").retainCharacters (
                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                              return name.toStdString();
                          });

TEST (PresetTrash, NothingIsAskedOfAPathOutsideTheFolderOrOfNoPath)
{
    const auto root = murlo::test::createUniqueTempFolder ("murlo-trash");
    const auto presets = root.getChildFile ("presets");
    presets.createDirectory();
    const auto outside = root.getChildFile ("keep.kxp");
    outside.replaceWithText ("x");

    EXPECT_EQ (murloEditor::movePresetToTrash ({}, presets), murloEditor::PresetTrashResult::noPreset);
    EXPECT_EQ (murloEditor::movePresetToTrash (outside.getFullPathName(), presets), murloEditor::PresetTrashResult::outsidePresetsFolder);
    // Nothing exists at "presets/Sub" in this test, so an inside path with nothing behind it is
    // reported as notFound.
    EXPECT_EQ (murloEditor::movePresetToTrash (presets.getChildFile ("Sub").getFullPathName(), presets),
               murloEditor::PresetTrashResult::notFound) << "a folder is no preset";
    // The file exists and lies outside, yet the answer is presetsFolderMissing: a missing presets
    // folder is reported ahead of the outside check.
    EXPECT_EQ (murloEditor::movePresetToTrash (outside.getFullPathName(), root.getChildFile ("gone")),
               murloEditor::PresetTrashResult::presetsFolderMissing);
    // None of the four refused calls touched the file outside the folder.
    EXPECT_TRUE (outside.existsAsFile());

    root.deleteRecursively();
}

// The desktop keeps the trash in the data home: with XDG_DATA_HOME elsewhere, the trash
// under HOME (or an old "~/.Trash") is not the one its file manager shows.
TEST (PresetTrash, GoesToTheTrashOfTheDataHome)
{
    murlo::test::ScratchHome home;
    const auto dataHome = home.home().getChildFile ("elsewhere/data");
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);   // the scratch home restores it

    const auto desktopTrash = dataHome.getChildFile ("Trash/files");
    const auto homeTrash = home.home().getChildFile (".local/share/Trash/files");
    const auto oldTrash = home.home().getChildFile (".Trash");

    // All three candidate trash folders exist, so the preset could land in any of them. The zero
    // counts below show that only the data-home one received it.
    for (const auto& folder : { desktopTrash, homeTrash, oldTrash })
        ASSERT_TRUE (folder.createDirectory());

    const auto presets = home.home().getChildFile ("presets");
    ASSERT_TRUE (presets.createDirectory());
    const auto preset = presets.getChildFile ("Pad.kxp");
    ASSERT_TRUE (preset.replaceWithText ("<Murlo_SETTINGS/>"));

    EXPECT_EQ (murloEditor::movePresetToTrash (preset.getFullPathName(), presets), murloEditor::PresetTrashResult::moved);
    EXPECT_TRUE (desktopTrash.getChildFile ("Pad.kxp").existsAsFile());
    EXPECT_EQ (homeTrash.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (oldTrash.getNumberOfChildFiles (juce::File::findFiles), 0);

    // A second one of the same name does not replace the first.
    ASSERT_TRUE (preset.replaceWithText ("<Murlo_SETTINGS Level=\"0.5\"/>"));
    // A second file of the same name is moved again; two files in the trash show it went in under
    // another name.
    EXPECT_EQ (murloEditor::movePresetToTrash (preset.getFullPathName(), presets), murloEditor::PresetTrashResult::moved);
    EXPECT_EQ (desktopTrash.getNumberOfChildFiles (juce::File::findFiles), 2);
}
} // namespace
