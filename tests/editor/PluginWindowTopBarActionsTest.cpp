/*
 * Tests what the top bar's buttons do on a panel built by the actions fixture, with a recorder
 * that keeps the messages and questions shown and the addresses opened instead of showing or
 * opening them. TopBarActions writes three presets and an empty trash into the scratch home before
 * the base setup runs. Most file tests snapshot the whole home with filesUnder before acting and
 * compare it afterwards, so any stray file or move fails the test. A delete is two steps: the
 * click records one question, and recorder->answer plays the user's reply. BankInfo adds a bank
 * with a photo and a description for the info card, and HostilePhoto swaps that photo for files a
 * loader must refuse.
 */
#include "editor/EditorTestSupport.h"
#include "editor/PluginWindowActionsAccess.h"

#include "support/CaseNames.h"
#include "support/SpecialFiles.h"
#include "toolkit/NotificationKinds.h"
#include "tools/fuzzseeds/CraftedFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using namespace murlo::test;
namespace panel = murlo::panel;

/** Every file and link under a folder, as paths relative to it (links not followed). */
juce::StringArray filesUnder (const juce::File& root)
{
    juce::StringArray found;
    // Recursive, listing folders as well as files, and not following links: a link shows up as one
    // entry, and a link to an outside folder is not walked into.
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        found.add (entry.getFile().getRelativePathFrom (root));
    // Sorted case-sensitively, so two snapshots compare equal whatever order the directory listing
    // returned.
    found.sort (false);
    return found;
}

/** The panel with a presets folder of three presets and a trash of its own in the scratch home. */
class TopBarActions : public PluginWindowActionsTest
{
protected:
    void SetUp() override
    {
        // Written before the base SetUp runs, so the three presets are already on disk when it
        // does.
        for (const auto* name : { "Alpha", "Bravo", "Charlie" })
            presetFile (name).replaceWithText ("<Murlo_SETTINGS/>");

        // The desktop's trash: "$XDG_DATA_HOME/Trash/files", the scratch home's ".local/share".
        trash().createDirectory();

        // The base setup comes last, after the presets and the trash exist.
        PluginWindowActionsTest::SetUp();
    }

    // A fresh settings object on each call, so the folder is looked up the same way every time.
    juce::File presetsFolder() const { return orrin::PluginSettings ("Murlo", "Korvex").getPresetsFolder(); }
    juce::File presetFile (const juce::String& name) const { return presetsFolder().getChildFile (name + ".kxp"); }
    // The trash lies inside the scratch home, so every snapshot of the home also covers what lands
    // in it.
    juce::File trash() const { return home.home().getChildFile (".local/share/Trash/files"); }

    void choosePreset (const juce::File& file)
    {
        // The browser is pointed at the preset directly rather than through its menu.
        actions->presetBrowser().setPreset (file.getFullPathName(), false, true);
        // A failing ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_EQ (actions->presetBrowser().getCurrentPresetPath(), file.getFullPathName());
    }

    /** Presses delete and answers the question. */
    void deleteCurrentPreset (bool ok)
    {
        actions->clickTopBar (panel::deleteButton);
        // Exactly one question per press; a second would mean the press asked twice.
        ASSERT_EQ (recorder->questions.size(), 1u);
        // Cleared before answering, so later size checks see only questions asked after this one.
        recorder->questions.clear();
        recorder->answer (ok);
    }

    /** A folder outside every data folder, removed with the test's home. */
    juce::File elsewhere() const
    {
        // The folder lies inside the scratch home, so it appears in home snapshots. Tests create
        // it before taking their snapshot, and it is cleaned up with the home.
        const auto folder = home.home().getChildFile ("elsewhere");
        folder.createDirectory();
        return folder;
    }

    // An empty string when nothing was shown, so the callers' startsWith and contains checks fail
    // instead of indexing an empty list.
    juce::String lastMessage() const { return recorder->messages.empty() ? juce::String() : recorder->messages.back().text; }
};

//==============================================================================
TEST_F (TopBarActions, NextAndPreviousWrapAroundAndLoadThePreset)
{
    // Charlie is the last of the three in sorted order, so the next press must wrap around.
    choosePreset (presetFile ("Charlie"));

    actions->clickTopBar (panel::nextButton);
    pumpMessages();
    // Charlie to Alpha: after the last comes the first.
    EXPECT_EQ (processor->presetPath, presetFile ("Alpha").getFullPathName()) << "after the last comes the first";

    actions->clickTopBar (panel::prevButton);
    pumpMessages();
    EXPECT_EQ (processor->presetPath, presetFile ("Charlie").getFullPathName()) << "before the first comes the last";

    actions->clickTopBar (panel::prevButton);
    pumpMessages();
    // A second step back, from Charlie to Bravo, shows that stepping also moves normally away from
    // the ends.
    EXPECT_EQ (processor->presetPath, presetFile ("Bravo").getFullPathName());
    // A successful step shows no message at all.
    EXPECT_TRUE (recorder->messages.empty());
}

TEST_F (TopBarActions, SteppingWithoutPresetsSaysSoAndLoadsNothing)
{
    choosePreset (presetFile ("Bravo"));
    // A marker value, so any load at all would overwrite it.
    processor->presetPath = "kept";
    // The folder goes after a preset is already current, so the browser still holds a path to
    // something gone.
    presetsFolder().deleteRecursively();

    actions->clickTopBar (panel::nextButton);
    pumpMessages();
    actions->clickTopBar (panel::prevButton);
    pumpMessages();

    EXPECT_EQ (processor->presetPath, "kept");
    // Each of the two presses gives its own message, and neither loads anything.
    ASSERT_EQ (recorder->messages.size(), 2u);
    EXPECT_EQ (recorder->messages[0].title, "No Presets");
}

TEST_F (TopBarActions, SaveOnlyExplainsAndWritesNothing)
{
    // Snapshot of the whole home, so a write anywhere under it is caught.
    const auto before = filesUnder (home.home());

    actions->clickTopBar (panel::saveButton);

    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_EQ (recorder->messages[0].title, "Save Preset");
    EXPECT_EQ (filesUnder (home.home()), before);
}

//==============================================================================
TEST_F (TopBarActions, DeleteMovesTheCurrentPresetToTheTrashAndNothingElse)
{
    choosePreset (presetFile ("Bravo"));
    const auto before = filesUnder (home.home());

    actions->clickTopBar (panel::deleteButton);
    ASSERT_EQ (recorder->questions.size(), 1u);
    EXPECT_EQ (recorder->questions[0].title, "Delete Preset");
    EXPECT_TRUE (recorder->questions[0].text.endsWith ("Bravo?")) << recorder->questions[0].text;
    // Nothing moves before the answer.
    EXPECT_TRUE (presetFile ("Bravo").existsAsFile()) << "nothing happens before the answer";

    recorder->answer (true);

    EXPECT_FALSE (presetFile ("Bravo").exists());
    // The trashed file keeps its content.
    EXPECT_EQ (trash().getChildFile ("Bravo.kxp").loadFileAsString(), "<Murlo_SETTINGS/>");

    // The expected tree is the old one with exactly one move: the preset's path is taken out, its
    // trash path is put in, and the list is sorted like filesUnder's.
    auto expected = before;
    expected.removeString (presetFile ("Bravo").getRelativePathFrom (home.home()));
    expected.add (trash().getChildFile ("Bravo.kxp").getRelativePathFrom (home.home()));
    expected.sort (false);
    EXPECT_EQ (filesUnder (home.home()), expected);
    EXPECT_TRUE (recorder->messages.empty());
}

TEST_F (TopBarActions, CancelLeavesThePresetAlone)
{
    choosePreset (presetFile ("Bravo"));
    const auto before = filesUnder (home.home());

    // Answering no leaves the tree exactly as it was.
    deleteCurrentPreset (false);

    EXPECT_EQ (filesUnder (home.home()), before);
}

TEST_F (TopBarActions, TheAnswerMovesThePresetCurrentWhenItArrives)
{
    choosePreset (presetFile ("Bravo"));
    actions->clickTopBar (panel::deleteButton);

    // Another preset is chosen between the press and the answer.
    choosePreset (presetFile ("Charlie"));
    recorder->answer (true);

    // The preset current at the answer is the one trashed, not the one current at the press.
    EXPECT_TRUE (presetFile ("Bravo").existsAsFile());
    EXPECT_FALSE (presetFile ("Charlie").exists());
    EXPECT_TRUE (trash().getChildFile ("Charlie.kxp").existsAsFile());
}

TEST_F (TopBarActions, DeleteWithoutACurrentPresetSaysSoAndAsksNothing)
{
    actions->presetBrowser().rebuildMenu (true);   // as after a delete: no current preset
    const auto before = filesUnder (home.home());

    actions->clickTopBar (panel::deleteButton);

    // No question is asked and nothing changes; only a message explains.
    EXPECT_TRUE (recorder->questions.empty());
    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_EQ (filesUnder (home.home()), before);
}

//==============================================================================
TEST_F (TopBarActions, APresetReachedThroughALinkLeadingOutOfThePresetsFolderIsNeverTouched)
{
    const auto outside = elsewhere().getChildFile ("Outside");
    outside.createDirectory();
    outside.getChildFile ("Precious.kxp").replaceWithText ("<Murlo_SETTINGS/>");
    // Linked is a link inside the presets folder that leads to a folder outside it.
    ASSERT_TRUE (outside.createSymbolicLink (presetsFolder().getChildFile ("Linked"), true));

    // The menu is rebuilt so the browser scans the link as well.
    actions->presetBrowser().rebuildMenu (false);
    const auto& paths = actions->presetBrowser().getPresetPaths();
    // The browser's list holds this preset under its path outside the presets folder; the
    // assertion below proves it is listed that way.
    const auto index = paths.indexOf (outside.getChildFile ("Precious.kxp").getFullPathName());
    ASSERT_GE (index, 0) << paths.joinIntoString (", ");
    // Menu results count from one, so path index 0 is result 1.
    actions->presetBrowser().menuResult (index + 1);
    pumpMessages();
    const auto before = filesUnder (home.home());

    deleteCurrentPreset (true);

    EXPECT_TRUE (outside.getChildFile ("Precious.kxp").existsAsFile());
    // Neither the outside file nor anything in the home changed.
    EXPECT_EQ (filesUnder (home.home()), before);
    EXPECT_TRUE (lastMessage().startsWith ("Only presets inside the presets folder")) << lastMessage();
}

TEST_F (TopBarActions, ALinkedPresetGoesToTheTrashAsALinkAndItsTargetStays)
{
    const auto target = elsewhere().getChildFile ("Shared.kxp");
    target.replaceWithText ("<Murlo_SETTINGS/>");
    // Delta.kxp in the presets folder is a link to a file in the elsewhere folder.
    ASSERT_TRUE (target.createSymbolicLink (presetFile ("Delta"), true));
    choosePreset (presetFile ("Delta"));

    deleteCurrentPreset (true);

    // The link itself moved out of the presets folder, the trash holds a link, and the target's
    // content is untouched.
    EXPECT_FALSE (presetFile ("Delta").isSymbolicLink());
    EXPECT_TRUE (trash().getChildFile ("Delta.kxp").isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "<Murlo_SETTINGS/>");
}

TEST_F (TopBarActions, ABrokenLinkIsReportedAndLeftInPlace)
{
    const auto target = elsewhere().getChildFile ("Gone.kxp");
    target.replaceWithText ("<Murlo_SETTINGS/>");
    ASSERT_TRUE (target.createSymbolicLink (presetFile ("Echo"), true));
    choosePreset (presetFile ("Echo"));
    // The target goes after the preset is chosen, leaving the current preset a broken link.
    target.deleteFile();
    const auto before = filesUnder (home.home());

    deleteCurrentPreset (true);

    // The broken link stays in place, and the home is unchanged.
    EXPECT_TRUE (presetFile ("Echo").isSymbolicLink());
    EXPECT_EQ (filesUnder (home.home()), before);
    EXPECT_TRUE (lastMessage().contains ("no longer there")) << lastMessage();
}

TEST_F (TopBarActions, APresetThatVanishedIsReported)
{
    choosePreset (presetFile ("Bravo"));
    // The presets folder goes away after the preset is chosen, so the current path leads nowhere.
    presetsFolder().deleteRecursively();

    deleteCurrentPreset (true);

    // Nothing reaches the trash.
    EXPECT_TRUE (filesUnder (trash()).isEmpty());
    EXPECT_TRUE (lastMessage().contains ("no longer there")) << lastMessage();
}

TEST_F (TopBarActions, WithoutATrashFolderThePresetStaysAndTheFailureIsReported)
{
    // The whole Trash folder goes, not only its files subfolder.
    home.home().getChildFile (".local/share/Trash").deleteRecursively();
    choosePreset (presetFile ("Bravo"));
    const auto before = filesUnder (home.home());

    deleteCurrentPreset (true);

    EXPECT_TRUE (presetFile ("Bravo").existsAsFile());
    // The equal snapshot also shows the delete does not create a trash folder of its own.
    EXPECT_EQ (filesUnder (home.home()), before);
    EXPECT_TRUE (lastMessage().contains ("could not be moved")) << lastMessage();
}

TEST_F (TopBarActions, AReadOnlyPresetGoesToTheTrashLikeAnyOther)
{
    // A file's own permission does not keep it in its folder, as in every file manager.
    presetFile ("Bravo").setReadOnly (true);
    // Made read-only before it is chosen.
    choosePreset (presetFile ("Bravo"));

    deleteCurrentPreset (true);

    // The read-only preset is moved all the same.
    EXPECT_FALSE (presetFile ("Bravo").exists());
    EXPECT_TRUE (trash().getChildFile ("Bravo.kxp").existsAsFile());
}

//==============================================================================
TEST_F (TopBarActions, BellWithNotificationsOffShowsOnlyTheFixedEntryAndKeepsTheBadge)
{
    // One stored entry, the new-entry flag set, and the badge lit.
    processor->notifications.entries.add ({ "Title", "Text", "#", "news" });
    processor->notifications.newEntryFlag = 1;
    actions->badge().count = 1;
    orrin::PluginSettings settings ("Murlo", "Korvex");
    settings.loadGlobalSettings (true);
    // KX-pn1 set to 0 is the state this test's name calls notifications off.
    settings.setGlobalInt ("KX-pn1", 0, true);

    actions->clickTopBar (panel::bellButton);

    auto& entries = actions->notificationWindow().list.entries;
    ASSERT_EQ (entries.size(), 1);
    EXPECT_TRUE (entries[0]->content.getText().startsWith ("Notifications are off")) << entries[0]->content.getText();
    EXPECT_FALSE (entries[0]->hasLink());
    // The window opens even with notifications off; it holds one fixed entry with no link.
    EXPECT_TRUE (actions->notificationWindow().isVisible());
    // The stored entry stays new, and the badge stays lit.
    EXPECT_EQ (actions->badge().count, 1);
    EXPECT_TRUE (processor->notifications.hasNewNotification());
}

TEST_F (TopBarActions, BellListsTheStoredEntriesInOrderAndClearsTheBadge)
{
    processor->notifications.entries.add ({ "First", "one", "https://a.example", "news" });
    // Two entries of different kinds, to check that they are listed in the order stored.
    processor->notifications.entries.add ({ "Second", "two", "#", orrin::NotificationKinds::update() });
    processor->notifications.newEntryFlag = 1;
    actions->badge().count = 1;

    actions->clickTopBar (panel::bellButton);

    auto& entries = actions->notificationWindow().list.entries;
    ASSERT_EQ (entries.size(), 2);
    EXPECT_TRUE (entries[0]->content.getText().startsWith ("First"));
    EXPECT_EQ (entries[0]->link, "https://a.example");
    EXPECT_TRUE (entries[1]->content.getText().startsWith ("Second"));
    // Opening the list clears the badge and the new-entry flag.
    EXPECT_EQ (actions->badge().count, 0);
    // The badge's size after clearing is fixed at 11 by 16.
    EXPECT_EQ (actions->badge().getWidth(), 11);
    EXPECT_EQ (actions->badge().getHeight(), 16);
    EXPECT_FALSE (processor->notifications.hasNewNotification());
}

TEST_F (TopBarActions, BellWithAnEmptyStoreShowsTheEmptyCaseEntry)
{
    // Nothing is stored, so the window shows one fixed entry in place of a list.
    actions->clickTopBar (panel::bellButton);

    auto& entries = actions->notificationWindow().list.entries;
    ASSERT_EQ (entries.size(), 1);
    EXPECT_TRUE (entries[0]->content.getText().startsWith ("No notifications")) << entries[0]->content.getText();
    EXPECT_EQ (actions->badge().count, 0);
}

//==============================================================================
TEST_F (TopBarActions, LinksMenuHoldsTheSixLinksWithIconsAndOpensEach)
{
    const auto texts = menuTexts (actions->linksMenu());
    ASSERT_EQ (texts.size(), 6);
    EXPECT_EQ (texts.joinIntoString ("|"),
               texts[0] + "|Join our Discord server|Follow us on Instagram|Follow us on Bluesky|Follow us on Facebook|Watch us on Youtube");

    // Every item carries an icon and an action, and each action is run once; the recorder records
    // its address instead of opening it.
    for (juce::PopupMenu::MenuItemIterator it (actions->linksMenu()); it.next();)
    {
        EXPECT_NE (it.getItem().image, nullptr) << it.getItem().text;
        ASSERT_NE (it.getItem().action, nullptr);
        it.getItem().action();
    }

    // One address per item, all https, in menu order: Discord second and Youtube last.
    ASSERT_EQ (recorder->addresses.size(), 6);
    for (const auto& address : recorder->addresses)
        EXPECT_TRUE (address.startsWith ("https://")) << address;
    EXPECT_TRUE (recorder->addresses[1].contains ("discord"));
    EXPECT_TRUE (recorder->addresses[5].contains ("youtube"));

    // Built again with the top bar, never twice over.
    panel().rebuild();
    // Still six items after the top bar rebuilds, not twelve.
    EXPECT_EQ (actions->linksMenu().getNumItems(), 6);
}

TEST_F (TopBarActions, OpeningALinkWithoutAnyOpenerOnTheMachineBreaksNothing)
{
    // The real desktop calls, with a search path on which the shell finds none of the openers
    // the framework tries: the item returns and nothing appears on the screen.
    actions->desktop() = MurloDesktopServices();
    // The value is copied, because setenv may invalidate the pointer getenv returned.
    const auto* oldPath = std::getenv ("PATH");
    const std::string keptPath = oldPath != nullptr ? oldPath : "";
    // The search path becomes an empty folder, so no opener program can be found.
    setenv ("PATH", elsewhere().getFullPathName().toRawUTF8(), 1);
    // The count of desktop windows before the items run, to show that none is added.
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

    for (juce::PopupMenu::MenuItemIterator it (actions->linksMenu()); it.next();)
        it.getItem().action();
    pumpMessages();

    // The search path is restored before the check, so a failing expectation does not leave it
    // changed.
    setenv ("PATH", keptPath.c_str(), 1);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
}

TEST_F (TopBarActions, OptionsAndProductNameButtonsOpenTheirMenus)
{
    // A menu needs the editor on the desktop and in front.
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);

    // A menu closes itself while no window of the process has the focus: on a loaded machine
    // the window's focus can come after the first timer tick of the menu.
    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([] { return juce::Process::isForegroundProcess(); }));

    for (const auto button : { panel::optionsButton, panel::nameButton })
    {
        actions->clickTopBar (button);
        pumpMessages();
        // dismissAllActiveMenus returns true only if a menu was open to close, which shows the
        // click opened one.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "a menu was open for button " << button;
        // Pumped again so the dismissed menu is gone before the next button is pressed.
        pumpMessages();
    }

    editor->removeFromDesktop();
}

//==============================================================================
TEST_F (TopBarActions, RescanPressedDuringARescanLeavesItRunningAndStaysPending)
{
    actions->rescanClicked();
    EXPECT_TRUE (actions->rescanPending());
    // A second press while the first rescan runs keeps it pending and does not start another.
    actions->rescanClicked();
    EXPECT_TRUE (actions->rescanPending());

    // Waits for the rescan thread to finish; only the refresh after that clears the pending state.
    processor->rescanThread.waitForThreadToExit (-1);
    window().refresh();
    EXPECT_FALSE (actions->rescanPending()) << "the refresh picked up the end";
}

//==============================================================================
/** The rig's bank with a photo and a description beside its sample. */
class BankInfo : public TopBarActions
{
protected:
    void addBanks() override
    {
        // One bank holding one sample, a photo and a description.
        const auto bank = banks.addBank ("Bank", { "a.wav" });
        juce::Image photo (juce::Image::RGB, 8, 8, true);
        // An 8 by 8 orange picture saved as PNG, small enough to be shown.
        photo.clear (photo.getBounds(), juce::Colours::orange);
        juce::FileOutputStream out (bank.getChildFile ("photo.png"));
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (photo, out));
        bank.getChildFile ("about.txt").replaceWithText ("Recorded at dawn.");
    }
};

TEST_F (BankInfo, CardShowsThePhotoNameAndDescriptionOfTheCurrentBank)
{
    // A bank must be current for the card to have anything to show.
    ASSERT_GE (processor->currentBank.load(), 0);

    actions->bankInfoClicked();
    auto& card = actions->infoPanel();
    EXPECT_FALSE (card.isVisible()) << "the files are read off the message thread; the card waits for them";
    // The card appears only once the messages carrying the read files arrive.
    ASSERT_TRUE (pumpMessagesUntil ([&card] { return card.isVisible(); }));

    EXPECT_EQ (card.title, "Bank");
    EXPECT_EQ (card.description, "Recorded at dawn.");
    ASSERT_TRUE (card.photo.isValid());
    EXPECT_EQ (card.photo.getWidth(), 8);
    // The card stays above other windows.
    EXPECT_TRUE (card.isAlwaysOnTop());
}

TEST_F (BankInfo, CardOfABankWhoseFilesWentShowsAnEmptyPictureAndText)
{
    // The photo file is no longer a picture, and the description file is removed.
    banks.folder().getChildFile ("Bank/photo.png").replaceWithText ("not a picture");
    banks.folder().getChildFile ("Bank/about.txt").deleteFile();

    actions->bankInfoClicked();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return actions->infoPanel().isVisible(); }));

    EXPECT_EQ (actions->infoPanel().title, "Bank");
    EXPECT_FALSE (actions->infoPanel().photo.isValid());
    // The card still shows with the bank's name, but without a picture and with empty text.
    EXPECT_TRUE (actions->infoPanel().description.isEmpty());
}

//==============================================================================
// A photo name that leads to something other than a picture of a sane size: the click never
// waits on it, and the card shows without a picture (but with the bank's text).
class HostilePhoto : public BankInfo, public ::testing::WithParamInterface<const char*>
{
protected:
    juce::File photo() const { return banks.folder().getChildFile ("Bank/photo.png"); }

    // Replaces the photo's bytes in place under the same name.
    void replacePhoto (const juce::MemoryBlock& bytes) const { ASSERT_TRUE (photo().replaceWithData (bytes.getData(), bytes.getSize())); }
};

TEST_P (HostilePhoto, LeavesTheCardWithoutAPicture)
{
    const juce::String kind (GetParam());

    // Three cases are crafted images: a PNG or progressive JPEG whose header claims 12000 by 13000
    // around a 16 by 16 picture, and a real PNG one pixel wider than maxPhotoSide. The rest are
    // special files made by makeSpecialFile.
    if (kind == "png-declaring-12000x13000")
        replacePhoto (murlo::crafted::pngDeclaring (12000, 13000, murlo::crafted::png (16, 16, false)));
    else if (kind == "progressive-jpeg-declaring-12000x13000")
        replacePhoto (murlo::crafted::jpegDeclaring (12000, 13000, murlo::crafted::jpeg (16, 16, true)));
    else if (kind == "png-of-4097x8")
        replacePhoto (murlo::crafted::png (BankCardLoader::maxPhotoSide + 1, 8, false));
    else
        ASSERT_TRUE (makeSpecialFile (kind, photo()));

    // The click must return and the card must still show; the picture is refused, not waited for.
    actions->bankInfoClicked();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return actions->infoPanel().isVisible(); }));

    EXPECT_EQ (actions->infoPanel().title, "Bank");
    EXPECT_FALSE (actions->infoPanel().photo.isValid());
    // The description is still read even when the photo is refused.
    EXPECT_EQ (actions->infoPanel().description, "Recorded at dawn.");
}

// Each kind runs as its own test, named from its description.
INSTANTIATE_TEST_SUITE_P (Kinds, HostilePhoto,
                          ::testing::Values ("fifo", "dev-zero", "directory", "socket", "png-declaring-12000x13000",
                                             "progressive-jpeg-declaring-12000x13000", "png-of-4097x8"),
                          murlo::test::NameFromDescription {});

TEST_F (BankInfo, APhotoAtTheLargestSizeShows)
{
    // Together with png-of-4097x8, this pins the limit: a side equal to maxPhotoSide is shown, one
    // pixel more is refused.
    const auto photo = murlo::crafted::jpeg (BankCardLoader::maxPhotoSide, 16, true);
    banks.folder().getChildFile ("Bank/photo.png").replaceWithData (photo.getData(), photo.getSize());

    actions->bankInfoClicked();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return actions->infoPanel().isVisible(); }));

    EXPECT_EQ (actions->infoPanel().photo.getWidth(), BankCardLoader::maxPhotoSide);
}

TEST_F (BankInfo, BeforeAnyBankIsLoadedTheButtonDoesNothing)
{
    // -1 means no bank has been loaded.
    processor->currentBank = -1;

    actions->bankInfoClicked();

    EXPECT_FALSE (actions->infoPanel().isVisible());
    // Neither the card nor a message appears.
    EXPECT_TRUE (recorder->messages.empty());
}

TEST_F (BankInfo, WithNoBankAtAllTheButtonSaysWhyAndRescanBreaksNothing)
{
    // The only bank is removed and a rescan is run to completion, then refreshed so the panel
    // learns there are no banks.
    banks.folder().getChildFile ("Bank").deleteRecursively();
    actions->rescanClicked();
    processor->rescanThread.waitForThreadToExit (-1);
    window().refresh();
    ASSERT_TRUE (processor->noBanks.load());

    actions->bankInfoClicked();

    EXPECT_FALSE (actions->infoPanel().isVisible());
    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_TRUE (recorder->messages[0].text.startsWith ("No banks found!")) << recorder->messages[0].text;
    // The message names the folder that was searched.
    EXPECT_TRUE (recorder->messages[0].text.contains (banks.folder().getFullPathName()));
}

} // namespace

namespace
{
using namespace murlo::test;

// An entry that arrives while the window is open (a refused sample file) lights the badge at
// the next refresh; opening the bell lists it and puts the badge out again.
TEST_F (TopBarActions, AnEntryArrivingWhileTheWindowIsOpenLightsTheBadge)
{
    // A first refresh, so the badge starts from a known count of zero.
    window().refresh();
    ASSERT_EQ (actions->badge().count, 0);

    orrin::SampleLoader::TooLongRefusal refusal;
    refusal.file = juce::File ("/banks/Rain/long.wav");
    refusal.fileRate = 48000.0;
    refusal.count = 1;
    // A refusal notice for one too-long sample goes to the front of the store, with the flag set
    // as a new arrival.
    processor->notifications.entries.insert (0, MurloSampleRefusalNotices::noticeFor (refusal));
    processor->notifications.newEntryFlag = 1;

    // The badge lights only at the next refresh, not when the entry is stored.
    window().refresh();
    EXPECT_EQ (actions->badge().count, 1);

    actions->clickTopBar (panel::bellButton);
    auto& entries = actions->notificationWindow().list.entries;
    ASSERT_EQ (entries.size(), 1);
    EXPECT_TRUE (entries[0]->content.getText().startsWith ("Sample too long")) << entries[0]->content.getText();

    // After the bell has been opened, the next refresh leaves the badge out.
    window().refresh();
    EXPECT_EQ (actions->badge().count, 0);
}
} // namespace
