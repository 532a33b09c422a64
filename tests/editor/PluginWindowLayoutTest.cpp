/*
 * Checks the built main panel of the plugin editor against fixed expectations. It covers which
 * parameter each control drives, the order of the knob, button and box lists, and the pixel bounds
 * of controls, captions and titles. It also covers label styles, the per-layer knob strip that
 * follows the mouse, how Trip sync changes the speed knob, lock state surviving a rebuild or a
 * reopen, a bank kept out of the bank box, and rendered snapshots. Every test reaches the panel
 * through the fixture's panel() and window() accessors. Each host change made with hostSets is
 * followed by window().refresh() before the controls are read.
 */
#include "editor/EditorTestSupport.h"
#include "editor/PluginWindowAccess.h"
#include "support/CaseNames.h"

#include <map>

// The main panel as it is built: which control drives which parameter, in which order the
// refresh and the randomizer walk them, and where everything sits on the 1030 x 600 panel.

using namespace murlo::test;
using ParameterIndex::Index;
using Style = murlo::panel::LabelStyle;

namespace
{
using Slot = murlo::panel::KnobSlot;

// Adds nothing to PluginWindowTest; it only gives the layout tests their own suite name.
class PluginWindowLayout : public PluginWindowTest {};

// Rectangles are compared as their JUCE toString text, so a failing EXPECT_EQ prints both x, y,
// width and height side by side.
juce::String describe (juce::Rectangle<int> r) { return r.toString(); }

// getInterceptsMouseClicks fills both flags, but only the component's own flag is returned;
// whether its children take clicks is ignored.
bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}
} // namespace

TEST_F (PluginWindowLayout, EveryParameterButSnapshotDrivesExactlyOneControl)
{
    // Indices never touched read as 0 through operator[], so a parameter with no control shows up
    // as a count of 0 in the loop below.
    std::map<int, int> controlsOf;

    for (auto* knob : panel().knobs())
        ++controlsOf[indexOf (knob->getParameter())];
    for (auto* button : panel().buttons())
        ++controlsOf[indexOf (button->getParameter())];
    for (auto* box : panel().boxes())
        ++controlsOf[indexOf (box->getParameter())];

    // The routing diagram writes "Routing" through its callback.
    panel().routingWindow().mouseDown (mouseDownAt (panel().routingWindow(), { 5.0f, 5.0f }));
    // The click at (5, 5) should flip the routing order, and the processor's Routing parameter
    // must then be on exactly when the diagram reports order 1, which shows the callback wrote
    // through.
    EXPECT_EQ (processor->parameterIsOn (Index::routing), panel().routingWindow().getOrder() == 1);
    // The diagram is in none of the three control lists, so its one control is counted by hand.
    ++controlsOf[Index::routing];

    for (int index = 0; index < ParameterIndex::count; ++index)
    {
        SCOPED_TRACE (parameter (index).getName (50));
        // Every parameter must end with exactly one control, except Snapshot, which must have
        // none.
        EXPECT_EQ (controlsOf[index], index == Index::snapshot ? 0 : 1);
    }

    // The key -1 is what the message treats as a listed control whose parameter has no index.
    EXPECT_EQ (controlsOf.count (-1), 0u) << "a listed control without a parameter";
}

// Unlike the count test, this one compares whole sequences, so swapping two controls fails even
// when every parameter is still present once.
TEST_F (PluginWindowLayout, TheControlListsKeepTheirOrder)
{
    // Selector comes first, then each layer's level and pitch as a pair, for example layer 2 adds
    // layerLevel + 2 and layerPitch + 2 at positions 5 and 6, then fifteen section knobs, 32 knobs
    // in all.
    std::vector<int> expectedKnobs { Index::selector };
    for (int layer = 0; layer < 8; ++layer)
    {
        expectedKnobs.push_back (Index::layerLevel + layer);
        expectedKnobs.push_back (Index::layerPitch + layer);
    }
    for (int index : { Index::level, Index::pitch, Index::outGain, Index::attack, Index::release, Index::tripSpeed,
                       Index::tripPhase, Index::tripFuzzy, Index::tripCutoff, Index::tripResonance, Index::filterCutoff,
                       Index::filterResonance, Index::crusherBits, Index::crusherDownsample, Index::crusherMix })
        expectedKnobs.push_back (index);

    // The literal indices 1 to 8 sit between Bypass and Trigger and are compared as they stand;
    // the list holds 17 buttons.
    std::vector<int> expectedButtons { Index::bypass, 1, 2, 3, 4, 5, 6, 7, 8, Index::trigger, Index::sync, Index::tripSync,
                                       Index::tripMode, Index::tripEnable, Index::filterEnable, Index::crusherEnable,
                                       Index::softClip };

    std::vector<int> knobs, buttons, boxes;
    for (auto* knob : panel().knobs())     knobs.push_back (indexOf (knob->getParameter()));
    for (auto* button : panel().buttons()) buttons.push_back (indexOf (button->getParameter()));
    for (auto* box : panel().boxes())      boxes.push_back (indexOf (box->getParameter()));

    EXPECT_EQ (knobs, expectedKnobs);
    EXPECT_EQ (buttons, expectedButtons);
    // Exactly two boxes, Noise then Filter Type.
    EXPECT_EQ (boxes, (std::vector<int> { Index::noise, Index::filterType }));
}

TEST_F (PluginWindowLayout, ControlsSitWhereThePanelPutsThemAtTheSizeOfTheirArtwork)
{
    // The name is streamed on failure, so a mismatched rectangle says which control moved.
    struct Place { const char* name; juce::Component* control; juce::Rectangle<int> bounds; };

    // Bounds are x, y, width, height in the parent's coordinates. Artwork and selector share one
    // rectangle, and so do the filter back and front plates, with the filter box 1 point in from
    // their left and top edges.
    std::vector<Place> places {
        { "previous", &panel().topBarButton (1), { 355, 9, 21, 12 } },
        { "next", &panel().topBarButton (2), { 355, 23, 21, 12 } },
        { "preset browser", &panel().presetBrowser(), { 376, 9, 202, 25 } },
        { "save", &panel().topBarButton (3), { 579, 9, 31, 25 } },
        { "delete", &panel().topBarButton (4), { 611, 9, 31, 25 } },
        { "randomizer", &panel().topBarButton (5), { 643, 9, 31, 25 } },
        { "bell", &panel().topBarButton (6), { 922, 12, 20, 20 } },
        { "badge", &panel().badge(), { 934, 9, 11, 16 } },
        { "options", &panel().topBarButton (7), { 952, 12, 20, 20 } },
        { "bypass", &panel().topBarButton (8), { 982, 12, 20, 20 } },
        { "product name", &panel().topBarButton (0), { 0, 0, 230, 46 } },
        { "left top box", &panel().leftTopBox(), { 353, 8, 322, 29 } },
        { "right top box", &panel().rightTopBox(), { 917, 8, 92, 29 } },
        { "bank box", &panel().bankBox(), { 409, 99, 210, 25 } },
        { "bank info", &panel().infoButton(), { 623, 102, 20, 20 } },
        { "rescan", &panel().rescanButton(), { 645, 102, 20, 20 } },
        { "loading bar", &panel().loadingBar(), { 415, 126, 200, 8 } },
        { "artwork", &panel().artwork(), { 338, 130, 358, 358 } },
        { "selector", &panel().selectorKnob(), { 338, 130, 358, 358 } },
        { "Level", &panel().parameterKnob (Slot::levelSlot), { 12, 120, 100, 92 } },
        { "Pitch", &panel().parameterKnob (Slot::pitchSlot), { 122, 120, 100, 92 } },
        { "Out Gain", &panel().parameterKnob (Slot::outGainSlot), { 232, 120, 100, 92 } },
        { "Trigger", &panel().triggerButton(), { 27, 255, 40, 42 } },
        { "Sync", &panel().syncButton(), { 102, 270, 39, 22 } },
        { "link", &panel().triggerSyncLink(), { 75, 303, 27, 5 } },
        { "Attack", &panel().parameterKnob (Slot::attackSlot), { 169, 243, 67, 68 } },
        { "Release", &panel().parameterKnob (Slot::releaseSlot), { 250, 243, 67, 68 } },
        { "Trip Speed", &panel().parameterKnob (Slot::tripSpeedSlot), { 12, 385, 100, 92 } },
        { "Trip Phase", &panel().parameterKnob (Slot::tripPhaseSlot), { 33, 364, 22, 22 } },
        { "Trip Fuzzy", &panel().parameterKnob (Slot::tripFuzzySlot), { 122, 385, 100, 92 } },
        { "Trip Cutoff", &panel().parameterKnob (Slot::tripCutoffSlot), { 244, 395, 30, 30 } },
        { "Trip Resonance", &panel().parameterKnob (Slot::tripResonanceSlot), { 244, 441, 30, 30 } },
        { "Trip Enable", &panel().tripEnableButton(), { 208, 353, 20, 20 } },
        { "sticker", &panel().sticker(), { 100, 515, 145, 41 } },
        { "Filter Cutoff", &panel().parameterKnob (Slot::cutoffSlot), { 805, 120, 100, 92 } },
        { "Filter Resonance", &panel().parameterKnob (Slot::resonanceSlot), { 915, 120, 100, 92 } },
        { "Filter Enable", &panel().filterEnableButton(), { 891, 88, 20, 20 } },
        { "filter back", &panel().filterBoxBack(), { 703, 145, 82, 47 } },
        { "filter box", &panel().filterBox(), { 704, 146, 80, 44 } },
        { "filter front", &panel().filterBoxFront(), { 703, 145, 82, 47 } },
        { "Crusher Bits", &panel().parameterKnob (Slot::bitsSlot), { 695, 310, 100, 92 } },
        { "Crusher Downsample", &panel().parameterKnob (Slot::downsampleSlot), { 805, 310, 100, 92 } },
        { "Crusher Mix", &panel().parameterKnob (Slot::mixSlot), { 915, 310, 100, 92 } },
        { "Crusher Enable", &panel().crusherEnableButton(), { 891, 278, 20, 20 } },
        { "routing", &panel().routingWindow(), { 763, 513, 154, 37 } },
        { "Soft Clip", &panel().softClipButton(), { 922, 510, 40, 42 } },
    };

    // Layer columns step 50 points to the right. For layer 3, x is 150, so the light sits at 482,
    // the switch at 470, the level knob at 457 and the pitch knob at 491.
    for (int layer = 0; layer < 8; ++layer)
    {
        const auto x = 50 * layer;
        places.push_back ({ "light", &panel().layerLed (layer), { 332 + x, 485, 17, 17 } });
        places.push_back ({ "switch", &panel().layerButton (layer), { 320 + x, 510, 40, 42 } });
        // Layer knobs are looked up by parameterKnob(layer) for level and parameterKnob(8 + layer)
        // for pitch.
        places.push_back ({ "level", &panel().parameterKnob (layer), { 307 + x, 550, 30, 30 } });
        places.push_back ({ "pitch", &panel().parameterKnob (8 + layer), { 341 + x, 550, 30, 30 } });
    }

    for (const auto& place : places)
        EXPECT_EQ (describe (place.control->getBounds()), describe (place.bounds)) << place.name;

    // The section switches sit on their title plates, their lock markers just below the top.
    for (auto* button : { &panel().tripEnableButton(), &panel().filterEnableButton(), &panel().crusherEnableButton() })
        EXPECT_EQ (button->getLockIcon().getPosition(), button->getPosition().translated (0, 9));
}

TEST_F (PluginWindowLayout, CaptionsAndTitlesSitAtTheirControls)
{
    // occurrence chooses which of several labels with the same style and text is meant; for a
    // caption with empty text it instead gives the layer whose number is shown.
    struct Caption { Style style; const char* text; int occurrence; juce::Rectangle<int> bounds; };

    std::vector<Caption> captions {
        { Style::title, "BANK", 0, { 454, 69, 120, 24 } },
        { Style::title, "PERFORMANCE", 0, { 112, 85, 120, 24 } },
        { Style::caption, "LEVEL", 0, { 2, 216, 120, 12 } },
        { Style::caption, "PITCH", 0, { 112, 216, 120, 12 } },
        { Style::caption, "OUT GAIN", 0, { 222, 216, 120, 12 } },
        { Style::caption, "TRIGGER", 0, { 7, 299, 80, 12 } },
        { Style::caption, "ATTACK", 0, { 159, 308, 87, 12 } },
        { Style::caption, "RELEASE", 0, { 240, 308, 87, 12 } },
        { Style::switchCaption, "SYNC", 0, { 92, 300, 59, 12 } },
        { Style::small, "FREE", 0, { 72, 256, 59, 12 } },
        { Style::small, "HOST", 0, { 111, 256, 59, 12 } },
        { Style::title, "TRIP", 0, { 112, 350, 120, 24 } },
        { Style::caption, "SPEED", 0, { 2, 481, 120, 12 } },
        { Style::caption, "FUZZY", 0, { 112, 481, 120, 12 } },
        { Style::small, "TO CUTOFF", 0, { 224, 425, 70, 12 } },
        { Style::small, "TO RESONANCE", 0, { 219, 471, 80, 12 } },
        { Style::small, "PHASE", 0, { 48, 368, 50, 12 } },
        { Style::switchCaption, "MODE", 0, { 292, 455, 59, 12 } },
        { Style::small, "PEN", 0, { 272, 411, 59, 12 } },
        { Style::small, "RND", 0, { 311, 411, 59, 12 } },
        { Style::title, "FILTER", 0, { 795, 85, 120, 24 } },
        { Style::caption, "TYPE", 0, { 705, 197, 80, 12 } },
        { Style::caption, "CUTOFF", 0, { 795, 216, 120, 12 } },
        { Style::caption, "RESONANCE", 0, { 905, 216, 120, 12 } },
        { Style::title, "CRUSHER", 0, { 795, 275, 120, 24 } },
        { Style::caption, "BITS", 0, { 685, 406, 120, 12 } },
        { Style::caption, "DOWNSAMPLE", 0, { 795, 406, 120, 12 } },
        { Style::caption, "MIX", 0, { 905, 406, 120, 12 } },
        { Style::title, "ROUTING", 0, { 760, 468, 202, 24 } },
    };

    for (int layer = 0; layer < 8; ++layer)
    {
        // Empty text stands for the layer-number caption, so layer 0 looks up "1" and layer 7
        // looks up "8".
        captions.push_back ({ Style::caption, "", layer, { 310 + 50 * layer, 554, 60, 12 } });
        captions.push_back ({ Style::small, "VOL", layer, { 297 + 50 * layer, 580, 50, 12 } });
        captions.push_back ({ Style::small, "PITCH", layer, { 331 + 50 * layer, 580, 50, 12 } });
    }

    for (const auto& c : captions)
    {
        // A caption with text is looked up as written, for example "VOL" with occurrence 5; one
        // without text reads occurrence + 1, for example occurrence 4 reads "5".
        const juce::String text = c.text[0] != 0 ? juce::String (c.text) : juce::String (c.occurrence + 1);
        const auto found = panel().labelsReading (c.style, text);
        // Number captions are each looked up by their own text, so the first match is taken; named
        // captions pick the match at their occurrence, so "VOL" for layer 5 is found[5].
        const auto index = c.text[0] != 0 ? (size_t) c.occurrence : 0u;
        // ASSERT rather than EXPECT ends the test before found[index] could read past the end.
        ASSERT_LT (index, found.size()) << text;
        EXPECT_EQ (describe (found[index]->getBounds()), describe (c.bounds)) << text;
    }

    // Summing all four styles and comparing with the list size catches any label the list does not
    // name. The list holds 29 fixed captions plus 3 for each of 8 layers, 53 in all.
    const auto totalLabels = panel().labels (Style::title).size() + panel().labels (Style::caption).size()
                           + panel().labels (Style::switchCaption).size() + panel().labels (Style::small).size();
    EXPECT_EQ (totalLabels, (int) captions.size());

    // Every title lies on its plate, which is one point taller.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (describe (panel().sectionPlate (i).getBounds()),
                   describe (panel().labels (Style::title)[i]->getBounds().withHeight (25)));
}

TEST_F (PluginWindowLayout, CaptionsKeepTheirStyles)
{
    for (auto* label : panel().labels (Style::title))
    {
        // Titles are bold, use one fixed text colour and let clicks pass through to what lies
        // beneath.
        EXPECT_TRUE (label->getFont().isBold()) << label->getText();
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffdadada));
        EXPECT_FALSE (takesClicks (*label));
    }

    for (auto* label : panel().labels (Style::small))
    {
        // Small labels are 11 points high and, unlike titles, take clicks themselves.
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
        EXPECT_TRUE (takesClicks (*label)) << label->getText();
    }

    for (auto* label : panel().labels (Style::caption))
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f);
}

//==============================================================================
struct StripCase
{
    // Streamed by operator<< below, so a failing case prints this name.
    const char* name;
    // Point handed to updateLayerStripVisibility, in panel coordinates.
    juce::Point<int> mouse;
    int shownLayer;   // -1: none
};

// Lets gtest print a StripCase by its name instead of its raw bytes.
std::ostream& operator<< (std::ostream& os, const StripCase& c) { return os << c.name; }

class LayerStripVisibility : public PluginWindowTest, public ::testing::WithParamInterface<StripCase> {};

// In the column under the mouse, the two knobs and the labels 9 + layer and 17 + layer become
// visible and the label 1 + layer hides. Every other layer shows the reverse, and -1 leaves all of
// them in the reverse state.
TEST_P (LayerStripVisibility, TheMouseColumnShowsOnlyItsLayersKnobs)
{
    const auto& c = GetParam();
    window().updateLayerStripVisibility (c.mouse);

    for (int layer = 0; layer < 8; ++layer)
    {
        SCOPED_TRACE (layer + 1);
        const auto shown = layer == c.shownLayer;
        EXPECT_EQ (panel().parameterKnob (layer).isVisible(), shown);
        EXPECT_EQ (panel().parameterKnob (8 + layer).isVisible(), shown);
        EXPECT_EQ (panel().layerLabel (9 + layer)->isVisible(), shown);
        EXPECT_EQ (panel().layerLabel (17 + layer)->isVisible(), shown);
        EXPECT_EQ (panel().layerLabel (1 + layer)->isVisible(), ! shown);
    }
}

// The first column's hit area reaches from x 327 to x 354 inclusive and starts at y 485, so 326,
// 355 and 484 each miss. The last column still counts at y 600, the panel's bottom edge, but not
// at 601.
INSTANTIATE_TEST_SUITE_P (Mouse, LayerStripVisibility, ::testing::Values (
    StripCase { "LeftEdgeOfTheFirstColumn", { 327, 485 }, 0 },
    StripCase { "OnePointLeftOfIt", { 326, 485 }, -1 },
    StripCase { "AboveTheLight", { 340, 484 }, -1 },
    StripCase { "RightEdgeOfTheFirstColumn", { 354, 485 }, 0 },
    StripCase { "BetweenTheColumns", { 355, 485 }, -1 },
    StripCase { "BottomOfTheLastColumn", { 690, 600 }, 7 },
    StripCase { "BelowThePanel", { 690, 601 }, -1 },
    StripCase { "FarAway", { 10, 10 }, -1 }),
    murlo::test::NameFromDescription());

// The knob's column is opened first, through the centre of its light, so that the knob is visible
// when its edit box is shown.
TEST_F (PluginWindowLayout, LeavingAColumnClosesItsKnobsPopups)
{
    auto& level = panel().parameterKnob (2);
    window().updateLayerStripVisibility (panel().layerLed (2).getBounds().getCentre());
    level.showEditValueBox();
    ASSERT_NE (level.getEditValueBox(), nullptr);

    window().updateLayerStripVisibility ({ 10, 10 });
    // Moving the mouse away must close the open edit box as well as hiding the knob.
    EXPECT_EQ (level.getEditValueBox(), nullptr);
    EXPECT_FALSE (level.isVisible());
}

//==============================================================================
TEST_F (PluginWindowLayout, TripSyncStepsTheSpeedInNoteValuesAndShowsThePhase)
{
    // With Trip synced to the host, the speed knob moves in steps of 1/22, and the phase knob and
    // label 25 appear.
    hostSets (Index::tripSync, 1.0f);
    window().refresh();
    EXPECT_DOUBLE_EQ (panel().parameterKnob (Slot::tripSpeedSlot).getInterval(), 1.0 / 22.0);
    EXPECT_TRUE (panel().parameterKnob (Slot::tripPhaseSlot).isVisible());
    EXPECT_TRUE (panel().layerLabel (25)->isVisible());

    hostSets (Index::tripSync, 0.0f);
    window().refresh();
    // Unsynced, the step drops below one millionth, so the speed is effectively continuous, and
    // the phase controls hide again.
    EXPECT_LT (panel().parameterKnob (Slot::tripSpeedSlot).getInterval(), 1.0e-6);
    EXPECT_FALSE (panel().parameterKnob (Slot::tripPhaseSlot).isVisible());
    EXPECT_FALSE (panel().layerLabel (25)->isVisible());
}

TEST_F (PluginWindowLayout, ARebuildKeepsLocksCaptionsAndRanges)
{
    // Both Trip switches are set before locking, so the rebuild below is checked for keeping
    // ranges and caption colours as well as locks.
    hostSets (Index::tripSync, 1.0f);
    hostSets (Index::tripMode, 1.0f);
    window().refresh();
    // Lock commands arrive as action strings, the same path used for unlocking further down.
    window().actionListenerCallback ("LockParameterAll");
    const auto lockedBefore = processor->lockedParametersText;

    panel().rebuild();

    // The processor's stored lock text must not change just because the panel was rebuilt.
    EXPECT_EQ (processor->lockedParametersText, lockedBefore);
    for (auto* knob : panel().knobs())
        EXPECT_TRUE (knob->isLocked() && knob->isExcluded()) << knob->getParameter()->getName (50);
    EXPECT_TRUE (panel().parameterKnob (Slot::levelSlot).getLockIcon().isVisible());
    EXPECT_TRUE (panel().softClipButton().getLockIcon().isVisible());
    // Bypass stays without a lock icon even after every control has been locked.
    EXPECT_FALSE (panel().topBarButton (8).getLockIcon().isVisible()) << "Bypass shows no lock";
    EXPECT_TRUE (panel().bankBox().isLocked());

    // The 1/22 speed step and the Pen and Rnd caption colours set by the earlier refresh must
    // survive the rebuild, and the titles must still number six.
    EXPECT_DOUBLE_EQ (panel().parameterKnob (Slot::tripSpeedSlot).getInterval(), 1.0 / 22.0);
    EXPECT_EQ (panel().rndLabel()->findColour (juce::Label::textColourId), juce::Colour (0xffffffa1));
    EXPECT_EQ (panel().penLabel()->findColour (juce::Label::textColourId), juce::Colour (0xff191b1c));
    EXPECT_EQ (panel().labels (Style::title).size(), 6);
}

TEST_F (PluginWindowLayout, LocksStoredInTheStateAreShownWhenThePanelOpens)
{
    closeEditor();
    // The locks are written while no editor exists, so only the opening path can show them.
    processor->lockedParameters = juce::StringArray { "Level", "Bypass", "Noise", "Soft Clip" };
    openEditor();
    // A new accessor is bound to the reopened editor's window, so the checks below read the window
    // that was just built.
    MurloPluginWindowTestAccess reopened (*editor->getWindow());

    EXPECT_TRUE (reopened.parameterKnob (Slot::levelSlot).isLocked());
    EXPECT_TRUE (reopened.parameterKnob (Slot::levelSlot).getLockIcon().isVisible());
    EXPECT_FALSE (reopened.parameterKnob (Slot::pitchSlot).isLocked());
    EXPECT_TRUE (reopened.softClipButton().getLockIcon().isVisible());
    EXPECT_FALSE (reopened.topBarButton (8).getLockIcon().isVisible());
    // After opening with Noise among the stored locks, the bank box is expected to be both locked
    // and excluded from the randomizer, with its indicator shown.
    EXPECT_TRUE (reopened.bankBox().isLocked() && reopened.bankBox().isExcludedFromRandomizer());
    EXPECT_TRUE (reopened.bankBox().getLockIndicator().isVisible());
}

//==============================================================================
class PluginWindowWithSpecialBank : public PluginWindowTest
{
protected:
    // Three banks are added, and the test below expects Vellor among them to be kept out of the
    // bank box.
    void addBanks() override
    {
        banks.addBank ("Alpha", { "a.wav" });
        banks.addBank ("Vellor", { "v.wav" });
        banks.addBank ("Zulu", { "z.wav" });
    }
};

TEST_F (PluginWindowWithSpecialBank, TheSpecialBankIsNeverAnItemOfTheBankBox)
{
    juce::StringArray items;
    for (int i = 0; i < panel().bankBox().getNumItems(); ++i)
        items.add (panel().bankBox().getItemText (i));

    EXPECT_FALSE (items.contains ("Vellor"));
    // "Bank" is expected as an item even though this override never adds a bank by that name.
    EXPECT_TRUE (items.contains ("Alpha") && items.contains ("Zulu") && items.contains ("Bank"));
}

//==============================================================================
// Pictures of the whole panel for looking at (written when MURLO_SNAPSHOT_DIR is set): as it
// opens, with the mouse over a layer's column and every control locked, and with "Trip" off
// its host sync and the notch filter chosen.
TEST_F (PluginWindowLayout, RendersThePanelInItsStates)
{
    // Each render first waits for the panel's pictures, then captures the window at scale 2 and
    // keeps the image under the given name.
    auto render = [this] (const juce::String& name)
    {
        EXPECT_TRUE (panel().awaitPictures());
        const auto picture = window().createComponentSnapshot (window().getLocalBounds(), true, 2.0f);
        keepSnapshot (picture, name);
        return picture;
    };

    const auto opened = render ("panel-opened");
    EXPECT_TRUE (hasVisibleContent (opened));

    // Hovering the centre of layer 4's light opens that column before everything is locked, so the
    // second picture shows both changes.
    window().updateLayerStripVisibility (panel().layerLed (3).getBounds().getCentre());
    window().actionListenerCallback ("LockParameterAll");
    const auto locked = render ("panel-layer4-locked");

    window().actionListenerCallback ("unLockParameterAll");
    hostSets (Index::tripSync, 0.0f);
    // The filter type is set as a normalized value, 6/7 of its range.
    hostSets (Index::filterType, 6.0f / 7.0f);
    hostSets (Index::bypass, 0.0f);
    window().refresh();
    const auto changed = render ("panel-free-trip-notch-bypassed");

    // Each state shows something of its own.
    const auto levelKnob = panel().parameterKnob (3).getBounds().getCentre() * 2;
    // Pictures are at scale 2, so panel coordinates are doubled; layer 4's level knob is hidden in
    // the first picture and shown, locked, in the second.
    EXPECT_NE (opened.getPixelAt (levelKnob.x, levelKnob.y), locked.getPixelAt (levelKnob.x, levelKnob.y)) << "layer 4's level knob";
    // The point (515, 300) lies inside the artwork's bounds of 338 to 696 across and 130 to 488
    // down, and it must look different once Trip sync, the filter type and Bypass have been
    // changed.
    EXPECT_NE (opened.getPixelAt (2 * 515, 2 * 300), changed.getPixelAt (2 * 515, 2 * 300)) << "the grey artwork";
}
