/*
 * Each test starts from PluginWindowTest's opened editor on a prepared processor, with every
 * picture already decoded. Most tests write parameters as a host would, set the processor's engine
 * fields directly, run one window().refresh() and read the controls back. Others press, drag or
 * click controls through MouseDriver or their menu callbacks, and watch HostView for the begin,
 * value and end events the host receives. Lock changes arrive as messages, so those tests deliver
 * pending messages before checking. The last groups record repaint requests, and feed the loading
 * bar's progress function table-driven cases.
 */
#include "editor/EditorTestSupport.h"
#include "editor/LoadingBarCreep.h"
#include "editor/PluginWindowAccess.h"
#include "editor/RepaintRecorder.h"
#include "processor/OrrinParameterChoice.h"
#include "support/CaseNames.h"
#include "toolkit/ControlTestSupport.h"

#include <thread>

// The main panel at work, driven as a user and a host drive it: the refresh that pulls
// parameters and engine state into the controls, the gestures the controls' use reaches the
// host with, the parameter locks, the randomizer, the layer solo and the bank box.

using namespace murlo::test;
using ParameterIndex::Index;
using Slot = murlo::panel::KnobSlot;

namespace
{
// Adds helpers for reading parameters, switching layers, pressing buttons and watching the host.
class PluginWindowBehaviour : public PluginWindowTest
{
protected:
    // The parameter's normalised value, 0 to 1, as the host sees it.
    float value (int index) { return parameter (index).getValue(); }
    bool on (int index)     { return processor->parameterIsOn (index); }

    // Layer numbers 1 to 8 are used directly as parameter indices for the layer switches.
    // setLayers ({ 2, 3 }) turns indices 2 and 3 on and the other six off, then refreshes so the
    // buttons match.
    void setLayers (std::initializer_list<int> onLayers)
    {
        for (int layer = 1; layer <= 8; ++layer)
            hostSets (layer, std::find (onLayers.begin(), onLayers.end(), layer) != onLayers.end() ? 1.0f : 0.0f);
        window().refresh();
    }

    // Uses the same 1-based numbering as setLayers, so the two can be compared directly.
    std::vector<int> layersOn()
    {
        std::vector<int> layers;
        for (int layer = 1; layer <= 8; ++layer)
            if (on (layer))
                layers.push_back (layer);
        return layers;
    }

    /** A press on a button as the user makes it; the button acts on the press. */
    static void press (orrin::OrrinButton& button, int modifiers = MouseDriver::left)
    {
        // The click lands at (5, 5), inside the button's bounds; modifiers default to a plain left
        // click.
        MouseDriver mouse (button);
        mouse.click ({ 5.0f, 5.0f }, modifiers);
    }

    /** What the host sees of every parameter while the test runs. */
    std::vector<std::unique_ptr<HostView>> watchAll()
    {
        // One view per entry of the parameter table in order, so views[i] watches parameter i.
        std::vector<std::unique_ptr<HostView>> views;
        for (auto* p : processor->parameters)
            views.push_back (std::make_unique<HostView> (*p));
        return views;
    }
};

class PluginWindowWithBanks : public PluginWindowBehaviour
{
protected:
    // PluginWindowTest::SetUp calls this before the rig's own SetUp, so the processor's scan finds
    // these three banks.
    void addBanks() override
    {
        banks.addBank ("Alpha", { "a.wav" });
        banks.addBank ("Vellor", { "v.wav" });
        banks.addBank ("Zulu", { "z.wav" });
    }

    // -1 when the processor's bank list has no bank of that name.
    int bankIndex (const juce::String& name) { return processor->bankNames.indexOf (name); }
};
} // namespace

//==============================================================================
TEST_F (PluginWindowBehaviour, HostChangesReachTheirControlsInOneRefresh)
{
    // Trip is switched off first, so the selector knob shows its parameter rather than the
    // engine's sweep.
    hostSets (Index::tripEnable, 0.0f);
    window().refresh();

    // Every parameter moves away from what its control shows.
    for (auto* knob : panel().knobs())
        hostSets (indexOf (knob->getParameter()), knob->getValue() < 0.5 ? 0.75f : 0.25f);
    // Buttons are flipped the same way. The trigger shows the gate instead of its parameter, and
    // the trip switch must stay off, so both are skipped.
    for (auto* button : panel().buttons())
        if (button != &panel().triggerButton() && button->getParameter() != &parameter (Index::tripEnable))
            hostSets (indexOf (button->getParameter()), button->getToggleState() ? 0.0f : 1.0f);
    // 5/7 is the sixth of eight filter types (index 5); the box's ids run one above the index,
    // hence id 6 below.
    hostSets (Index::filterType, 5.0f / 7.0f);
    // Routing is set to the opposite of the order the diagram shows.
    hostSets (Index::routing, panel().routingWindow().getOrder() == 1 ? 0.0f : 1.0f);

    window().refresh();

    // A knob shows the nearest of its steps ("Trip Speed" in note values while synced).
    for (auto* knob : panel().knobs())
        EXPECT_NEAR (knob->getValue(), knob->getParameter()->getValue(), std::max (1.0e-6, knob->getInterval() / 2))
            << knob->getParameter()->getName (50);
    // The trigger is skipped here too, since it shows the gate state.
    for (auto* button : panel().buttons())
    {
        if (button != &panel().triggerButton())
        {
            EXPECT_EQ (button->getToggleState(), button->getParameter()->getValue() > 0.5f) << button->getParameter()->getName (50);
        }
    }
    EXPECT_EQ (panel().filterBox().getSelectedId(), 6);
    EXPECT_EQ (panel().routingWindow().getOrder(), on (Index::routing) ? 1 : 0);
}

TEST_F (PluginWindowBehaviour, EngineStateReachesTheLightsTheArtworkAndTheTriggerInOneRefresh)
{
    // Switches on layer parameters 2 and 3. Gains, LEDs and layer buttons are 0-based, so index 1
    // is layer 2 and index 3 is layer 4, which stays off.
    setLayers ({ 2, 3 });
    processor->layerGains[1].setCurrentAndTarget (0.6f);
    processor->layerGains[2].setCurrentAndTarget (0.4f);
    processor->layerGains[3].setCurrentAndTarget (0.9f);   // switched off: dark whatever its gain
    // A gate of 0 leaves the trigger dark. At 547, -1 marks a gate not yet decided, and the
    // trigger is lit.
    processor->gateState = 0;
    processor->enabledLayerCount = 2;
    // With the bypass parameter at 0 the artwork is the desaturated frame; at 546, 1 brings back
    // the coloured one.
    hostSets (Index::bypass, 0.0f);

    window().refresh();

    EXPECT_NEAR (panel().layerLed (1).getValue(), 0.6, 0.001);
    EXPECT_NEAR (panel().layerLed (2).getValue(), 0.4, 0.001);
    EXPECT_EQ (panel().layerLed (3).getValue(), 0.0);
    EXPECT_FALSE (panel().triggerButton().getToggleState());

    const auto images = processor->sharedData->images();
    // A new artwork image may still be decoding; awaitPictures pumps messages until it is ready
    // and then shows it.
    ASSERT_TRUE (panel().awaitPictures());
    EXPECT_TRUE (panel().artwork().getImage() == images->layerArtDesaturated[2]->frame (0)) << "bypassed: grey";

    hostSets (Index::bypass, 1.0f);
    processor->gateState = -1;
    window().refresh();
    ASSERT_TRUE (panel().awaitPictures());
    EXPECT_TRUE (panel().artwork().getImage() == images->layerArt[2]->frame (0));
    EXPECT_TRUE (panel().triggerButton().getToggleState()) << "lit before the gate was first decided";
}

TEST_F (PluginWindowBehaviour, TheSelectorFollowsTripWhileTripIsOnAndTheHandOtherwise)
{
    hostSets (Index::tripEnable, 1.0f);
    // The engine's sweep position, which the knob mirrors while trip is on; the knob then refuses
    // mouse clicks.
    processor->selectorDisplay = 0.3f;
    window().refresh();

    EXPECT_NEAR (panel().selectorKnob().getValue(), 0.3, 1.0e-6);
    bool takesClicks = true, childrenTakeClicks = true;
    panel().selectorKnob().getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    // With trip off the knob shows the selector parameter again and takes clicks.
    hostSets (Index::tripEnable, 0.0f);
    window().refresh();
    EXPECT_NEAR (panel().selectorKnob().getValue(), value (Index::selector), 1.0e-6);
    panel().selectorKnob().getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_TRUE (takesClicks);
}

TEST_F (PluginWindowBehaviour, AKnobInTheHandIsNotOverriddenAndFollowsTheHostAgainAfterwards)
{
    auto& level = panel().parameterKnob (Slot::levelSlot);
    const auto held = level.getValue();
    MouseDriver mouse (level);

    // A press without release holds the knob. A refresh during the hold keeps the user's value
    // instead of the host's 0.9.
    mouse.press (level.getLocalBounds().getCentre().toFloat());
    hostSets (Index::level, 0.9f);
    window().refresh();
    EXPECT_EQ (level.getValue(), held);

    // After the release the next refresh picks up the host's value.
    mouse.release (level.getLocalBounds().getCentre().toFloat());
    window().refresh();
    EXPECT_NEAR (level.getValue(), 0.9, 1.0e-6);
}

TEST_F (PluginWindowBehaviour, AKnobDragReachesTheHostAsOneGesture)
{
    auto& cutoff = panel().parameterKnob (Slot::cutoffSlot);
    hostSets (Index::filterCutoff, 0.5f);
    window().refresh();
    HostView host (parameter (Index::filterCutoff));

    // A 40-pixel upward drag from 0.5 must raise the cutoff. The drag must reach the host inside
    // one begin/end pair, and the knob must agree with the parameter.
    MouseDriver (cutoff).dragBy (cutoff.getLocalBounds().getCentre().toFloat(), 0.0f, -40.0f);

    EXPECT_TRUE (host.everyChangeInsideOneGesture());
    EXPECT_EQ (host.count (HostView::Event::begin), 1);
    EXPECT_GT (host.count (HostView::Event::value), 0);
    EXPECT_GT (value (Index::filterCutoff), 0.5f);
    EXPECT_NEAR (value (Index::filterCutoff), cutoff.getValue(), 1.0e-6);
}

TEST_F (PluginWindowBehaviour, ClicksAndChoicesReachTheHostAsGestures)
{
    struct Use { const char* name; int index; std::function<void()> act; float expected; };

    // Each expected value is computed when the table is built, before any action runs. The soft
    // clip and routing entries therefore expect the opposite of their starting state. Box id 4 is
    // type index 3, hence 3/7.
    const std::vector<Use> uses {
        { "filter type from its box", Index::filterType,
          [this] { panel().filterBox().setSelectedId (4, juce::sendNotificationSync); }, 3.0f / 7.0f },
        { "soft clip switch", Index::softClip, [this] { press (panel().softClipButton()); }, on (Index::softClip) ? 0.0f : 1.0f },
        { "routing diagram", Index::routing,
          [this] { panel().routingWindow().mouseDown (mouseDownAt (panel().routingWindow(), { 5.0f, 5.0f })); },
          panel().routingWindow().getOrder() == 1 ? 0.0f : 1.0f },
        { "HOST caption", Index::sync, [this] { click (*panel().layerLabel (0), { 2.0f, 2.0f }); }, 1.0f },
        { "FREE caption", Index::sync, [this] { click (*panel().freeLabel(), { 2.0f, 2.0f }); }, 0.0f },
        { "RND caption", Index::tripMode, [this] { click (*panel().rndLabel(), { 2.0f, 2.0f }); }, 1.0f },
        { "PEN caption", Index::tripMode, [this] { click (*panel().penLabel(), { 2.0f, 2.0f }); }, 0.0f },
    };

    // Each use gets a fresh HostView, so exactly one gesture belongs to that use alone.
    for (const auto& use : uses)
    {
        SCOPED_TRACE (use.name);
        HostView host (parameter (use.index));
        use.act();
        EXPECT_TRUE (host.everyChangeInsideOneGesture());
        EXPECT_EQ (host.count (HostView::Event::begin), 1);
        EXPECT_NEAR (value (use.index), use.expected, 1.0e-6);
    }
}

TEST_F (PluginWindowBehaviour, CaptionColoursShowTheChosenSyncAndTripMode)
{
    // The chosen caption takes the first colour and its counterpart the second. The HOST caption
    // is layer label 0.
    const juce::Colour chosen (0xffffffa1), other (0xff191b1c);
    auto colourOf = [] (OrrinLabel* label) { return label->findColour (juce::Label::textColourId); };

    hostSets (Index::sync, 1.0f);
    hostSets (Index::tripMode, 0.0f);
    window().refresh();
    EXPECT_EQ (colourOf (panel().layerLabel (0)), chosen);
    EXPECT_EQ (colourOf (panel().freeLabel()), other);
    EXPECT_EQ (colourOf (panel().penLabel()), chosen);
    EXPECT_EQ (colourOf (panel().rndLabel()), other);

    hostSets (Index::sync, 0.0f);
    hostSets (Index::tripMode, 1.0f);
    window().refresh();
    EXPECT_EQ (colourOf (panel().layerLabel (0)), other);
    EXPECT_EQ (colourOf (panel().freeLabel()), chosen);
    EXPECT_EQ (colourOf (panel().penLabel()), other);
    EXPECT_EQ (colourOf (panel().rndLabel()), chosen);
}

TEST_F (PluginWindowBehaviour, PressingTriggerWhileSyncedToTheHostGoesBackToFree)
{
    hostSets (Index::sync, 1.0f);
    window().refresh();
    HostView sync (parameter (Index::sync));

    // The trigger press switches sync off inside one gesture, and the trigger parameter ends up
    // matching the button.
    press (panel().triggerButton());

    EXPECT_FALSE (on (Index::sync));
    EXPECT_TRUE (sync.everyChangeInsideOneGesture());
    EXPECT_EQ (on (Index::trigger), panel().triggerButton().getToggleState());
}

//==============================================================================
TEST_F (PluginWindowBehaviour, ShiftClickSolosALayerAndTheNextShiftClickRestores)
{
    setLayers ({ 1, 2, 3, 4 });
    const auto softClip = on (Index::softClip);

    // Shift on layer button 2, which is layer 3, leaves only layer 3 on and marks solo active.
    press (panel().layerButton (2), MouseDriver::left | MouseDriver::shift);
    EXPECT_EQ (layersOn(), (std::vector<int> { 3 }));
    EXPECT_TRUE (panel().soloActive());

    // While solo is active, a shift-click on any switch, here soft clip, only restores the layers.
    // Soft clip keeps its value.
    press (panel().softClipButton(), MouseDriver::left | MouseDriver::shift);
    EXPECT_EQ (layersOn(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (on (Index::softClip), softClip) << "the restoring click writes nothing of its own";
    EXPECT_FALSE (panel().soloActive());
}

TEST_F (PluginWindowBehaviour, ASoloedLayerThatWasOffIsOnAfterTheRestore)
{
    setLayers ({ 1, 2, 4 });

    // Layer 3 was off before the solo; after the restore it is on together with 1, 2 and 4.
    press (panel().layerButton (2), MouseDriver::left | MouseDriver::shift);
    EXPECT_EQ (layersOn(), (std::vector<int> { 3 }));

    press (panel().layerButton (6), MouseDriver::left | MouseDriver::shift);
    EXPECT_EQ (layersOn(), (std::vector<int> { 1, 2, 3, 4 }));
}

TEST_F (PluginWindowBehaviour, ShiftClickOnAnotherSwitchWithoutSoloIsAPlainClick)
{
    setLayers ({ 1, 2 });
    const auto softClip = on (Index::softClip);

    // With no solo active, shift does nothing extra and the switch toggles as on a plain click.
    press (panel().softClipButton(), MouseDriver::left | MouseDriver::shift);

    EXPECT_NE (on (Index::softClip), softClip);
    EXPECT_FALSE (panel().soloActive());
    EXPECT_EQ (layersOn(), (std::vector<int> { 1, 2 }));
}

TEST_F (PluginWindowBehaviour, SoloSurvivesClosingTheEditorAndRestoresFromTheProcessor)
{
    setLayers ({ 5, 6 });
    press (panel().layerButton (0), MouseDriver::left | MouseDriver::shift);
    EXPECT_EQ (layersOn(), (std::vector<int> { 1 }));

    // A new panel starts without solo, but the saved switches are the processor's.
    closeEditor();
    // Index 0 is layer 1, the soloed one, and indices 4 and 5 are layers 5 and 6, which were on
    // before the solo. The saved set holds both.
    std::array<bool, 8> expected { true, false, false, false, true, true, false, false };
    EXPECT_EQ (processor->soloSavedEnables, expected);
}

//==============================================================================
TEST_F (PluginWindowBehaviour, LockMessagesRebuildTheProcessorsLockList)
{
    auto& level = panel().parameterKnob (Slot::levelSlot);
    // Menu result 1 locks the control. Bypass already sits in the list ahead of the two new names.
    level.contextMenuResult (1);   // "Lock"
    panel().softClipButton().lockMenuCallback (1);
    // Lock requests reach the processor as messages, so they are delivered before the list is
    // read.
    deliverPendingMessages();

    EXPECT_EQ (processor->lockedParameters, (juce::StringArray { "Level", "Bypass", "Soft Clip" }));
    EXPECT_EQ (processor->lockedParametersText, "Level|Bypass|Soft Clip");

    // Lock All fills the list with every lockable name, and the joined text follows the list.
    level.contextMenuResult (3);   // "Lock All"
    deliverPendingMessages();
    EXPECT_EQ (processor->lockedParameters.size(), 32 + 17 + 2);
    EXPECT_TRUE (processor->lockedParameters.contains ("Noise") && processor->lockedParameters.contains ("Filter Type"));
    EXPECT_EQ (processor->lockedParametersText, processor->lockedParameters.joinIntoString ("|"));
    EXPECT_TRUE (panel().parameterKnob (Slot::mixSlot).getLockIcon().isVisible());
    EXPECT_TRUE (panel().filterBox().getLockIndicator().isVisible());

    // Unlock All sent from the bank box clears every lock except Bypass and hides the icons on all
    // control kinds.
    panel().bankBox().lockMenuResult (8);   // "Unlock All"
    deliverPendingMessages();
    EXPECT_EQ (processor->lockedParameters, juce::StringArray ("Bypass")) << "Bypass stays locked";
    EXPECT_FALSE (panel().parameterKnob (Slot::mixSlot).getLockIcon().isVisible());
    EXPECT_FALSE (panel().softClipButton().getLockIcon().isVisible());
    EXPECT_FALSE (panel().filterBox().getLockIndicator().isVisible());
}

TEST_F (PluginWindowBehaviour, OtherActionMessagesChangeNothing)
{
    // The list is set directly so that any change to it would show.
    processor->lockedParameters = juce::StringArray ("Level");
    window().actionListenerCallback ("OrrinKnobName");
    window().actionListenerCallback ("lockparameterall");
    EXPECT_EQ (processor->lockedParameters, juce::StringArray ("Level"));
}

//==============================================================================
TEST_F (PluginWindowBehaviour, TheRandomizerKeepsLockedValuesAndAlwaysLeavesSoftClipOn)
{
    // Soft clip starts off, so the check below shows the randomizer switching it on.
    hostSets (Index::softClip, 0.0f);
    window().refresh();

    // Locks level, trip fuzzy, the knob in slot 3, layer button 5 and the filter box, plus soft
    // clip. Index::layerLevel + 3 and Index::layerEnable + 5 below are those same two controls.
    panel().parameterKnob (Slot::levelSlot).contextMenuResult (1);
    panel().parameterKnob (Slot::tripFuzzySlot).contextMenuResult (1);
    panel().parameterKnob (3).contextMenuResult (1);   // layer 4's level
    panel().layerButton (5).lockMenuCallback (1);
    panel().softClipButton().lockMenuCallback (1);
    panel().filterBox().lockMenuResult (5);
    deliverPendingMessages();

    // Besides the locked ones, trigger, sync, bypass and noise must never move, locked or not.
    // Soft clip is locked, yet it must still end up on.
    const std::vector<int> kept { Index::level, Index::tripFuzzy, Index::layerLevel + 3, Index::layerEnable + 5,
                                  Index::filterType, Index::trigger, Index::sync, Index::bypass, Index::noise };
    std::map<int, float> before;
    for (auto index : kept)
        before[index] = value (index);

    // Thirty draws make it unlikely that a randomizer which touches a kept value goes unnoticed.
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE (round);
        panel().clickTopBar (murlo::panel::randomButton);

        for (auto index : kept)
            EXPECT_EQ (value (index), before[index]) << parameter (index).getName (50);

        EXPECT_TRUE (on (Index::softClip));
    }
}

TEST_F (PluginWindowBehaviour, TheRandomizerDrawsPlayableValues)
{
    auto views = watchAll();
    std::set<int> filterTypes;
    std::set<float> levels;

    for (int round = 0; round < 200; ++round)
    {
        window().randomize();

        // The 1.0e-5 margins absorb float rounding. The level must stay within 0.4 to 0.598, the
        // output gain within 0.4 to 0.499, the resonance at most 0.3465, and every layer level at
        // least 0.4.
        EXPECT_GE (value (Index::level), 0.4f - 1.0e-5f);
        EXPECT_LE (value (Index::level), 0.598f + 1.0e-5f);
        EXPECT_GE (value (Index::outGain), 0.4f - 1.0e-5f);
        EXPECT_LE (value (Index::outGain), 0.499f + 1.0e-5f);
        EXPECT_LE (value (Index::filterResonance), 0.35f * 0.99f + 1.0e-5f);
        for (int layer = 0; layer < 8; ++layer)
            EXPECT_GE (value (Index::layerLevel + layer), 0.4f - 1.0e-5f);
        EXPECT_TRUE (on (Index::softClip));

        // parameterValue gives the filter type in its own units, so rounding yields the type index
        // 0 to 7.
        filterTypes.insert (juce::roundToInt (processor->parameterValue (Index::filterType)));
        levels.insert (value (Index::level));
    }

    // Never the plain low-pass nor the steepest notch, but every type between.
    EXPECT_EQ (filterTypes, (std::set<int> { 1, 2, 3, 4, 5, 6 }));
    // Two hundred draws should give well over ten distinct levels and every allowed filter type.
    EXPECT_GT (levels.size(), 10u);

    // Switches and boxes reach the host as clicks do; knobs as plain changes.
    EXPECT_TRUE (views[Index::filterType]->everyChangeInsideOneGesture());
    EXPECT_TRUE (views[Index::layerEnable]->everyChangeInsideOneGesture());
    EXPECT_EQ (views[Index::level]->count (HostView::Event::begin), 0);
    for (auto index : { Index::trigger, Index::sync, Index::bypass, Index::noise })
        EXPECT_TRUE (views[(size_t) index]->events.empty()) << parameter (index).getName (50);
}

TEST_F (PluginWindowBehaviour, TheRandomizerCancelsASnapshotRecallStillWaiting)
{
    hostSets (Index::level, 0.9f);
    // Snapshot 2 holds a level of 0.9, far above anything the randomizer draws.
    processor->storeSnapshot (2);

    // Host automation asks for the snapshot off the message thread; the user clicks first.
    std::thread audio ([this] { parameter (Index::snapshot).setValue (2.0f / 9.0f); });
    audio.join();
    ASSERT_TRUE (processor->deferredSnapshotRecall.isPending());

    panel().clickTopBar (murlo::panel::randomButton);
    const auto randomLevel = value (Index::level);
    // Delivering after the click changes nothing: the randomizer already dropped the pending
    // recall, so the random level stays and snapshot 2 is not current.
    processor->deferredSnapshotRecall.deliverPending();

    EXPECT_FALSE (processor->deferredSnapshotRecall.isPending());
    EXPECT_EQ (value (Index::level), randomLevel);
    EXPECT_LT (randomLevel, 0.9f);
    EXPECT_NE (processor->currentSnapshot, 2);
}

TEST_F (PluginWindowBehaviour, AShiftClickOnTheRandomizerStartsNoSolo)
{
    setLayers ({ 1, 2, 3 });
    // The global modifier state is set so the top-bar action sees shift held. It is cleared before
    // the check so later tests start without shift.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    for (int round = 0; round < 10; ++round)
        panel().clickTopBar (murlo::panel::randomButton);

    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (panel().soloActive());
}

//==============================================================================
TEST_F (PluginWindowBehaviour, ARecalledSnapshotShowsItsSlotInThePresetBox)
{
    // Slots count from 0 but are shown from 1. The refresh consumes the recall and sets the slot
    // back to -1.
    processor->currentSnapshot = 9;
    window().refresh();

    EXPECT_EQ (panel().presetBrowser().getText(), "Snapshot 10");
    EXPECT_EQ (processor->currentSnapshot, -1);
}

TEST_F (PluginWindowBehaviour, NoSpecialBankMeansNoSpecialCaption)
{
    processor->currentBank = -1;
    window().refresh();
    EXPECT_NE (panel().bankBox().getText(), "Vellor!");
}

// This fixture adds no banks, so the special bank is absent and three sticker clicks load nothing.
TEST_F (PluginWindowBehaviour, ThreeStickerClicksWithoutTheSpecialBankChangeNothing)
{
    const auto noise = value (Index::noise);
    processor->parametersChanged = false;
    const auto at = panel().sticker().getBounds().getCentre().toFloat();

    for (int i = 0; i < 3; ++i)
        window().mouseDown (mouseDownAt (window(), at));

    EXPECT_EQ (value (Index::noise), noise);
    EXPECT_FALSE (processor->parametersChanged.load());
}

TEST_F (PluginWindowBehaviour, WhenNothingLoadsTheLoadingBarIsFullAndHidden)
{
    processor->loadingCreep = 0.3;
    window().refresh();
    EXPECT_EQ (panel().loadingBar().progress, 1.0);
    EXPECT_EQ (processor->loadingCreep, 0.0);
}

//==============================================================================
TEST_F (PluginWindowWithBanks, ThirdStickerClickLoadsTheSpecialBankWithoutTellingTheHost)
{
    auto views = watchAll();
    processor->parametersChanged = false;
    const auto at = panel().sticker().getBounds().getCentre().toFloat();

    window().mouseDown (mouseDownAt (window(), at));
    // A click elsewhere does not reset the sticker count: the next sticker click is the third
    // counted one.
    window().mouseDown (mouseDownAt (window(), { 5.0f, 5.0f }));   // elsewhere: not counted
    window().mouseDown (mouseDownAt (window(), at));
    EXPECT_FALSE (processor->parametersChanged.load());

    window().mouseDown (mouseDownAt (window(), at));
    // The bank arrives as the noise choice's index. parametersChanged is set, yet no host view saw
    // any event.
    EXPECT_EQ (processor->choiceParameter (Index::noise).getIndex(), bankIndex ("Vellor"));
    EXPECT_TRUE (processor->parametersChanged.load());
    for (auto& view : views)
        EXPECT_TRUE (view->events.empty());
}

TEST_F (PluginWindowWithBanks, TheBankBoxNamesTheSpecialBankWhileItPlays)
{
    // The special bank carries a "!" in the box while it plays. A plain bank shows just its name.
    processor->currentBank = bankIndex ("Vellor");
    window().refresh();
    EXPECT_EQ (panel().bankBox().getText(), "Vellor!");

    processor->currentBank = bankIndex ("Zulu");
    // The noise choice is set to Zulu's index, converted to its normalised value.
    hostSets (Index::noise, processor->choiceParameter (Index::noise).convertTo0to1 ((float) bankIndex ("Zulu")));
    window().refresh();
    EXPECT_EQ (panel().bankBox().getText(), "Zulu");
}

struct HostCase
{
    const char* name;
    juce::PluginHostType::HostType type;
    bool gesture;
};

// Prints a case by its name, so failure output names the host.
std::ostream& operator<< (std::ostream& os, const HostCase& c) { return os << c.name; }

class BankBoxInHost : public PluginWindowWithBanks, public ::testing::WithParamInterface<HostCase> {};

TEST_P (BankBoxInHost, ChoosingABankSetsNoiseTheWayTheHostCopesWith)
{
    // Only the host type changes per case; the box must set noise to Zulu either way.
    processor->hostType.type = GetParam().type;
    HostView host (parameter (Index::noise));
    const auto zulu = bankIndex ("Zulu");
    auto& box = panel().bankBox();

    // Synchronous notification runs the box's change handler before the checks.
    box.setSelectedId (processor->banks[zulu].id, juce::sendNotificationSync);

    EXPECT_EQ (processor->choiceParameter (Index::noise).getIndex(), zulu);

    if (GetParam().gesture)
    {
        EXPECT_TRUE (host.everyChangeInsideOneGesture());
        EXPECT_EQ (host.count (HostView::Event::begin), 1);
    }
    else
    {
        EXPECT_TRUE (host.events.empty()) << "Live is not told";
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, BankBoxInHost, ::testing::Values (
    HostCase { "UnknownHost", juce::PluginHostType::UnknownHost, true },
    HostCase { "Bitwig", juce::PluginHostType::BitwigStudio, true },
    HostCase { "Reaper", juce::PluginHostType::Reaper, true },
    HostCase { "Live10", juce::PluginHostType::AbletonLive10, false },
    HostCase { "LiveGeneric", juce::PluginHostType::AbletonLiveGeneric, false }),
    NameFromDescription());

//==============================================================================
class PluginWindowThreads : public PluginWindowWithBanks {};

TEST_F (PluginWindowThreads, ABankFoundByARescanJoinsTheBankBoxWhenTheScanEnds)
{
    // The bank is added to the folder after the processor's first scan, so only a rescan can find
    // it.
    banks.addBank ("Newcomer", { "n.wav" });

    // The click marks a rescan pending and runs it on the processor's thread, awaited for up to 20
    // seconds.
    panel().rescanButton().onClick();
    EXPECT_TRUE (panel().rescanPending());
    ASSERT_TRUE (processor->rescanThread.waitForThreadToExit (20000));

    // The refresh after the scan ends clears the pending flag and refills the box. The special
    // bank stays out of its items.
    window().refresh();

    EXPECT_FALSE (panel().rescanPending());
    juce::StringArray items;
    for (int i = 0; i < panel().bankBox().getNumItems(); ++i)
        items.add (panel().bankBox().getItemText (i));
    EXPECT_TRUE (items.contains ("Newcomer"));
    EXPECT_FALSE (items.contains ("Vellor"));
}

//==============================================================================
// The refresh runs on the message thread every 55 ms beside everything the host draws: when
// nothing changed it must not ask for a single repaint.
TEST_F (PluginWindowBehaviour, AnIdleRefreshAsksForNoRepaint)
{
    RepaintRecorder screen (*editor);

    // The first refreshes after setup may still repaint, so three run before recording starts.
    for (int i = 0; i < 3; ++i)
        window().refresh();

    screen.clear();
    window().refresh();
    window().refresh();
    // gtest builds the message only on failure, when the list has at least one area, so front()
    // has an element to print.
    EXPECT_TRUE (screen.requests().empty()) << screen.requests().size() << " areas, the first "
                                            << screen.requests().front().toString();

    auto& mix = panel().parameterKnob (Slot::mixSlot);
    // The mix knob is moved well away from what it shows. Only its own area may be repainted, not
    // the selector's centre, shrunk by 60 pixels on each side.
    hostSets (Index::crusherMix, mix.getValue() < 0.5 ? 0.9f : 0.1f);
    window().refresh();
    EXPECT_TRUE (screen.anyRequestTouches (mix.getBounds()));
    EXPECT_FALSE (screen.anyRequestTouches (panel().selectorKnob().getBounds().reduced (60)));
}

TEST_F (PluginWindowWithBanks, WhileTheSpecialBankPlaysTheRefreshStaysQuiet)
{
    // The special caption is written once; later refreshes keep it without asking for a repaint.
    processor->currentBank = bankIndex ("Vellor");
    window().refresh();
    RepaintRecorder screen (*editor);
    window().refresh();
    screen.clear();

    window().refresh();
    EXPECT_TRUE (screen.requests().empty());
    EXPECT_EQ (panel().bankBox().getText(), "Vellor!");
}

TEST_F (PluginWindowBehaviour, WhileTripSweepsOnlyTheSelectorIsRepainted)
{
    // Trip drives the selector from selectorDisplay. While that value stays the same nothing is
    // repainted; a step of 0.1 repaints the selector.
    hostSets (Index::tripEnable, 1.0f);
    window().refresh();
    RepaintRecorder screen (*editor);
    window().refresh();
    screen.clear();

    window().refresh();
    EXPECT_TRUE (screen.requests().empty()) << "a still sweep";

    processor->selectorDisplay = processor->selectorDisplay.load() + 0.1f;
    window().refresh();
    EXPECT_TRUE (screen.anyRequestTouches (panel().selectorKnob().getBounds()));
}

//==============================================================================
struct CreepCase
{
    // The expected progress and creep after one call, given the idle loader count and the creep
    // value before it.
    const char* name;
    int idleLoaders;
    double creepBefore;
    double expectedProgress;
    double expectedCreep;
};

std::ostream& operator<< (std::ostream& os, const CreepCase& c) { return os << c.name; }

class LoadingBarCreep : public ::testing::TestWithParam<CreepCase> {};

TEST_P (LoadingBarCreep, CreepsFromTheShareOfLoadedLayers)
{
    const auto& c = GetParam();
    auto creep = c.creepBefore;
    // loadingProgress writes the new creep back through its reference argument, so both outputs
    // are checked.
    EXPECT_NEAR (murlo::panel::loadingProgress (c.idleLoaders, creep), c.expectedProgress, 1.0e-6);
    EXPECT_NEAR (creep, c.expectedCreep, 1.0e-9);
}

// Out of eight loaders, the progress is the idle share plus the new creep: 4 idle gives 0.5 +
// 0.0126, and 7 idle gives 0.875 + 0.05 with the creep unchanged. All idle, or reaching 1.0 from 6
// idle, gives full progress and resets the creep to 0.
INSTANTIATE_TEST_SUITE_P (Loaders, LoadingBarCreep, ::testing::Values (
    CreepCase { "AllIdleFillsAndResets", 8, 0.2, 1.0, 0.0 },
    CreepCase { "AllBusyFirstTick", 0, 0.0, 0.0046, 0.0046 },
    CreepCase { "HalfBusy", 4, 0.01, 0.5126, 0.0126 },
    CreepCase { "SevenLoadedWaits", 7, 0.05, 0.925, 0.05 },
    CreepCase { "ReachingTheEndStartsAgain", 6, 0.2484, 1.0, 0.0 }),
    NameFromDescription());
