/*
 * Tests ComboboxSubmenu, a combo box that lists the .kxp files of the presets folder as a popup
 * menu, with each folder as a submenu. Items are numbered from 1 in menu order, and item id n maps
 * to getPresetPaths()[n - 1]. A fixed "Open presets folder" item comes last. The fixture points
 * the browser at a scratch home's presets folder and records change broadcasts and reveal
 * requests. UnusualPresetsFolder adds raw POSIX helpers for names, links and special files that
 * juce::File cannot make.
 */
#include "ControlTestSupport.h"
#include "support/ScratchHome.h"

#include "processor/PluginSettings.h"
#include "toolkit/ComboboxSubmenu.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace murlo::test;

// Change broadcasts arrive as messages, so the count only rises once pending messages are
// delivered.
struct ChangeCounter : public juce::ChangeListener
{
    int changes = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
};

/** A presets folder in a scratch home and a browser reading it. */
class ComboboxSubmenuTest : public ::testing::Test
{
protected:
    // The browser lives in a TestWindow so its popups open inside that window, and revealFolder is
    // replaced so a reveal request is only recorded.
    ComboboxSubmenuTest()
    {
        window.addAndMakeVisible (browser);
        browser.setBounds (10, 10, 202, 25);
        browser.addChangeListener (&counter);
        browser.revealFolder = [this] (const juce::File& folder) { revealed.add (folder.getFullPathName()); };
    }

    // Detaches the counter in the body, while the browser and the counter both still exist.
    ~ComboboxSubmenuTest() override
    {
        browser.removeChangeListener (&counter);
    }

    // Writes a minimal settings document, creating any missing parent folders first.
    juce::File preset (const juce::String& relativePath) const
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<Murlo_SETTINGS/>");
        return file;
    }

    /** The fixture of the edge cases: b, A, Pads/{Pad 10, Pad 2} and an empty Z. */
    void makeSmallTree()
    {
        preset ("b.kxp");
        preset ("A.kxp");
        preset ("Pads/Pad 10.kxp");
        preset ("Pads/Pad 2.kxp");
        root.getChildFile ("Z").createDirectory();
    }

    // Delivers the queued messages first, since the browser's changes are only counted once they
    // arrive.
    int deliveredChanges()
    {
        deliverPendingMessages();
        return counter.changes;
    }

    // Declared before root, so it is constructed before the presets folder is looked up.
    ScratchHome scratch;
    const juce::File root = orrin::PluginSettings ("Murlo", "Korvex").getPresetsFolder();
    ChangeCounter counter;
    juce::StringArray revealed;
    TestWindow window;
    orrin::ComboboxSubmenu browser;
};

TEST_F (ComboboxSubmenuTest, MenuListsSubFoldersFirstThenOwnPresetsInNaturalOrder)
{
    makeSmallTree();
    browser.rebuildMenu (false);

    // Folders come first and an empty one still shows as a submenu. Natural order puts Pad 2
    // before Pad 10, and A before b regardless of case.
    EXPECT_EQ (asLine (describeMenu (browser.getMenu())), asLine ({ "[Pads]", "  1 Pad 2", "  2 Pad 10", "[Z]",
                                                                      "3 A", "4 b", "-", "99999 Open presets folder" }));
    // The next id is one past the last preset's, so with four presets it is 5.
    EXPECT_EQ (browser.getNextId(), 5);
    EXPECT_TRUE (browser.isMenuBuilt());
    // Id 2 (Pad 10) is at index 1.
    EXPECT_EQ (browser.getPresetPaths()[1], root.getChildFile ("Pads/Pad 10.kxp").getFullPathName());
}

TEST_F (ComboboxSubmenuTest, AnEmptyFolderGivesOnlyTheOpenFolderEntry)
{
    browser.rebuildMenu (false);

    // The framework puts no separator at the top of a menu.
    EXPECT_EQ (asLine (describeMenu (browser.getMenu())), asLine ({ "99999 Open presets folder" }));
}

TEST_F (ComboboxSubmenuTest, NextAndPreviousWrapAroundAndTellTheListener)
{
    makeSmallTree();
    browser.setPreset (root.getChildFile ("b.kxp").getFullPathName(), false, false);
    // b is the last id (4), so the next step must wrap to 1 and the previous step back to 4.
    EXPECT_EQ (browser.getCurrentIndex(), 4);

    browser.nextPreset();
    EXPECT_EQ (browser.getCurrentIndex(), 1);
    EXPECT_EQ (browser.getText(), "Pad 2");
    EXPECT_EQ (browser.getCurrentPresetPath(), root.getChildFile ("Pads/Pad 2.kxp").getFullPathName());

    browser.previousPreset();
    EXPECT_EQ (browser.getCurrentIndex(), 4);
    EXPECT_EQ (browser.getText(), "b");

    EXPECT_EQ (deliveredChanges(), 1);   // the framework folds queued change messages into one
}

TEST_F (ComboboxSubmenuTest, TheFirstPresetShownCountsAsTheCurrentOne)
{
    makeSmallTree();
    browser.setPreset (root.getChildFile ("Pads/Pad 10.kxp").getFullPathName(), false, false);

    EXPECT_EQ (browser.getText(), "Pad 10");
    EXPECT_EQ (browser.getCurrentIndex(), 2);
    // The menu marks the current item with " *".
    EXPECT_TRUE (describeMenu (browser.getMenu()).contains ("  2 Pad 10 *"));

    browser.nextPreset();
    EXPECT_EQ (browser.getText(), "A");
}

TEST_F (ComboboxSubmenuTest, WithoutPresetsSteppingShowsNothing)
{
    browser.nextPreset();
    EXPECT_EQ (browser.getText(), "");
    EXPECT_EQ (browser.getCurrentPresetPath(), "");

    browser.previousPreset();
    EXPECT_EQ (browser.getText(), "");
    EXPECT_EQ (browser.getCurrentPresetPath(), "");
}

TEST_F (ComboboxSubmenuTest, AfterADeferredRebuildRequestNextFindsNothingAndPreviousTheLast)
{
    makeSmallTree();
    browser.setPreset (root.getChildFile ("A.kxp").getFullPathName(), false, false);

    browser.rebuildMenu (true);
    // After a deferred rebuild request the current index is -1. Next then yields 0, which names no
    // preset, while previous wraps to the last id, 4.
    EXPECT_EQ (browser.getCurrentIndex(), -1);
    browser.nextPreset();
    EXPECT_EQ (browser.getCurrentIndex(), 0);
    EXPECT_EQ (browser.getText(), "");

    browser.rebuildMenu (true);
    browser.previousPreset();
    EXPECT_EQ (browser.getCurrentIndex(), 4);
    EXPECT_EQ (browser.getText(), "b");
}

TEST_F (ComboboxSubmenuTest, WindowsPathsLoseTheirDriveAndBackslashes)
{
    browser.setPreset ("C:\\Users\\x\\Presets\\Pad.kxp", false, false);
    EXPECT_EQ (browser.getText(), "Pad");
    // A path outside the listing still shows its file name without the extension, but matches no
    // id.
    EXPECT_EQ (browser.getCurrentIndex(), 0);

    makeSmallTree();
    browser.rebuildMenu (false);
    // The drive is dropped and backslashes become slashes before the path is compared with the
    // listing, so this one still matches id 1.
    browser.setPreset ("D:" + root.getChildFile ("Pads/Pad 2.kxp").getFullPathName().replaceCharacter ('/', '\\'), false, false);
    EXPECT_EQ (browser.getText(), "Pad 2");
    EXPECT_EQ (browser.getCurrentIndex(), 1);
}

TEST_F (ComboboxSubmenuTest, InitTicksTheFirstItemAndVerbatimTextChangesNothingElse)
{
    makeSmallTree();
    browser.setPreset ("Init", false, false);
    EXPECT_EQ (browser.getText(), "Init");
    // "Init" ticks id 1 without reading the folder.
    EXPECT_EQ (browser.getCurrentIndex(), 1);
    EXPECT_FALSE (browser.isMenuBuilt());

    // With the second argument true the text is shown verbatim and the index stays as it was.
    browser.setPreset ("Snapshot 3", true, false);
    EXPECT_EQ (browser.getText(), "Snapshot 3");
    EXPECT_EQ (browser.getCurrentIndex(), 1);

    browser.rebuildMenu (false);
    EXPECT_TRUE (describeMenu (browser.getMenu()).contains ("  1 Pad 2 *"));
}

TEST_F (ComboboxSubmenuTest, AMenuChoiceBecomesTheCurrentPresetAndTellsTheListener)
{
    makeSmallTree();
    browser.rebuildMenu (false);

    browser.menuResult (2);
    EXPECT_EQ (browser.getCurrentIndex(), 2);
    EXPECT_EQ (browser.getText(), "Pad 10");
    EXPECT_EQ (deliveredChanges(), 1);

    // Id 0 (a dismissed menu) and the open-folder id change neither the selection nor the change
    // count. The open-folder id only asks revealFolder to show the root.
    browser.menuResult (0);
    browser.menuResult (orrin::ComboboxSubmenu::openFolderItemId);
    EXPECT_EQ (browser.getCurrentIndex(), 2);
    EXPECT_EQ (deliveredChanges(), 1);
    EXPECT_EQ (asLine (revealed), asLine ({ root.getFullPathName() }));
}

TEST_F (ComboboxSubmenuTest, AClickOpensTheMenuEvenBeforeTheFolderWasRead)
{
    makeSmallTree();
    browser.setPreset ("Init", false, false);

    // (50, 10) lies inside the 202 × 25 bounds. The menu is built on demand, and
    // dismissAllActiveMenus returns true only if a menu was open.
    MouseDriver (browser).click ({ 50.0f, 10.0f });

    EXPECT_TRUE (browser.isMenuBuilt());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

//==============================================================================
/** Names, links and special files a user's presets folder may hold. */
class UnusualPresetsFolder : public ComboboxSubmenuTest
{
protected:
    // ASSERT in a helper returns from the helper only, so the calling test goes on after a failure
    // here.
    static void makeFolder (const std::string& path)   { ASSERT_EQ (::mkdir (path.c_str(), 0755), 0) << path; }
    static void makeFile (const std::string& path)
    {
        const int fd = ::open (path.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE (fd, 0) << path;
        ::close (fd);
    }
    static void link (const std::string& target, const std::string& path)
    {
        ASSERT_EQ (::symlink (target.c_str(), path.c_str()), 0) << path;
    }

    // Builds the path as std::string so non-UTF-8 bytes pass through unchanged.
    std::string at (const char* relative) const   { return (root.getFullPathName() + "/").toStdString() + relative; }
};

TEST_F (UnusualPresetsFolder, NonUtf8NamesAreSkipped)
{
    preset ("Good.kxp");
    makeFolder (at ("Bad\xff\xfe"));
    makeFile (at ("Bad\xff\xfe/Inside.kxp"));
    makeFile (at ("\xc3\x28.kxp"));

    browser.rebuildMenu (false);

    // The folder with the bad name is skipped along with the preset inside it.
    EXPECT_EQ (asLine (describeMenu (browser.getMenu())), asLine ({ "1 Good", "-", "99999 Open presets folder" }));
}

TEST_F (UnusualPresetsFolder, LinksBackUpTheTreeOrToAFolderListedBeforeAreSkippedAndOtherLinksFollowed)
{
    preset ("Pads/Soft.kxp");
    link (root.getFullPathName().toStdString(), at ("Pads/Up to root"));
    link (".", at ("Pads/Itself"));
    link ("Pads", at ("Pads Again"));

    const auto outside = scratch.home().getChildFile ("Elsewhere");
    outside.getChildFile ("Far.kxp").create();
    link (outside.getFullPathName().toStdString(), at ("Linked"));
    link (at ("missing"), at ("Broken"));

    browser.rebuildMenu (false);

    // The link to the outside folder is listed under its target's name, Elsewhere, and sorted by
    // it. The links back up to root, the link to Pads itself, the link to the earlier Pads, and
    // the broken link are all left out.
    EXPECT_EQ (asLine (describeMenu (browser.getMenu())), asLine ({ "[Elsewhere]", "  1 Far",
                                                                      "[Pads]", "  2 Soft",
                                                                      "-", "99999 Open presets folder" }));
    // The recorded path is the target's own path, not a path through the link.
    EXPECT_EQ (browser.getPresetPaths()[0], outside.getChildFile ("Far.kxp").getFullPathName());
}

TEST_F (UnusualPresetsFolder, RepeatedLinksDownAChainListEachFolderOnce)
{
    // Each level holds two links to the next: walked per link, the tree doubles per level.
    constexpr int levels = 18;
    const auto chain = scratch.home().getChildFile ("Chain");

    for (int level = 1; level <= levels; ++level)
        chain.getChildFile (juce::String (level)).createDirectory();

    chain.getChildFile (juce::String (levels) + "/End.kxp").create();

    for (int level = 0; level < levels; ++level)
    {
        // Level 0's links sit in root; the chain itself lives outside it.
        const auto from = level == 0 ? root : chain.getChildFile (juce::String (level));
        const auto to = chain.getChildFile (juce::String (level + 1)).getFullPathName().toStdString();
        link (to, (from.getFullPathName() + "/a").toStdString());
        link (to, (from.getFullPathName() + "/b").toStdString());
    }

    browser.rebuildMenu (false);

    // The a and b links reach the same folder, so only one of them is walked: one End preset, next
    // id 2, where a per-link walk would take 2^18 paths.
    EXPECT_EQ (browser.getNextId(), 2);
    const auto lines = describeMenu (browser.getMenu());
    EXPECT_EQ (lines.size(), levels + 3);   // one submenu per level, End, separator, open folder
    // Index 18 comes after the 18 submenu lines.
    EXPECT_EQ (lines[levels].trim(), "1 End");
}

TEST_F (UnusualPresetsFolder, FoldersNestedTooDeepAreNotRead)
{
    // The walk recurses: a deep enough tree would use up the host's stack.
    juce::String path;

    for (int level = 1; level <= orrin::PresetFolderListing::Budget::maxDepth + 5; ++level)
    {
        path += "d/";
        preset (path + "p.kxp");
    }

    browser.rebuildMenu (false);

    // Each level holds one preset, so the number listed equals the deepest level that is read.
    EXPECT_EQ (browser.getNextId() - 1, orrin::PresetFolderListing::Budget::maxDepth);
}

TEST_F (UnusualPresetsFolder, ThingsThatAreNotPresetFilesAreSkipped)
{
    preset ("Real.kxp");
    ASSERT_EQ (::mkfifo (at ("Pipe.kxp").c_str(), 0644), 0);
    makeFolder (at ("Folder.kxp"));
    makeFile (at ("notes.txt"));
    makeFile (at ("Shouting.KXP"));
    link (at ("Real.kxp"), at ("Alias.kxp"));

    browser.rebuildMenu (false);

    // A pipe, a .txt file and an upper-case .KXP are left out. A folder named like a preset is
    // still a folder, and a link to a preset file is listed under its own name.
    EXPECT_EQ (asLine (describeMenu (browser.getMenu())), asLine ({ "[Folder.kxp]", "1 Alias", "2 Real",
                                                                      "-", "99999 Open presets folder" }));
}

TEST_F (ComboboxSubmenuTest, ThousandsOfPresetsAreListedInNaturalOrder)
{
    for (int i = 1; i <= 3000; ++i)
        root.getChildFile ("Preset " + juce::String (i) + ".kxp").create();

    browser.rebuildMenu (false);

    // ASSERT stops the test before the indexing below could run past the end.
    ASSERT_EQ (browser.getNextId(), 3001);
    EXPECT_TRUE (browser.getPresetPaths()[1].endsWith ("/Preset 2.kxp"));
    // Natural order puts Preset 10 at index 9; plain text order would place it right after Preset
    // 1.
    EXPECT_TRUE (browser.getPresetPaths()[9].endsWith ("/Preset 10.kxp"));
    EXPECT_TRUE (browser.getPresetPaths()[2999].endsWith ("/Preset 3000.kxp"));
}

TEST_F (ComboboxSubmenuTest, AtMostTheBoundOfPresetsIsListed)
{
    constexpr auto bound = orrin::PresetFolderListing::Budget::maxPresets;

    for (int i = 1; i <= bound + 1; ++i)
        root.getChildFile ("Preset " + juce::String (i) + ".kxp").create();

    browser.rebuildMenu (false);

    // One file more than the bound is created, and only the bound is listed. The one left out is
    // the last in natural order.
    ASSERT_EQ (browser.getNextId(), bound + 1);
    EXPECT_TRUE (browser.getPresetPaths()[bound - 1].endsWith ("/Preset " + juce::String (bound) + ".kxp"));
}

} // namespace
