#include "editor/MurloPresetTrash.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
/** A scratch tree: "presets" (with "Sub"), a sibling "presets2", a folder "outside", a link
    "presets/Away" to "outside", and a link "linkedPresets" to "presets". */
class PresetTrashPaths : public ::testing::TestWithParam<std::pair<const char*, bool>>
{
protected:
    void SetUp() override
    {
        root.createDirectory();
        presets().getChildFile ("Sub").createDirectory();
        root.getChildFile ("presets2").createDirectory();
        root.getChildFile ("outside").createDirectory();
        ASSERT_TRUE (root.getChildFile ("outside").createSymbolicLink (presets().getChildFile ("Away"), true));
        ASSERT_TRUE (presets().createSymbolicLink (root.getChildFile ("linkedPresets"), true));
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File presets() const { return root.getChildFile ("presets"); }

    const juce::File root = murlo::test::createUniqueTempFolder ("murlo-trash-paths");
};

TEST_P (PresetTrashPaths, InsideOnlyWhereTheRealFolderIsInside)
{
    const auto file = juce::File (root.getFullPathName() + "/" + GetParam().first);
    EXPECT_EQ (murloEditor::liesInsideFolder (file, presets()), GetParam().second) << file.getFullPathName();
}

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
    EXPECT_EQ (murloEditor::movePresetToTrash (presets.getChildFile ("Sub").getFullPathName(), presets),
               murloEditor::PresetTrashResult::notFound) << "a folder is no preset";
    EXPECT_EQ (murloEditor::movePresetToTrash (outside.getFullPathName(), root.getChildFile ("gone")),
               murloEditor::PresetTrashResult::presetsFolderMissing);
    EXPECT_TRUE (outside.existsAsFile());

    root.deleteRecursively();
}
} // namespace
