/*
 * Tests a five-choice box control bound to a choice parameter. The fixture places the box in a
 * test window, binds it at 10,10 at 200 x 25, and registers one listener for both of its
 * callbacks. Parameterised cases cover where a click lands, stepping over disabled items with
 * wrap-around, and which mouse button steps or opens the lock menu for each handedness. Tests call
 * timer callbacks directly by id, so deferred steps, update holds and arrow highlights are checked
 * without real time passing. A component listener on the window detects list windows, because a
 * list can close before a test could look for it.
 */
#include "ControlTestSupport.h"
#include "support/CaseNames.h"

#include "toolkit/OrrinBox.h"

#include <gtest/gtest.h>

namespace
{

using namespace murlo::test;

/** A box of five choices, 200 x 25, bound and set up as the window sets up its bank box. */
class OrrinBoxTest : public ::testing::Test
{
protected:
    // Items get ids 1 to 5 in choice order, so index i always has id i + 1. The step cases rely on
    // this when they disable items by id but check the selection by index.
    OrrinBoxTest()
    {
        window.addAndMakeVisible (box);

        for (int i = 0; i < choices.size(); ++i)
            box.addItemWithImage (choices[i], i + 1, {}, false);

        // The 25 px height is what the arrow-area test derives its squares from.
        box.attachToParameter (parameter.get(), 10, 10, 200, 25);
        box.addListeners (&listener, &listener);
        // A size of -1 makes the arrows follow the height: 25 - 8 gives 17 px squares, as the
        // arrow-area test checks.
        box.setArrows (true, true, -1);
    }

    // Open menus are closed and queued messages delivered so that nothing a test opened is still
    // shown or pending when the box and window go away.
    ~OrrinBoxTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPendingMessages();
    }

    void selectFromParameter (int index)
    {
        // Maps an index onto n - 1 equal steps. With five choices, index 3 becomes 3 / 4 = 0.75,
        // which the first test reads back through getSelectedValueNormalised. It passes true to
        // the update; the hold test passes false.
        parameter->setValueNotifyingHost ((float) index / (float) (choices.size() - 1));
        box.updateFromParameter (true);
    }

    /** The step timers run out, as they would after a while. */
    void letTimersRunOut()
    {
        // Fires only the timers that are still running, as their expiry would, so tests need not
        // wait in real time.
        for (auto id : { 11, 10, 2, 1, 0 })
            if (box.isTimerRunning (id))
                box.timerCallback (id);
    }

    const juce::StringArray choices { "A", "B", "C", "D", "E" };
    // makeChoiceParameter reads choices, and members initialise in declaration order, so choices
    // must stay declared above this line.
    std::unique_ptr<orrin::OrrinParameterChoice> parameter = makeChoiceParameter (choices, "Noise");
    WindowLikeListener listener;
    TestWindow window;
    orrin::OrrinBox box;
    // The driver is built from the box, so it is declared after the box and destroyed before it.
    MouseDriver mouse { box };
};

// Index 3 is the fourth item, id 4 with text "D". A parameter-driven update must leave the
// listener's change count at zero.
TEST_F (OrrinBoxTest, FollowsItsParameterWithoutNotifying)
{
    selectFromParameter (3);
    deliverPendingMessages();

    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_EQ (box.getText(), "D");
    EXPECT_EQ (listener.boxChanges, 0);
    EXPECT_FLOAT_EQ (box.getSelectedValueNormalised(), 0.75f);
}

// A box with no parameter keeps its own selection through an update and reports 0 as its
// normalised value.
TEST_F (OrrinBoxTest, AnUnboundBoxReportsZeroAndIgnoresUpdates)
{
    orrin::OrrinBox unbound;
    unbound.addItem ("x", 1);
    unbound.setSelectedId (1);
    unbound.updateFromParameter (true);

    EXPECT_EQ (unbound.getSelectedValueNormalised(), 0.0f);
    EXPECT_EQ (unbound.getSelectedId(), 1);
}

// One click at horizontal position x and height 12 inside the 200 px box, with edge zones on or
// off.
struct ClickCase
{
    const char* name;
    bool edgeZones;
    float x;
    int expectedIndex;   // -1: the list opens and the selection stays
};

// gtest prints a parameter through this operator, so a failing case is logged under the same name
// it has in the suite.
std::ostream& operator<< (std::ostream& os, const ClickCase& c) { return os << c.name; }

/** Notes a list window added to the box's parent. A test's window is not on the screen, so the
    process never has the focus, and the framework closes an open list at its first tick 10 ms
    after it showed: on a busy machine within the same run of queued messages that showed it.
    What shows is therefore noted as it is added, not looked for afterwards. */
struct ListWatch : public juce::ComponentListener
{
    // The child count is taken once, at construction; any later rise above it counts as a shown
    // list.
    explicit ListWatch (juce::Component& parentToWatch)
        : parent (parentToWatch), childrenBefore (parentToWatch.getNumChildComponents())
    {
        parent.addComponentListener (this);
    }

    ~ListWatch() override { parent.removeComponentListener (this); }

    void componentChildrenChanged (juce::Component& changed) override
    {
        // Once shown is set, it stays set even after the list is removed again, because it is
        // or-ed with its old value.
        shown = shown || changed.getNumChildComponents() > childrenBefore;
    }

    /** Handles messages until the list shows, or 5 s: a busy machine may not have posted the
        message that opens it yet when the queue runs dry. */
    bool waitUntilShown()
    {
        // The deadline uses the millisecond counter, 5000 ms after the call.
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        // One message is dispatched per pass. When none is pending, the loop sleeps 1 ms instead
        // of spinning.
        while (! shown && juce::Time::getMillisecondCounter() < deadline)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        // Returns false if no list appeared within 5 s; callers then fail on shown.
        return shown;
    }

    juce::Component& parent;
    const int childrenBefore;
    bool shown = false;
};

// Each click case runs on a fresh fixture, so the selection starts from the same state every time.
class BoxClick : public OrrinBoxTest, public ::testing::WithParamInterface<ClickCase> {};

// Starting at index 2 ("C") means a step back lands on 1 and a step on lands on 3, so the three
// outcomes are easy to tell apart.
TEST_P (BoxClick, EdgesStepAndTheMiddleOpensTheList)
{
    const auto& c = GetParam();
    box.setArrows (true, c.edgeZones, -1);
    selectFromParameter (2);

    // The watch must exist before the click, because the list can be added and closed before the
    // click call returns.
    ListWatch list (window);
    mouse.click ({ c.x, 12.0f });

    // Only the cases that expect a list wait, for up to 5 s. Stepping cases just drain the queue.
    if (c.expectedIndex < 0)
        list.waitUntilShown();
    else
        deliverPendingMessages();

    EXPECT_EQ (list.shown, c.expectedIndex < 0);
    // The list is closed without a choice before reading the selection, so an opened list must
    // leave index 2 and send no change.
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPendingMessages();
    EXPECT_EQ (box.getSelectedItemIndex(), c.expectedIndex < 0 ? 2 : c.expectedIndex);
    EXPECT_EQ (listener.boxChanges, c.expectedIndex < 0 ? 0 : 1);
}

// With edge zones, x = 40 steps back while 41 opens the list, and 160 steps on while 159 opens it.
// Without zones, the box splits into halves: 99 steps back and 100 steps on.
INSTANTIATE_TEST_SUITE_P (Zones, BoxClick, ::testing::Values (
    ClickCase { "EdgeZoneLeftEdge40StepsBack", true, 40.0f, 1 },
    ClickCase { "EdgeZoneRightEdge160StepsOn", true, 160.0f, 3 },
    ClickCase { "EdgeZoneAt41OpensList", true, 41.0f, -1 },
    ClickCase { "EdgeZoneMiddleOpensList", true, 100.0f, -1 },
    ClickCase { "EdgeZoneAt159OpensList", true, 159.0f, -1 },
    ClickCase { "HalvesAt99StepsBack", false, 99.0f, 1 },
    ClickCase { "HalvesAt100StepsOn", false, 100.0f, 3 }),
    NameFromDescription());

struct StepCase
{
    const char* name;
    int startIndex;
    std::vector<int> disabledIds;
    bool forward;
    int expectedIndex;
};

std::ostream& operator<< (std::ostream& os, const StepCase& c) { return os << c.name; }

class BoxStep : public OrrinBoxTest, public ::testing::WithParamInterface<StepCase> {};

// Items are disabled by id, but the result is checked by index.
TEST_P (BoxStep, StepsToTheNextEnabledItemWrappingAround)
{
    const auto& c = GetParam();
    selectFromParameter (c.startIndex);

    for (auto id : c.disabledIds)
        box.setItemEnabled (id, false);

    c.forward ? box.selectNextItem() : box.selectPreviousItem();

    EXPECT_EQ (box.getSelectedItemIndex(), c.expectedIndex);
}

// Trace of NextPassesOverDisabled: it starts at index 1 (id 2). Ids 3 and 4 (indices 2 and 3) are
// disabled, so next lands on index 4. In NextOnLastEnabledWrapsToFirstEnabled, ids 5 and 1 are
// off, so next from index 3 wraps past both to index 1.
INSTANTIATE_TEST_SUITE_P (Steps, BoxStep, ::testing::Values (
    StepCase { "NextFromMiddle", 2, {}, true, 3 },
    StepCase { "NextOnLastWrapsToFirst", 4, {}, true, 0 },
    StepCase { "PreviousOnFirstWrapsToLast", 0, {}, false, 4 },
    StepCase { "NextPassesOverDisabled", 1, { 3, 4 }, true, 4 },
    StepCase { "NextOnLastEnabledWrapsToFirstEnabled", 3, { 5, 1 }, true, 1 },
    StepCase { "PreviousOnFirstEnabledWrapsToLastEnabled", 1, { 1, 5 }, false, 3 }),
    NameFromDescription());

// Id 0 clears the selection. With nothing selected, next picks index 0.
TEST_F (OrrinBoxTest, StepsWithNothingSelectedStartAtEitherEnd)
{
    box.setSelectedId (0, juce::dontSendNotification);
    box.selectNextItem();
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    // The first step started the box's timers. As the quick-click test shows, a step taken while
    // they run is deferred, so they are run out before the previous-step check expects index 4 at
    // once.
    letTimersRunOut();
    box.setSelectedId (0, juce::dontSendNotification);
    box.selectPreviousItem();
    EXPECT_EQ (box.getSelectedItemIndex(), 4);
}

// The first step applies at once (0 to 1). Two more quick steps leave the box at 1 with a deferred
// step pending. Firing that timer moves only one item, to 2 rather than 3, and starts the spacing
// timer. The listener sees two changes: the immediate step and the deferred one.
TEST_F (OrrinBoxTest, QuickClicksCollapseIntoOneDeferredStep)
{
    selectFromParameter (0);

    box.selectNextItem();
    deliverPendingMessages();
    box.selectNextItem();
    box.selectNextItem();
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    EXPECT_TRUE (box.isTimerRunning (orrin::OrrinBox::deferredStepTimer));

    box.timerCallback (orrin::OrrinBox::deferredStepTimer);
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    EXPECT_TRUE (box.isTimerRunning (orrin::OrrinBox::stepSpacingTimer));

    deliverPendingMessages();
    EXPECT_EQ (listener.boxChanges, 2);
}

// After a step, updateFromParameter(false) leaves index 1 in place even though the parameter now
// sits at 1.0 (index 4). Once the timers have run out, the same call follows the parameter to
// index 4.
TEST_F (OrrinBoxTest, AfterAStepTheRefreshLeavesTheBoxAloneUntilItsHoldEnds)
{
    selectFromParameter (0);
    box.selectNextItem();

    parameter->setValueNotifyingHost (1.0f);
    box.updateFromParameter (false);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);

    letTimersRunOut();
    box.updateFromParameter (false);
    EXPECT_EQ (box.getSelectedItemIndex(), 4);
}

// A wheel delta of 0.3 moves from index 2 back to 1 and notifies once, without starting the hold
// timer. At index 0 the same wheel stays at 0 instead of wrapping.
TEST_F (OrrinBoxTest, WheelMovesOneItemWithoutWrapOrHold)
{
    selectFromParameter (2);

    mouse.wheel (0.3f);
    deliverPendingMessages();
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    EXPECT_EQ (listener.boxChanges, 1);
    EXPECT_FALSE (box.isTimerRunning (orrin::OrrinBox::holdUpdatesTimer));

    selectFromParameter (0);
    mouse.wheel (0.3f);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
}

class BoxHands : public OrrinBoxTest, public ::testing::WithParamInterface<HandCase> {};

// The click at x = 190 lies in the right edge zone, so the stepping button moves 2 to 3. The other
// button opens the lock menu and leaves 2. dismissAllActiveMenus returns whether a menu was open.
TEST_P (BoxHands, OneButtonStepsAndTheOtherOpensTheLockMenu)
{
    const auto& c = GetParam();
    box.setLeftHanded (c.leftHanded);
    selectFromParameter (2);

    mouse.click ({ 190.0f, 12.0f }, c.button);

    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opensMenu);
    EXPECT_EQ (box.getSelectedItemIndex(), c.opensMenu ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P (Buttons, BoxHands, ::testing::Values (
    HandCase { "RightHandedLeftSteps", false, MouseDriver::left, false },
    HandCase { "RightHandedRightOpensLockMenu", false, MouseDriver::right, true },
    HandCase { "CtrlClickOpensLockMenu", false, MouseDriver::left | MouseDriver::ctrl, true },
    HandCase { "LeftHandedLeftOpensLockMenu", true, MouseDriver::left, true },
    HandCase { "LeftHandedRightSteps", true, MouseDriver::right, false }),
    NameFromDescription());

// With left handedness, the right button does what a plain left click does for a right-handed
// user: a middle click opens the list.
TEST_F (OrrinBoxTest, LeftHandedRightClickInTheMiddleOpensTheList)
{
    box.setLeftHanded (true);
    ListWatch list (window);
    mouse.click ({ 100.0f, 12.0f }, MouseDriver::right);

    EXPECT_TRUE (list.waitUntilShown());
}

// The lock entries sit in a "[Parameter]" submenu: 5 Lock or 6 Unlock depending on state, then 7
// Lock All and 8 Unlock All. Locking also excludes the box from the randomizer and shows a 13 x 13
// indicator at 2,2.
TEST_F (OrrinBoxTest, TheLockMenuLocksUnlocksAndTellsTheWindow)
{
    box.rebuildLockMenu();
    EXPECT_EQ (asLine (describeMenu (box.getLockMenu())), asLine ({ "[Parameter]", "  5 Lock", "  -", "  7 Lock All", "  8 Unlock All" }));

    box.lockMenuResult (5);
    EXPECT_TRUE (box.isLocked());
    EXPECT_TRUE (box.isExcludedFromRandomizer());
    EXPECT_TRUE (box.getLockIndicator().isVisible());
    EXPECT_EQ (box.getLockIndicator().getBounds(), juce::Rectangle<int> (2, 2, 13, 13));

    box.rebuildLockMenu();
    EXPECT_EQ (asLine (describeMenu (box.getLockMenu())), asLine ({ "[Parameter]", "  6 Unlock", "  -", "  7 Lock All", "  8 Unlock All" }));

    box.lockMenuResult (6);
    EXPECT_FALSE (box.isLocked());
    EXPECT_FALSE (box.getLockIndicator().isVisible());

    // Lock All and Unlock All only tell the window; this box stays unlocked after them. Result 0,
    // an empty menu choice, changes nothing and sends nothing.
    box.lockMenuResult (7);
    box.lockMenuResult (8);
    box.lockMenuResult (0);
    EXPECT_FALSE (box.isLocked());

    // The actions reach the listener only after queued messages are delivered. Entries 5 and 6
    // each send LockParameterUpdate; 0 adds nothing.
    deliverPendingMessages();
    EXPECT_EQ (asLine (listener.actions), asLine ({ "LockParameterUpdate", "LockParameterUpdate",
                                                      "LockParameterAll", "unLockParameterAll" }));
}

// Without a parameter, a right click must open no lock menu.
TEST_F (OrrinBoxTest, APopupClickBeforeBindingDoesNothing)
{
    orrin::OrrinBox unbound;
    window.addAndMakeVisible (unbound);
    unbound.setBounds (0, 0, 100, 20);
    MouseDriver unboundMouse (unbound);

    unboundMouse.click ({ 50.0f, 10.0f }, MouseDriver::right);

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

// The arrows are 17 px squares, centred vertically at (25 - 17) / 2 = 4, with the right one at 200
// - 17 = 183. An explicit size of 11 gives y = (25 - 11) / 2 = 7.
TEST_F (OrrinBoxTest, AutomaticArrowsFitTheHeightLessEight)
{
    EXPECT_EQ (box.getLeftArrowArea(), juce::Rectangle<int> (0, 4, 17, 17));
    EXPECT_EQ (box.getRightArrowArea(), juce::Rectangle<int> (183, 4, 17, 17));

    box.setArrows (true, true, 11);
    EXPECT_EQ (box.getLeftArrowArea(), juce::Rectangle<int> (0, 7, 11, 11));
}

// The arrows start hidden at alpha 0 and must not take clicks, so clicks on their squares still
// reach the box.
TEST_F (OrrinBoxTest, ArrowsAreChevronsInTheArrowColourFittedIntoTheirSquares)
{
    auto* left = box.getLeftArrow();
    auto* right = box.getRightArrow();
    ASSERT_NE (left, nullptr);
    ASSERT_NE (right, nullptr);

    // The drawing's bounds enclose its path, so they may stick out of the square by a pixel.
    EXPECT_TRUE (box.getLeftArrowArea().expanded (1).contains (left->getBoundsInParent()));
    EXPECT_TRUE (box.getRightArrowArea().expanded (1).contains (right->getBoundsInParent()));
    EXPECT_GE (left->getBoundsInParent().getHeight(), 16);
    EXPECT_FALSE (left->isVisible());
    EXPECT_EQ (left->getAlpha(), 0.0f);
    EXPECT_FALSE (takesClicks (*left) || takesClicks (*right));
}

// Both entering and leaving start a fade.
TEST_F (OrrinBoxTest, HoverFadesTheArrowsInAndLeavingFadesThemOut)
{
    mouse.enter();
    EXPECT_TRUE (box.areArrowsFading());

    mouse.exit();
    EXPECT_TRUE (box.areArrowsFading());
}

// A forward step raises only the right arrow to 0.9 for 250 ms. Its timer callback puts it back to
// the alpha it had before, here 0.42, and stops the timer.
TEST_F (OrrinBoxTest, AStepLightsItsArrowForAQuarterSecond)
{
    auto* left = box.getLeftArrow();
    auto* right = box.getRightArrow();
    ASSERT_NE (right, nullptr);

    for (auto* arrow : { left, right })
    {
        arrow->setVisible (true);   // as a finished hover fade leaves them
        arrow->setAlpha (0.42f);
    }

    box.selectNextItem();
    EXPECT_NEAR (right->getAlpha(), 0.9f, 0.005f);
    EXPECT_NEAR (left->getAlpha(), 0.42f, 0.005f);
    EXPECT_EQ (box.getTimerInterval (orrin::OrrinBox::arrowHighlightTimer), 250);

    box.timerCallback (orrin::OrrinBox::arrowHighlightTimer);
    EXPECT_NEAR (right->getAlpha(), 0.42f, 0.005f);
    EXPECT_FALSE (box.isTimerRunning (orrin::OrrinBox::arrowHighlightTimer));
}

// Only entry 5 (Lock) is checked for an image here, because the box starts unlocked. The iterator
// searches submenus, where the lock entries sit.
TEST_F (OrrinBoxTest, TheLockMenuShowsPadlockIcons)
{
    box.rebuildLockMenu();
    juce::PopupMenu::MenuItemIterator it (box.getLockMenu(), true);

    while (it.next())
    {
        if (it.getItem().itemID == 5)
        {
            EXPECT_NE (it.getItem().image, nullptr);
        }
    }

    EXPECT_TRUE (box.getLockIndicator().getImage().isValid());
}

} // namespace
