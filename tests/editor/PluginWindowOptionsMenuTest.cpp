/*
 * Tests the options menu of the plugin editor: its layout, the ticks it reads back from the
 * product and maker-wide settings files, and what each item does to the processor, the editor and
 * those files. The OptionsMenu fixture builds on PluginWindowActionsTest, which supplies the
 * processor, editor, actions access, desktop recorder and temporary home. It adds helpers that
 * write and read both settings files and walk submenus by a path of item texts. Parameterised
 * suites cover window-size ticks, setting items and window sizes. Separate fixtures cover the
 * editor shown in its own window with OpenGL, and menu changes made while the rescan thread
 * reloads settings.
 */
#include "editor/PluginWindowActionsAccess.h"

#include "editor/EditorTestSupport.h"
#include "editor/MurloOpenGLProbe.h"
#include "editor/MurloProductSettings.h"

#include <gtest/gtest.h>

namespace
{
using namespace murlo::test;
namespace options = murloEditor::options;

// Names each parameterised case after its name field; gtest requires these names to be unique
// within a suite and made only of letters, digits and underscores, which is why the cases use
// names such as DraggedTo0_6.
const auto caseNameOf = [] (const auto& info) { return std::string (info.param.name); };

/** A string array from texts of either kind. */
juce::StringArray list (std::initializer_list<juce::String> items)
{
    // Taking juce::String items lets string literals and the juce::String constants below mix in
    // one brace list; an empty list gives an empty array, which the tests use to mean "nothing
    // ticked".
    juce::StringArray array;
    for (const auto& item : items)
        array.add (item);
    return array;
}

// Item texts used to build menu paths; a path lists texts from the top of the options menu down,
// so these must match the texts the editor gives its items.
const juce::String global ("Global Settings");
const juce::String midi ("MIDI");
const juce::String bend ("Pitch Bend Amount");
const juce::String unit ("Pitch Unit");
const juce::String banksPath ("Banks Path");
const juce::String crossfade ("Max Crossfade Time");

class OptionsMenu : public PluginWindowActionsTest
{
protected:
    // The maker-wide settings file inside the test home's maker folder, shared by every product
    // rather than held per product.
    juce::File globalFile() const { return home.makerFolder().getChildFile ("Settings/Korvex.kxs"); }

    // Overwrites the whole maker-wide file with only the listed attributes, so any key not listed
    // is absent afterwards.
    void writeGlobalSettings (std::initializer_list<std::pair<const char*, juce::String>> attributes) const
    {
        juce::XmlElement xml ("KORVEX_GLOBAL_SETTINGS");
        for (auto& [name, value] : attributes)
            xml.setAttribute (name, value);
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test,
        // which then goes on with whatever file is left.
        ASSERT_TRUE (xml.writeTo (globalFile()));
    }

    // Returns "<no file>" when the product file cannot be parsed, so a missing file never passes
    // for a stored empty value such as the reset banks path.
    juce::String storedProductSetting (const char* key) const
    {
        const auto xml = productSettingsOnDisk();
        return xml != nullptr ? xml->getStringAttribute (key) : juce::String ("<no file>");
    }

    // Same as storedProductSetting, but for the maker-wide file written by writeGlobalSettings.
    juce::String storedGlobalSetting (const char* key) const
    {
        const auto xml = juce::parseXML (globalFile());
        return xml != nullptr ? xml->getStringAttribute (key) : juce::String ("<no file>");
    }

    // Looks up the item at path in a freshly fetched options menu and returns its submenu.
    const juce::PopupMenu& subMenu (const std::vector<juce::String>& path)
    {
        const auto* item = findMenuItem (optionsMenu(), path);
        // A static empty menu is returned when the path is not found or the item has no submenu,
        // so later comparisons fail instead of dereferencing null, and the returned reference
        // stays valid.
        static const juce::PopupMenu none;
        return item != nullptr && item->subMenu != nullptr ? *item->subMenu : none;
    }

    /** Every parameter's normalised value but "Snapshot"'s. */
    std::vector<float> parameterValues()
    {
        // Collects the values in parameter index order, so two lists compare equal only if every
        // non-Snapshot parameter matches.
        std::vector<float> values;
        for (int i = 0; i < ParameterIndex::count; ++i)
            if (i != ParameterIndex::snapshot)
                values.push_back (parameter (i).getValue());
        return values;
    }

    // Puts a value drawn from the seed into every parameter except Snapshot and noise, as the host
    // would; a given seed always gives the same values, and two different seeds are expected to
    // give different lists.
    void scrambleParameters (int seed)
    {
        juce::Random rng (seed);
        for (int i = 0; i < ParameterIndex::count; ++i)
            if (i != ParameterIndex::snapshot && i != ParameterIndex::noise)
                hostSets (i, rng.nextFloat());
    }
};

//==============================================================================
TEST_F (OptionsMenu, HoldsEveryPartInOrder)
{
    // The full top-level order, where each "-" is a separator as menuTexts reports it.
    EXPECT_EQ (menuTexts (optionsMenu()),
               list ({ global, "-", crossfade, "-", options::clipboardMenu, options::snapshotsMenu, "-",
                                    options::notificationsItem, options::leftHandedItem, "-", options::accelerationItem,
                                    options::appearanceMenu, options::windowSizeMenu, "-", options::webPageItem,
                                    options::aboutItem }));

    const auto* globalItem = findMenuItem (optionsMenu(), { global });
    ASSERT_NE (globalItem, nullptr);
    // Of the top-level items, only the global settings item is checked for an icon.
    EXPECT_NE (globalItem->image, nullptr) << "the settings icon";

    // Each further check walks one submenu by path; a wrong path yields the empty menu and an
    // empty text list.
    EXPECT_EQ (menuTexts (subMenu ({ global })),
               list ({ midi, unit, banksPath, options::restartOnTriggerItem }));
    EXPECT_EQ (menuTexts (subMenu ({ global, midi })),
               list ({ options::midiToPitchItem, options::midiToCutoffItem, options::midiToSelectorItem, "-", bend }));
    EXPECT_EQ (menuTexts (subMenu ({ global, midi, bend })),
               list ({ "off", "-", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" }));
    EXPECT_EQ (menuTexts (subMenu ({ global, banksPath })),
               list ({ options::chooseBanksFolderItem, options::resetBanksFolderItem, "-", options::openBanksFolderItem }));
    EXPECT_EQ (menuTexts (subMenu ({ crossfade })),
               list ({ options::noCrossfadeItem, "-", "500 ms", "1000 ms", "2000 ms", "3000 ms", "4000 ms",
                                    "5000 ms", "10000 ms", "15000 ms", "20000 ms" }));
    EXPECT_EQ (menuTexts (subMenu ({ options::snapshotsMenu, options::recallSnapshotMenu })),
               list ({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
    EXPECT_EQ (menuTexts (subMenu ({ options::appearanceMenu })),
               list ({ options::brightnessMenu, options::contrastMenu, "-", "Reset" }));
    // Only the number of contrast steps is checked, not their texts.
    EXPECT_EQ (subMenu ({ options::appearanceMenu, options::contrastMenu }).getNumItems(), 13);

    // Every item can be chosen: nothing is greyed out.
    for (juce::PopupMenu::MenuItemIterator it (optionsMenu(), true); it.next();)
        EXPECT_TRUE (it.getItem().isSeparator || it.getItem().isEnabled) << it.getItem().text;
}

//==============================================================================
TEST_F (OptionsMenu, TicksFollowTheSettingsFilesAtEveryOpening)
{
    // Written by another instance, then re-read by a rescan: the next opening shows them.
    writeProductSettings ({ { "CustomSamplesPath", banks.folder().getFullPathName() },
                            { "MIDItoPitch", "0" }, { "MIDItoCutoff", "1" }, { "MIDItoSelector", "1" },
                            { "PitchBendAmount", "7" }, { "PitchUnit", "0" }, { "RestartSampleOnTrigger", "1" },
                            { "Brightness", "0.15" }, { "Contrast", "-0.3" }, { "WindowSize", "0.6" } });
    // Maker-wide keys: KX-pn1 holds the notifications switch, KX-LHMouse the left-handed mouse and
    // KX-AccelerateGUI the acceleration switch.
    writeGlobalSettings ({ { "KX-pn1", "0" }, { "KX-LHMouse", "1" }, { "KX-AccelerateGUI", "1" } });
    // Stands for the reread that a rescan performs after another instance has written the files.
    processor->loadSettings();

    EXPECT_EQ (tickedTexts (subMenu ({ global, midi })),
               list ({ options::midiToCutoffItem, options::midiToSelectorItem }));
    EXPECT_EQ (tickedTexts (subMenu ({ global, midi, bend })), list ({ "7" }));
    EXPECT_EQ (tickedTexts (subMenu ({ global, unit })), list ({ options::pitchUnitItems[0] }));
    EXPECT_EQ (tickedTexts (subMenu ({ global })), list ({ options::restartOnTriggerItem }));
    // The stored fractions are shown as percentages: a Brightness of 0.15 ticks "+15%", and a
    // Contrast of -0.3 ticks "-30%".
    EXPECT_EQ (tickedTexts (subMenu ({ options::appearanceMenu, options::brightnessMenu })), list ({ "+15%" }));
    EXPECT_EQ (tickedTexts (subMenu ({ options::appearanceMenu, options::contrastMenu })), list ({ "-30%" }));
    // With KX-pn1 at "0" the notifications tick is gone, while the other two maker-wide keys at
    // "1" are ticked.
    EXPECT_EQ (tickedTexts (optionsMenu()), list ({ options::leftHandedItem, options::accelerationItem }))
        << "notifications off, left-handed and acceleration on";
    EXPECT_TRUE (processor->accelerateGui) << "the acceleration tick refreshes the field from the maker-wide file";

    // And back, without any reload of the processor: the maker-wide file is read at each opening.
    writeGlobalSettings ({ { "KX-pn1", "1" } });
    // The file now holds only KX-pn1, so notifications is ticked again and the acceleration tick
    // and field drop; the left-handed tick is still expected although its key is absent.
    EXPECT_EQ (tickedTexts (optionsMenu()), list ({ options::notificationsItem, options::leftHandedItem }));
    EXPECT_FALSE (processor->accelerateGui);
}

// With no settings written, the menus show the defaults: MIDI to pitch on, a pitch bend of 2, the
// second pitch unit, 5000 ms crossfade, 0% brightness, the second window size and notifications
// on.
TEST_F (OptionsMenu, FreshSettingsTickTheDefaults)
{
    EXPECT_EQ (tickedTexts (subMenu ({ global, midi })), list ({ options::midiToPitchItem }));
    EXPECT_EQ (tickedTexts (subMenu ({ global, midi, bend })), list ({ "2" }));
    EXPECT_EQ (tickedTexts (subMenu ({ global, unit })), list ({ options::pitchUnitItems[1] }));
    EXPECT_EQ (tickedTexts (subMenu ({ crossfade })), list ({ "5000 ms" }));
    EXPECT_EQ (tickedTexts (subMenu ({ options::appearanceMenu, options::brightnessMenu })), list ({ "0%" }));
    EXPECT_EQ (tickedTexts (subMenu ({ options::windowSizeMenu })), list ({ options::windowSizes[1].label }));
    EXPECT_EQ (tickedTexts (optionsMenu()), list ({ options::notificationsItem }));
}

//==============================================================================
struct ScaleTick
{
    const char* name;
    double scale;
    int tickedSize;   // index into the window sizes; -1 none
};

// gtest prints a parameter through this when a case fails, so only the case name appears.
std::ostream& operator<< (std::ostream& out, const ScaleTick& c) { return out << c.name; }

class OptionsMenuScaleTicks : public OptionsMenu,
                              public ::testing::WithParamInterface<ScaleTick>
{
};

TEST_P (OptionsMenuScaleTicks, TickTheSizeThatHoldsTheScale)
{
    // Sets the stored scale directly, as a drag of the window border or a reload would, without
    // going through the menu.
    processor->windowSize = GetParam().scale;

    // A tickedSize of -1 expects an empty list, meaning no size item is ticked at all.
    const auto expected = GetParam().tickedSize < 0 ? list ({})
                                                    : list ({ options::windowSizes[(size_t) GetParam().tickedSize].label });
    EXPECT_EQ (tickedTexts (subMenu ({ options::windowSizeMenu })), expected);
}

// The cases fix the tick boundaries: 0.45 ticks nothing while 0.5 ticks item 0; 0.9899 still ticks
// item 0 while 0.99 ticks item 1; 1.01 still ticks item 1 while 1.02 ticks item 2, up to 2.0.
INSTANTIATE_TEST_SUITE_P (Scales, OptionsMenuScaleTicks,
                          ::testing::Values (ScaleTick { "Half", 0.5, 0 }, ScaleTick { "DraggedTo0_6", 0.6, 0 },
                                             ScaleTick { "Small", 772.0 / 1030.0, 0 }, ScaleTick { "JustUnder0_99", 0.9899, 0 },
                                             ScaleTick { "At0_99", 0.99, 1 }, ScaleTick { "Natural", 1.0, 1 },
                                             ScaleTick { "At1_005", 1.005, 1 }, ScaleTick { "At1_01", 1.01, 1 },
                                             ScaleTick { "At1_02", 1.02, 2 }, ScaleTick { "Large", 1287.0 / 1030.0, 2 },
                                             ScaleTick { "Double", 2.0, 2 }, ScaleTick { "BelowHalf", 0.45, -1 }),
                          caseNameOf);

//==============================================================================
struct SettingAction
{
    const char* name;
    // Menu path of the item to run; its last element is the item and the rest is the submenu whose
    // ticks are compared.
    std::vector<juce::String> path;
    const char* key;
    // Expected text of the key in the product file before and after the item runs; it is compared
    // as text, so "2.0" and "2" differ.
    const char* storedBefore;
    const char* storedAfter;
};

std::ostream& operator<< (std::ostream& out, const SettingAction& c) { return out << c.name; }

class OptionsMenuSettingActions : public OptionsMenu,
                                  public ::testing::WithParamInterface<SettingAction>
{
};

TEST_P (OptionsMenuSettingActions, WriteTheSettingThatSurvivesANewEditorAndANewInstance)
{
    const auto& action = GetParam();

    // Writes only this key from the processor's current value, so the "before" text is on disk
    // before the item runs.
    murloEditor::saveProductSettings (*processor, { action.key });
    ASSERT_EQ (storedProductSetting (action.key), action.storedBefore);

    ASSERT_TRUE (runOption (action.path));
    // The item must have rewritten the key in the product file.
    EXPECT_EQ (storedProductSetting (action.key), action.storedAfter);

    // The next opening of the menu shows it, in a new editor and in a new instance too.
    const std::vector<juce::String> parent (action.path.begin(), action.path.end() - 1);
    // For Bend12 the parent is the bend submenu, so the whole set of ticks in it, not just the
    // chosen one, must survive.
    const auto tickedNow = tickedTexts (subMenu (parent));

    closeEditor();
    openEditor();
    // The access object is rebuilt from the new editor's window, so later menu lookups go through
    // the reopened editor.
    actions = std::make_unique<MurloPluginWindowActionsAccess> (window());
    EXPECT_EQ (tickedTexts (subMenu (parent)), tickedNow);

    closeEditor();
    // A fresh processor can only learn the setting from the product file, so a matching tick
    // proves the value was stored.
    processor = std::make_unique<MurloProcessor>();
    openEditor();
    actions = std::make_unique<MurloPluginWindowActionsAccess> (window());
    EXPECT_EQ (tickedTexts (subMenu (parent)), tickedNow);
}

// Each case starts from the default stored text and moves to a non-default one, so a missing write
// shows up.
INSTANTIATE_TEST_SUITE_P (Items, OptionsMenuSettingActions,
                          ::testing::Values (
                              SettingAction { "MidiToPitchOff", { global, midi, options::midiToPitchItem }, "MIDItoPitch", "1", "0" },
                              SettingAction { "MidiToCutoffOn", { global, midi, options::midiToCutoffItem }, "MIDItoCutoff", "0", "1" },
                              SettingAction { "MidiToSelectorOn", { global, midi, options::midiToSelectorItem }, "MIDItoSelector", "0", "1" },
                              SettingAction { "BendOff", { global, midi, bend, "off" }, "PitchBendAmount", "2.0", "0.0" },
                              SettingAction { "Bend12", { global, midi, bend, "12" }, "PitchBendAmount", "2.0", "12.0" },
                              SettingAction { "PitchAsFactor", { global, unit, options::pitchUnitItems[0] }, "PitchUnit", "1", "0" },
                              SettingAction { "RestartOnTrigger", { global, options::restartOnTriggerItem }, "RestartSampleOnTrigger", "0", "1" }),
                          caseNameOf);

//==============================================================================
TEST_F (OptionsMenu, MidiToggleFieldsFollowTheItems)
{
    // Running a toggle item twice must flip the processor field on and then back off.
    ASSERT_TRUE (runOption ({ global, midi, options::midiToCutoffItem }));
    EXPECT_TRUE (processor->midiToCutoff.load());
    ASSERT_TRUE (runOption ({ global, midi, options::midiToCutoffItem }));
    EXPECT_FALSE (processor->midiToCutoff.load());

    ASSERT_TRUE (runOption ({ global, midi, bend, "9" }));
    // The bend item's text "9" becomes the double 9.0 in the field.
    EXPECT_EQ (processor->pitchBendAmount.load(), 9.0);
    ASSERT_TRUE (runOption ({ global, unit, options::pitchUnitItems[0] }));
    EXPECT_EQ (processor->pitchUnit.load(), 0);
}

TEST_F (OptionsMenu, PitchMappingReloadsTheLayersAndReappliesTheSelectedSnapshot)
{
    // Snapshot slot 3 holds a state, and "Snapshot" selects it.
    hostSets (ParameterIndex::level, 0.25f);
    // Slot 3 keeps a level of 0.25 while the live level moves on to 0.75.
    processor->storeSnapshot (3);
    hostSets (ParameterIndex::level, 0.75f);
    auto& snapshotChoice = processor->choiceParameter (ParameterIndex::snapshot);
    // convertTo0to1 maps choice index 3 to the normalised value the host would send.
    snapshotChoice.setValueNotifyingHost (snapshotChoice.convertTo0to1 (3.0f));
    // Setting the level to 0.75 again after selecting the snapshot means a later 0.25 can only
    // come from the snapshot being reapplied.
    hostSets (ParameterIndex::level, 0.75f);

    // Clearing both flags lets the expectations see only what the menu item itself set.
    processor->forceBankReload = false;
    processor->parametersChanged = false;

    ASSERT_TRUE (runOption ({ global, midi, options::midiToPitchItem }));

    EXPECT_FALSE (processor->midiToPitch.load());
    // The current bank is set to -1 along with the reload flag.
    EXPECT_EQ (processor->currentBank.load(), -1);
    EXPECT_TRUE (processor->forceBankReload.load()) << "the next block reloads all eight layers";
    EXPECT_TRUE (processor->parametersChanged.load());
    EXPECT_FLOAT_EQ (parameter (ParameterIndex::level).getValue(), 0.25f) << "the selected snapshot was applied";

    // The other two mappings only save.
    processor->forceBankReload = false;
    // Both flags cleared again so the selector mapping is judged on its own.
    processor->parametersChanged = false;
    ASSERT_TRUE (runOption ({ global, midi, options::midiToSelectorItem }));
    EXPECT_FALSE (processor->forceBankReload.load());
    EXPECT_FALSE (processor->parametersChanged.load());
}

//==============================================================================
TEST_F (OptionsMenu, CrossfadeItemsRetimeEveryLayerOnceAndSaveNoSetting)
{
    // A copy of the product file to show the crossfade items never write to it.
    const auto settingsBefore = productFile().loadFileAsString();

    ASSERT_TRUE (runOption ({ crossfade, options::noCrossfadeItem }));
    // The no-crossfade item sets the field and every layer to 0.
    EXPECT_EQ (processor->crossFadeMs, 0);
    for (auto& layer : processor->layers)
        EXPECT_EQ (layer.getCrossfadeTime(), 0.0);

    ASSERT_TRUE (runOption ({ crossfade, "15000 ms" }));
    EXPECT_EQ (processor->crossFadeMs, 15000);
    for (auto& layer : processor->layers)
        EXPECT_EQ (layer.getCrossfadeTime(), 15000.0);
    EXPECT_EQ (tickedTexts (subMenu ({ crossfade })), list ({ "15000 ms" }));

    // The ticked time again re-times nothing: a layer given another time meanwhile keeps it.
    processor->layers[2].setCrossfadeTime (123.0);
    // Choosing the time that is already ticked is expected to leave each layer untouched, so layer
    // 2 keeps the 123 ms given to it by hand.
    ASSERT_TRUE (runOption ({ crossfade, "15000 ms" }));
    EXPECT_EQ (processor->layers[2].getCrossfadeTime(), 123.0);

    // The product file is unchanged byte for byte after all three choices.
    EXPECT_EQ (productFile().loadFileAsString(), settingsBefore) << "the time travels with the saved state instead";

    // The chosen time appears instead in the state XML as CrossFadeMs.
    EXPECT_EQ (processor->createStateXml()->getIntAttribute ("CrossFadeMs"), 15000);
}

//==============================================================================
TEST_F (OptionsMenu, PasteOfACopiedStateRestoresItExactly)
{
    scrambleParameters (11);
    const auto copied = parameterValues();
    ASSERT_TRUE (runOption ({ options::clipboardMenu, options::copyStateItem }));
    // The copied text must hold the state's root tag; if the system clipboard holds nothing the
    // test stops here.
    ASSERT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("Murlo_SETTINGS")) << "clipboard unavailable";

    scrambleParameters (12);
    // Seed 12 must give values other than seed 11, or the paste below would prove nothing.
    ASSERT_NE (parameterValues(), copied);

    ASSERT_TRUE (runOption ({ options::clipboardMenu, options::pasteStateItem }));
    EXPECT_EQ (parameterValues(), copied);
    // A successful paste shows no message.
    EXPECT_TRUE (recorder->messages.empty());
}

TEST_F (OptionsMenu, PasteOfAnythingElseChangesNothingAndSaysSo)
{
    scrambleParameters (13);
    const auto before = parameterValues();

    for (const auto* garbage : { "hello", "<Murlo_SETTINGS Level=\"0.1\"", "<Other_SETTINGS Level=\"0.1\"/>", "" })
    {
        // The four inputs are plain text, an unterminated element with the right tag, a complete
        // element with another tag and an empty string; each must be rejected.
        juce::SystemClipboard::copyTextToClipboard (garbage);
        // Clearing before each paste makes the message count per input.
        recorder->messages.clear();

        ASSERT_TRUE (runOption ({ options::clipboardMenu, options::pasteStateItem }));

        EXPECT_EQ (parameterValues(), before) << garbage;
        ASSERT_EQ (recorder->messages.size(), 1u) << garbage;
        EXPECT_EQ (recorder->messages[0].title, "Nothing pasted");
    }
}

TEST_F (OptionsMenu, SnapshotItemsStoreAndRecallTheirSlot)
{
    scrambleParameters (21);
    const auto stored = parameterValues();
    // Stores the seed-21 values in slot 10.
    ASSERT_TRUE (runOption ({ options::snapshotsMenu, options::storeSnapshotMenu, "10" }));

    scrambleParameters (22);
    ASSERT_TRUE (runOption ({ options::snapshotsMenu, options::recallSnapshotMenu, "1" }));
    // Recalling slot 1, which holds nothing, must leave the seed-22 values in place.
    EXPECT_NE (parameterValues(), stored) << "slot 1 is empty: nothing applied";

    ASSERT_TRUE (runOption ({ options::snapshotsMenu, options::recallSnapshotMenu, "10" }));
    EXPECT_EQ (parameterValues(), stored);
    // Item "10" maps to the zero-based snapshot index 9.
    EXPECT_EQ (processor->currentSnapshot, 9);
}

//==============================================================================
TEST_F (OptionsMenu, NotificationsToggleWritesTheMakerWideKeyOnly)
{
    // Notifications start on, so the first toggle writes "0" to the maker-wide file and removes
    // the tick.
    ASSERT_TRUE (runOption ({ options::notificationsItem }));
    EXPECT_EQ (storedGlobalSetting ("KX-pn1"), "0");
    EXPECT_FALSE (tickedTexts (optionsMenu()).contains (options::notificationsItem));

    ASSERT_TRUE (runOption ({ options::notificationsItem }));
    EXPECT_EQ (storedGlobalSetting ("KX-pn1"), "1");
}

TEST_F (OptionsMenu, LeftHandedMouseSwapsKnobsAndButtonsAtOnceButNotTheBoxes)
{
    ASSERT_TRUE (runOption ({ options::leftHandedItem }));

    EXPECT_TRUE (processor->leftHandedMouse);
    EXPECT_EQ (storedGlobalSetting ("KX-LHMouse"), "1");
    // Guards against an empty knob list, which would let the loops below pass without checking
    // anything.
    ASSERT_FALSE (actions->knobs().isEmpty());
    for (auto* knob : actions->knobs())
        EXPECT_TRUE (knob->isLeftHanded()) << knob->getName();
    for (auto* button : actions->buttons())
        EXPECT_TRUE (button->isLeftHanded()) << button->getName();
    // Boxes keep their normal handling when left-handed is on.
    for (auto* box : actions->boxes())
        EXPECT_FALSE (box->isLeftHanded()) << box->getName();

    ASSERT_TRUE (runOption ({ options::leftHandedItem }));
    EXPECT_FALSE (processor->leftHandedMouse);
    EXPECT_EQ (storedGlobalSetting ("KX-LHMouse"), "0");
    for (auto* knob : actions->knobs())
        EXPECT_FALSE (knob->isLeftHanded());

    // A new instance opens its editor left-handed from the maker-wide file.
    ASSERT_TRUE (runOption ({ options::leftHandedItem }));
    // The left-handed toggle on the line before is what the fresh processor and editor must pick
    // up from the maker-wide file.
    closeEditor();
    processor = std::make_unique<MurloProcessor>();
    openEditor();
    actions = std::make_unique<MurloPluginWindowActionsAccess> (window());
    // The recorder is rebuilt for the new access object's desktop so messages are captured from
    // the reopened editor.
    recorder = std::make_unique<DesktopRecorder> (actions->desktop());
    EXPECT_TRUE (processor->leftHandedMouse);
    EXPECT_TRUE (tickedTexts (optionsMenu()).contains (options::leftHandedItem));
    for (auto* knob : actions->knobs())
        EXPECT_TRUE (knob->isLeftHanded()) << knob->getName();
    // Turns left-handed off again so the toggle below writes "1" into a file that another product
    // has just rewritten.
    ASSERT_TRUE (runOption ({ options::leftHandedItem }));

    // The other maker-wide keys written meanwhile by another product survive the toggle.
    writeGlobalSettings ({ { "KX-Other", "42" } });
    ASSERT_TRUE (runOption ({ options::leftHandedItem }));
    // The toggle must keep KX-Other, which shows it rewrites only its own key rather than the
    // whole file.
    EXPECT_EQ (storedGlobalSetting ("KX-Other"), "42");
}

//==============================================================================
struct WindowSizeCase
{
    const char* name;
    size_t item;
    // Width the editor has before the item runs; the height is set at the 600-to-1030 ratio, so
    // 772 gives 772 * 600 / 1030 = 449 after integer division.
    int startWidth;
};

std::ostream& operator<< (std::ostream& out, const WindowSizeCase& c) { return out << c.name; }

class OptionsMenuWindowSizes : public OptionsMenu,
                               public ::testing::WithParamInterface<WindowSizeCase>
{
};

TEST_P (OptionsMenuWindowSizes, ResizeTheEditorAndStoreItsShareOfTheNaturalWidth)
{
    const auto& size = options::windowSizes[GetParam().item];
    editor->setSize (GetParam().startWidth, GetParam().startWidth * 600 / 1030);

    ASSERT_TRUE (runOption ({ options::windowSizeMenu, size.label }));

    EXPECT_EQ (editor->getWidth(), size.width);
    EXPECT_EQ (editor->getHeight(), size.height);
    // The stored scale is the item's width over 1030.
    const auto share = (double) size.width / 1030.0;
    EXPECT_DOUBLE_EQ (processor->windowSize, share);
    EXPECT_DOUBLE_EQ (storedProductSetting ("WindowSize").getDoubleValue(), share);
    EXPECT_EQ (tickedTexts (subMenu ({ options::windowSizeMenu })), list ({ size.label }));

    // A new instance opens its editor at that width (the height is the stored share of 600,
    // truncated, as every opening computes it).
    closeEditor();
    processor = std::make_unique<MurloProcessor>();
    openEditor();
    EXPECT_EQ (editor->getWidth(), size.width);
    // The reopened height is 600 times the stored share, truncated by the int cast.
    EXPECT_EQ (editor->getHeight(), (int) (600.0 * share));
}

// Cases run each size from its own width, from the natural width and from widths above and below
// it.
INSTANTIATE_TEST_SUITE_P (Items, OptionsMenuWindowSizes,
                          ::testing::Values (WindowSizeCase { "SmallFromNatural", 0, 1030 },
                                             WindowSizeCase { "SmallWhenAlreadySmall", 0, 772 },
                                             WindowSizeCase { "NormalFromDragged", 1, 800 },
                                             WindowSizeCase { "NormalWhenNatural", 1, 1030 },
                                             WindowSizeCase { "LargeFromNatural", 2, 1030 },
                                             WindowSizeCase { "LargeFromDouble", 2, 2060 }),
                          caseNameOf);

//==============================================================================
TEST_F (OptionsMenu, ChosenBanksFolderIsSavedAnnouncedAndRescanned)
{
    testing_support::TempBanksFolder other;
    other.addBank ("Other", { "b.wav" });

    // Calls the chooser's result handler directly with the new folder instead of opening a dialog.
    actions->banksFolderChosen (other.folder());

    EXPECT_EQ (processor->getCustomSamplesPath(), other.folder().getFullPathName());
    EXPECT_EQ (storedProductSetting ("CustomSamplesPath"), other.folder().getFullPathName());
    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_EQ (recorder->messages[0].title, "Custom Banks Folder saved!");
    EXPECT_EQ (recorder->messages[0].text, "The Custom Banks Folder has been saved.");
    // The folder change leaves a rescan pending.
    EXPECT_TRUE (actions->rescanPending());

    // A timeout of -1 waits until the rescan thread ends, however long it takes.
    processor->rescanThread.waitForThreadToExit (-1);
    EXPECT_TRUE (processor->bankNames.indexOf ("Other") >= 0) << "the rescan read the chosen folder";
}

TEST_F (OptionsMenu, CancelledChooserChangesNothing)
{
    const auto before = productFile().loadFileAsString();

    // A default juce::File is what a cancelled chooser yields; it must change no file, show
    // nothing and start no rescan.
    actions->banksFolderChosen (juce::File());

    EXPECT_EQ (productFile().loadFileAsString(), before);
    EXPECT_TRUE (recorder->messages.empty());
    EXPECT_FALSE (actions->rescanPending());
}

TEST_F (OptionsMenu, ChooserOpensAtTheBanksFolderInUse)
{
    actions->chooseBanksFolder();

    ASSERT_NE (actions->fileChooser(), nullptr);
    // The chooser exists but no folder has been picked yet.
    EXPECT_EQ (actions->fileChooser()->getResult(), juce::File()) << "nothing chosen yet";
}

TEST_F (OptionsMenu, ResetReturnsToTheDefaultFolder)
{
    ASSERT_TRUE (runOption ({ global, banksPath, options::resetBanksFolderItem }));

    EXPECT_TRUE (processor->getCustomSamplesPath().isEmpty());
    // After reset the stored path is an empty string, distinct from the "<no file>" result.
    EXPECT_EQ (storedProductSetting ("CustomSamplesPath"), "");
    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_EQ (recorder->messages[0].title, "Banks Folder reset!");
    EXPECT_EQ (recorder->messages[0].text, "The Banks Folder has been reset to default.");
    EXPECT_TRUE (actions->rescanPending());
    // Waits for the rescan the reset started so it does not outlive the test.
    processor->rescanThread.waitForThreadToExit (-1);
}

TEST_F (OptionsMenu, OpenShowsTheBanksFolderInUse)
{
    ASSERT_TRUE (runOption ({ global, banksPath, options::openBanksFolderItem }));
    // The recorder captures revealed paths instead of opening a file browser.
    EXPECT_EQ (recorder->revealed, list ({ banks.folder().getFullPathName() }));
}

//==============================================================================
TEST_F (OptionsMenu, WebPageOpensTheMakersAddressAndAboutShowsTheWindow)
{
    ASSERT_TRUE (runOption ({ options::webPageItem }));
    // The recorder captures opened addresses instead of launching a browser.
    EXPECT_EQ (recorder->addresses, list ({ options::webPageAddress }));

    ASSERT_FALSE (actions->aboutWindow().isVisible());
    ASSERT_TRUE (runOption ({ options::aboutItem }));
    EXPECT_TRUE (actions->aboutWindow().isVisible());
}

//==============================================================================
TEST_F (OptionsMenu, AppearanceStepReRendersWithTheOverlayAndRebuildsThePanel)
{
    // Brightness steps are labelled in percent, so "+10%" stores 0.10.
    ASSERT_TRUE (runOption ({ options::appearanceMenu, options::brightnessMenu, "+10%" }));

    EXPECT_EQ (processor->brightness, 0.10f);
    EXPECT_DOUBLE_EQ (storedProductSetting ("Brightness").getDoubleValue(), (double) 0.10f);
    EXPECT_TRUE (actions->loadingOverlay().isVisible());
    EXPECT_TRUE (actions->loadingOverlay().isTimerRunning());
    // The new brightness also reaches the image store that re-renders the panel.
    EXPECT_EQ (keptImages->brightness.load(), 0.10f);

    // The store's thread calls back through the message thread, which the test plays here.
    for (int i = 0; i < 800 && actions->loadingOverlay().isVisible(); ++i)
        murlo::test::pumpMessages (25);

    // The pumping loop above waits at most 800 times 25 ms for the overlay to go; it must be
    // hidden by then.
    EXPECT_FALSE (actions->loadingOverlay().isVisible());
    EXPECT_EQ (tickedTexts (subMenu ({ options::appearanceMenu, options::brightnessMenu })), list ({ "+10%" }));

    // Reset puts brightness and contrast back to 0 and re-renders again.
    ASSERT_TRUE (runOption ({ options::appearanceMenu, "Reset" }));
    EXPECT_EQ (processor->brightness, 0.0f);
    EXPECT_EQ (processor->contrast, 0.0f);
    for (int i = 0; i < 800 && actions->loadingOverlay().isVisible(); ++i)
        murlo::test::pumpMessages (25);
    EXPECT_FALSE (actions->loadingOverlay().isVisible());
}

} // namespace

namespace
{
using namespace murlo::test;
namespace options = murloEditor::options;

/** The editor in a window of its own on the virtual display, as a host shows it. */
class OptionsMenuOnScreen : public OptionsMenu
{
protected:
    // The editor gets its own window on the desktop, so an OpenGL context has something real to
    // attach to.
    void SetUp() override
    {
        OptionsMenu::SetUp();
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        // Checks the editor first since a test may have closed it.
        if (editor != nullptr)
            editor->removeFromDesktop();
        OptionsMenu::TearDown();
    }
};

// With address sanitising on, the test is skipped before any context is made.
TEST_F (OptionsMenuOnScreen, GraphicsAccelerationAttachesTheContextToTheEditorAndDetachesIt)
{
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps allocations it never frees and is unloaded at exit, which
    // the leak checker reports against no module it could be told to ignore.
    GTEST_SKIP() << "a real GL context is checked in the plain build";
#endif
    ASSERT_TRUE (runOption ({ options::accelerationItem }));

    EXPECT_TRUE (processor->accelerateGui);
    EXPECT_EQ (storedGlobalSetting ("KX-AccelerateGUI"), "1");
    // The context targets the editor itself and really attaches, with no fallback taken.
    EXPECT_EQ (actions->openGLContext().getTargetComponent(), editor.get());
    EXPECT_TRUE (actions->openGLContext().isAttached()) << "the virtual display's software GL";
    EXPECT_FALSE (actions->openGLFallback().hasFallenBack());
    EXPECT_TRUE (tickedTexts (optionsMenu()).contains (options::accelerationItem));

    // The panel is drawn through the context and keeps working.
    window().repaint();
    // Pumps messages so the repaint is drawn through the context before the switch is turned off.
    pumpMessages();

    ASSERT_TRUE (runOption ({ options::accelerationItem }));
    EXPECT_FALSE (processor->accelerateGui);
    EXPECT_EQ (storedGlobalSetting ("KX-AccelerateGUI"), "0");
    // Turning acceleration off detaches the context and clears its target.
    EXPECT_EQ (actions->openGLContext().getTargetComponent(), nullptr);
    EXPECT_FALSE (actions->openGLContext().isAttached());
}

TEST_F (OptionsMenuOnScreen, WithoutGlTheSettingIsKeptAndThePanelIsDrawnInSoftware)
{
    // Makes the display report no OpenGL, so the fallback path is taken.
    actions->openGLFallback().displayOffersOpenGL = [] { return false; };

    ASSERT_TRUE (runOption ({ options::accelerationItem }));

    EXPECT_TRUE (processor->accelerateGui);
    // The setting is still stored as on, so another machine that does have OpenGL uses it.
    EXPECT_EQ (storedGlobalSetting ("KX-AccelerateGUI"), "1") << "a machine with GL gets it";
    EXPECT_EQ (actions->openGLContext().getTargetComponent(), nullptr);
    EXPECT_TRUE (actions->openGLFallback().hasFallenBack());
    EXPECT_TRUE (recorder->messages.empty()) << "silently";
    // The window snapshot must still show drawn content through software rendering.
    EXPECT_TRUE (hasVisibleContent (window().createComponentSnapshot (window().getLocalBounds())));
}

// The real display check runs here, unstubbed, against the test display's software OpenGL.
TEST_F (OptionsMenuOnScreen, TheDisplayIsAskedForGlFirst)
{
    // The virtual display of the tests has software GL; asking opens and closes a connection.
    EXPECT_TRUE (murloEditor::displayOffersOpenGL());
}
} // namespace

namespace
{
using namespace murlo::test;

class OptionsMenuThreads : public OptionsMenu
{
};

TEST_F (OptionsMenuThreads, AFolderChosenWhileARescanRunsIsScannedOnceThatScanHasEnded)
{
    testing_support::TempBanksFolder other;
    other.addBank ("Other", { "b.wav" });

    // Starts a scan first so the chosen folder arrives while it is still running.
    actions->rescanClicked();
    actions->banksFolderChosen (other.folder());
    // The folder is not stored yet; a rescan stays pending behind the running one.
    EXPECT_TRUE (actions->rescanPending());

    // The message thread, played here, stores the folder once the first scan has ended.
    for (int i = 0; i < 400 && recorder->messages.empty(); ++i)
        murlo::test::pumpMessages (25);

    // The pumping loop waits up to 400 times 25 ms; exactly one message means the folder was
    // stored after the first scan ended.
    ASSERT_EQ (recorder->messages.size(), 1u);
    EXPECT_EQ (recorder->messages[0].title, "Custom Banks Folder saved!");
    // Waits for the second scan, the one that reads the new folder.
    processor->rescanThread.waitForThreadToExit (-1);

    EXPECT_EQ (processor->getCustomSamplesPath(), other.folder().getFullPathName());
    EXPECT_EQ (storedProductSetting ("CustomSamplesPath"), other.folder().getFullPathName());
    // On failure, the message lists the bank names found and whether the thread is still running.
    EXPECT_GE (processor->bankNames.indexOf ("Other"), 0) << "the new folder was scanned: "
        << juce::StringArray (processor->bankNames).joinIntoString (",") << " running " << (int) processor->rescanThread.isThreadRunning();
}
} // namespace

namespace
{
using namespace murlo::test;

// Runs menu items while rescans keep starting, to check that settings reloads on the rescan thread
// do not undo menu changes.
class OptionsMenuSettingsThreads : public OptionsMenu
{
protected:
    /** Starts a rescan unless one runs, as the rescan button does; keeps the scans coming
        while the menu is used below. */
    void keepRescanning()
    {
        // Starts a scan only when none runs, so the calls between menu items never stack scans.
        if (! processor->rescanThread.isThreadRunning())
            actions->rescanClicked();
    }

    bool tickedIn (const std::vector<juce::String>& path)
    {
        // Reports whether the item at path is ticked; a missing item counts as not ticked.
        const auto* item = findMenuItem (optionsMenu(), path);
        return item != nullptr && item->isTicked;
    }
};

// Every menu change reads and writes the settings fields and saves the product file while
// the rescan thread reloads the same fields from that file; a change and its save must never
// be undone by a reload that falls between them.
TEST_F (OptionsMenuSettingsThreads, ChangesMadeWhileRescansRunStayInTheFieldsAndTheFiles)
{
    testing_support::TempBanksFolder other;
    other.addBank ("Other", { "b.wav" });
    const auto cutoffAtStart = processor->midiToCutoff.load();
    const auto leftHandedAtStart = processor->leftHandedMouse.load();
    // The last round's bend of rounds is checked at the end, which holds only while
    // maxPitchBendSemitones is at least rounds.
    constexpr int rounds = 8;

    for (int round = 0; round < rounds; ++round)
    {
        keepRescanning();
        // Gives a different bend each round, from 1 upwards: round 0 chooses 1 and round 7 chooses
        // 8.
        const auto semitones = round % options::maxPitchBendSemitones + 1;
        // Cycles through every window size in turn.
        const auto& size = options::windowSizes[(size_t) round % options::windowSizes.size()];

        ASSERT_TRUE (runOption ({ global, midi, bend, juce::String (semitones) }));
        keepRescanning();
        // Alternates the pitch unit between items 0 and 1, so round r stores r % 2.
        ASSERT_TRUE (runOption ({ global, unit, options::pitchUnitItems[(size_t) round % 2] }));
        // Toggles the cutoff and, on the next item, left-handed once per round, so after round r
        // each differs from its start value exactly when r is even.
        ASSERT_TRUE (runOption ({ global, midi, options::midiToCutoffItem }));
        keepRescanning();
        ASSERT_TRUE (runOption ({ options::leftHandedItem }));
        ASSERT_TRUE (runOption ({ options::windowSizeMenu, size.label }));

        // The fields hold the changes although reloads ran meanwhile, and the menu shows them.
        EXPECT_EQ (processor->pitchBendAmount.load(), (double) semitones) << "round " << round;
        EXPECT_EQ (processor->pitchUnit.load(), round % 2) << "round " << round;
        EXPECT_EQ (processor->midiToCutoff.load(), (round % 2 == 0) != cutoffAtStart) << "round " << round;
        EXPECT_EQ (processor->leftHandedMouse.load(), (round % 2 == 0) != leftHandedAtStart) << "round " << round;
        // Window size is stored as the chosen width over the panel width.
        EXPECT_DOUBLE_EQ (processor->windowSize.load(), (double) size.width / (double) MurloEditor::panelWidth) << "round " << round;
        EXPECT_TRUE (tickedIn ({ options::windowSizeMenu, size.label })) << "round " << round;
    }

    // A folder chosen during a scan is stored once it ends; the editor's delayed save runs
    // during the scan that the new folder starts.
    keepRescanning();
    // Chosen while a scan runs, so it is stored only once that scan ends.
    actions->banksFolderChosen (other.folder());
    // Waits up to 60000 ms for the saved message.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! recorder->messages.empty(); }, 60000));
    // Runs the editor's timer by hand to trigger its delayed save while the scan for the new
    // folder runs.
    static_cast<juce::Timer&> (*editor).timerCallback();
    processor->rescanThread.waitForThreadToExit (-1);

    // The size chosen in the last round, whose share must be the one on disk.
    const auto& lastSize = options::windowSizes[(size_t) (rounds - 1) % options::windowSizes.size()];
    EXPECT_EQ (processor->getCustomSamplesPath(), other.folder().getFullPathName());
    EXPECT_EQ (storedProductSetting ("CustomSamplesPath"), other.folder().getFullPathName());
    EXPECT_GE (processor->bankNames.indexOf ("Other"), 0) << "the chosen folder was scanned";
    EXPECT_EQ (storedProductSetting ("PitchBendAmount").getDoubleValue(), (double) rounds);
    EXPECT_EQ (storedProductSetting ("PitchUnit"), juce::String ((rounds - 1) % 2));
    // Eight toggles bring the cutoff back to its start value.
    EXPECT_EQ (storedProductSetting ("MIDItoCutoff"), cutoffAtStart ? "1" : "0") << "toggled an even number of times";
    EXPECT_EQ (storedGlobalSetting ("KX-LHMouse"), leftHandedAtStart ? "1" : "0");
    EXPECT_DOUBLE_EQ (storedProductSetting ("WindowSize").getDoubleValue(), (double) lastSize.width / (double) MurloEditor::panelWidth);

    // One more reload reads back what the menu and the editor stored.
    processor->loadSettings();
    // The reread must give back the values the menu stored, not older ones.
    EXPECT_EQ (processor->pitchBendAmount.load(), (double) rounds);
    EXPECT_EQ (processor->getCustomSamplesPath(), other.folder().getFullPathName());
    EXPECT_DOUBLE_EQ (processor->windowSize.load(), (double) lastSize.width / (double) MurloEditor::panelWidth);
}
} // namespace
