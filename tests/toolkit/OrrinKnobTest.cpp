/*
 * Tests a filmstrip knob bound to a percent parameter whose default is 0.25. The fixture places it
 * at 50,60 with 129 frames of 20 x 20, popup mode 2, a bubble offset and a 70 px edit box. A
 * window-like listener writes the parameter, and HostView records begin, value and end events, so
 * most tests assert that every change lands inside one gesture. Cases cover drag distances, fine
 * and reset gestures, wheel steps on continuous and choice parameters, parsing in the edit-value
 * box, the lock menu, handedness, popup mode 3, an unbound knob, and value bubbles with their
 * timers.
 */
#include "ControlTestSupport.h"

#include "toolkit/OrrinBubbleEditValueKnob.h"
#include "toolkit/OrrinBubbleKnob.h"
#include "toolkit/OrrinKnob.h"
#include "toolkit/OrrinKnobPopupDisplay.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace murlo::test;
using Event = HostView::Event;

/** A knob set up as the editor window sets up its knobs, on a percent parameter (default
    0.25), with a listener that writes the parameter as the window does. */
class OrrinKnobTest : public ::testing::Test
{
protected:
    OrrinKnobTest()
    {
        window.addAndMakeVisible (knob);
        attach (parameter.get());
        listener.parameterOf = [this] (juce::Slider*) { return knob.getParameter(); };
        knob.addListener (&listener);
        knob.addActionListener (&listener);
    }

    ~OrrinKnobTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPendingMessages();
        knob.removeListener (&listener);
        knob.removeActionListener (&listener);
    }

    // The requested mode is in force while attaching. Afterwards every mode but 3 is set to 2.
    void attach (juce::AudioProcessorParameter* p, int popupMode = 2)
    {
        knob.setPopupMode (popupMode);
        // 129 frames of 20 x 20 at 50,60, so centre (10,10) lies in the middle of the knob.
        knob.attachToParameter (p, makeFilmstrip (129, 20, 20), 129, 50, 60);

        if (popupMode != 3)
            knob.setPopupMode (2);

        knob.setPopupParent (&window);
        // With this offset, the tests expect the bubble and edit box top at 60 - 5 + 20 + 5 = 80.
        knob.setBubbleOffset (0.0f, -5.0f);
        knob.setEditBoxWidth (70);
    }

    /** The window's refresh: the knob takes the parameter's value while it is not pressed. */
    void refreshFromParameter()
    {
        // A pressed knob is skipped so a refresh cannot overwrite a drag in progress.
        if (! knob.isPressed())
            knob.setValue (knob.getParameter()->getValue(), juce::dontSendNotification);
    }

    // Host events are cleared afterwards, so a test counts only the gestures made by its own
    // input.
    void setParameter (float normalised)
    {
        knob.getParameter()->setValueNotifyingHost (normalised);
        refreshFromParameter();
        host.events.clear();
    }

    const juce::Point<float> centre { 10.0f, 10.0f };

    std::unique_ptr<orrin::OrrinParameterFloat> parameter = makePercentParameter();
    HostView host { *parameter };
    WindowLikeListener listener;
    TestWindow window;
    orrin::OrrinKnob knob { "Level" };
    MouseDriver mouse { knob };
};

//==============================================================================
struct DragCase
{
    const char* name;
    float dx, dy;
    double expectedValue;
};

/** Cases print their names, so a failure reads the same in its name and its log line. */
std::ostream& operator<< (std::ostream& os, const DragCase& c) { return os << c.name; }

// Trace at 250 px per full range: 50 px up adds 0.2 to 0.25, giving 0.45; 25 px right adds 0.1,
// giving 0.35.
class KnobDrag : public OrrinKnobTest, public ::testing::WithParamInterface<DragCase> {};

// Up and right both turn the knob up; 250 pixels cover the whole range.
TEST_P (KnobDrag, MovesByPixelsOverTheFullRangeDistanceInOneGesture)
{
    const auto& c = GetParam();

    mouse.dragBy (centre, c.dx, c.dy);

    EXPECT_NEAR (knob.getValue(), c.expectedValue, 1.0e-6);
    EXPECT_NEAR (parameter->getValue(), c.expectedValue, 1.0e-6);
    EXPECT_EQ (host.count (Event::begin), 1);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
    EXPECT_FALSE (knob.isPressed());
}

// 30 right plus 20 up add up to 50 px, or 0.45. 100 px down would give -0.15 and clamps to 0. 400
// px up would exceed 1 and clamps there.
INSTANTIATE_TEST_SUITE_P (Pixels, KnobDrag, ::testing::Values (
    DragCase { "Up50", 0.0f, -50.0f, 0.45 },
    DragCase { "Right25", 25.0f, 0.0f, 0.35 },
    DragCase { "RightAndUpAdd", 30.0f, -20.0f, 0.45 },
    DragCase { "DownPastTheStopsAtZero", 0.0f, 100.0f, 0.0 },
    DragCase { "UpPastTheTopStopsAtOne", 0.0f, -400.0f, 1.0 }),
    NameFromDescription());

// A normal 50 px drag moves 0.2; with Ctrl the move must be positive but under 0.2 / 5 = 0.04.
TEST_F (OrrinKnobTest, CtrlDragIsAFineDrag)
{
    mouse.dragBy (centre, 0.0f, -50.0f, MouseDriver::left | MouseDriver::ctrl);
    const double fineMove = knob.getValue() - 0.25;

    EXPECT_GT (fineMove, 0.0);
    EXPECT_LT (fineMove, 0.2 / 5.0);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

// The expected frames match value × 128 rounded down: 0.5 gives 64 and 0.999 gives 127.87, which
// becomes 127, so only 1.0 reaches frame 128.
TEST_F (OrrinKnobTest, TheKnobShowsTheFrameOfItsValueAndOnlyTheMaximumShowsTheLast)
{
    const struct { double value; int frame; } cases[] = { { 0.0, 0 }, { 0.5, 64 }, { 0.999, 127 }, { 1.0, 128 } };

    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (renderedCentre (knob), frameColour (c.frame)) << "value " << c.value;
    }
}

// Ten frames of 45 x 31 at divisor 2, placed at 3,4; value 1.0 shows the last frame, 9.
TEST_F (OrrinKnobTest, ADivisorShowsTheFrameAtAFractionOfItsSize)
{
    knob.setFilmstrip (makeFilmstrip (10, 45, 31), 10, false);
    knob.setImageDivisor (2);
    knob.setKnobBounds (3, 4);

    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (3, 4, 23, 16));   // 22.5 and 15.5 rounded up
    knob.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (renderedCentre (knob), frameColour (9));
}

//==============================================================================
TEST_F (OrrinKnobTest, ADoubleClickResetsToTheDefaultInsideTheGestureOfItsSecondPress)
{
    // The parameter starts at 0.8, so a reset to the 0.25 default shows as a change.
    setParameter (0.8f);
    OnTheDesktop shown (window);

    PeerMouse (knob).doubleClick (centre);

    EXPECT_NEAR (knob.getValue(), 0.25, 1.0e-6);
    EXPECT_NEAR (parameter->getValue(), 0.25, 1.0e-6);

    // Each press starts a drag and with it a gesture; the first cannot know that a second
    // press follows, so its gesture stays empty. The reset is the second one's only change.
    std::vector<Event::Kind> kinds;
    for (const auto& e : host.events)
        kinds.push_back (e.kind);
    EXPECT_EQ (kinds, (std::vector<Event::Kind> { Event::begin, Event::end, Event::begin, Event::value, Event::end }));
}

// Alt-click resets to 0.25. The 60 px Alt drag that follows must not move the knob, and all of it
// forms one gesture.
TEST_F (OrrinKnobTest, AltClickResetsWithoutStartingADrag)
{
    setParameter (0.8f);

    mouse.press (centre, MouseDriver::left | MouseDriver::alt);
    mouse.drag (centre + juce::Point<float> (0.0f, -60.0f), MouseDriver::left | MouseDriver::alt);
    mouse.release (centre + juce::Point<float> (0.0f, -60.0f), MouseDriver::left | MouseDriver::alt);

    EXPECT_NEAR (knob.getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (host.count (Event::begin), 1);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

//==============================================================================
TEST_F (OrrinKnobTest, WheelOnAContinuousKnobUsesTheFrameworkStepInAGesture)
{
    // Each wheel moves 0.15 of the full range per unit of delta. 0.2 gives +0.03, to 0.28. -0.4
    // then gives -0.06, to 0.22, which equals 0.25 - 0.03. Each wheel is its own gesture, so two
    // begins.
    mouse.wheel (0.2f);
    EXPECT_NEAR (knob.getValue(), 0.25 + 0.2 * 0.15, 1.0e-6);

    mouse.wheel (-0.4f);
    EXPECT_NEAR (knob.getValue(), 0.25 - 0.2 * 0.15, 1.0e-6);

    EXPECT_EQ (host.count (Event::begin), 2);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

struct WheelCase
{
    const char* name;
    int startIndex;
    float deltaY;
    bool reversed;
    int expectedIndex;
};

std::ostream& operator<< (std::ostream& os, const WheelCase& c) { return os << c.name; }

// Four choices, so index i lies at i / 3 of the range.
class DiscreteWheel : public OrrinKnobTest, public ::testing::WithParamInterface<WheelCase>
{
protected:
    std::unique_ptr<orrin::OrrinParameterChoice> choice = makeChoiceParameter ({ "A", "B", "C", "D" });
};

TEST_P (DiscreteWheel, StepsOneChoiceAndWrapsAtTheEnds)
{
    const auto& c = GetParam();
    attach (choice.get());
    // After attach, the knob's parameter is the choice, so setParameter writes the choice.
    setParameter ((float) c.startIndex / 3.0f);
    // Built after the start value is set, so it records only the wheel's events.
    HostView choiceHost (*choice);

    mouse.wheel (c.deltaY, 0.0f, c.reversed);

    EXPECT_EQ (choice->getIndex(), c.expectedIndex);
    EXPECT_TRUE (choiceHost.everyChangeInsideOneGesture());
    EXPECT_EQ (choiceHost.count (Event::begin), 1);
}

// Up on the last choice wraps to the first, and down on the first wraps to the last. Reversed
// turns an up delta into a step down.
INSTANTIATE_TEST_SUITE_P (Choices, DiscreteWheel, ::testing::Values (
    WheelCase { "UpFromFirst", 0, 0.2f, false, 1 },
    WheelCase { "UpFromThird", 2, 0.2f, false, 3 },
    WheelCase { "UpFromLastWrapsToFirst", 3, 0.2f, false, 0 },
    WheelCase { "DownFromFirstWrapsToLast", 0, -0.2f, false, 3 },
    WheelCase { "DownFromThird", 2, -0.2f, false, 1 },
    WheelCase { "ReversedUpGoesDown", 2, 0.2f, true, 1 },
    WheelCase { "HorizontalOnlyStepsDown", 1, 0.0f, false, 0 }),
    NameFromDescription());

//==============================================================================
TEST_F (OrrinKnobTest, ShiftClickOpensTheEditValueBoxInsteadOfDragging)
{
    // Shift-press opens the box instead of dragging: the value stays 0.8 and the host sees
    // nothing. The 70 px box is centred on the knob, 60 - 35 = 25, at the bubble's y of 80.
    setParameter (0.8f);

    mouse.press (centre, MouseDriver::left | MouseDriver::shift);
    mouse.drag (centre + juce::Point<float> (0.0f, -60.0f), MouseDriver::left | MouseDriver::shift);
    mouse.release (centre, MouseDriver::left | MouseDriver::shift);

    auto* box = knob.getEditValueBox();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getParentComponent(), &window);
    EXPECT_EQ (box->getEditor().getText(), "80%");
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (50 - 25, 60 - 5 + 20 + 5, 70, 28));
    EXPECT_NEAR (knob.getValue(), 0.8, 1.0e-6);
    EXPECT_TRUE (host.events.empty());
}

class EditValue : public OrrinKnobTest
{
protected:
    // Types the text, presses Return and delivers pending messages, so a test sees the box after
    // it has handled the entry.
    juce::TextEditor& openAndType (const juce::String& text)
    {
        knob.showEditValueBox();
        auto& editor = knob.getEditValueBox()->getEditor();
        editor.setText (text);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPendingMessages();
        return editor;
    }
};

// "37" becomes 0.37 in one gesture, and the text is rewritten in the parameter's own form, "37%".
// The box stays open.
TEST_F (EditValue, ReturnWritesTheParsedValueInOneGestureAndShowsTheParameterText)
{
    auto& editor = openAndType ("37");

    EXPECT_NEAR (parameter->getValue(), 0.37, 1.0e-6);
    EXPECT_EQ (editor.getText(), "37%");
    EXPECT_TRUE (knob.getEditValueBox()->isVisible());
    EXPECT_EQ (host.count (Event::begin), 1);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

// Entry 8 of the context menu opens the box with the current value's text.
TEST_F (EditValue, MenuItemEightOpensTheBoxWithTheCurrentText)
{
    setParameter (0.5f);
    knob.contextMenuResult (8);

    ASSERT_NE (knob.getEditValueBox(), nullptr);
    EXPECT_EQ (knob.getEditValueBox()->getEditor().getText(), "50%");
}

struct BadText
{
    const char* name;
    juce::String text;
};

std::ostream& operator<< (std::ostream& os, const BadText& c) { return os << c.name; }

class EditValueRejects : public EditValue, public ::testing::WithParamInterface<BadText> {};

// Rejected text must leave 0.6, send no host event, and put "60%" back into the editor.
TEST_P (EditValueRejects, TextThatDoesNotParseLeavesTheValueAndShowsItsText)
{
    setParameter (0.6f);

    auto& editor = openAndType (GetParam().text);

    EXPECT_FLOAT_EQ (parameter->getValue(), 0.6f);
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (editor.getText(), "60%");
}

// Covers empty and blank text, NaN and infinity spellings, an overflowing exponent, a 400-digit
// number, a word, and a lone sign or percent sign.
INSTANTIATE_TEST_SUITE_P (Texts, EditValueRejects, ::testing::Values (
    BadText { "Empty", "" },
    BadText { "Blanks", "   " },
    BadText { "NaN", "NaN" },
    BadText { "LowerNan", "nan" },
    BadText { "Infinity", "inf" },
    BadText { "HugeExponent", "1e999" },
    BadText { "FourHundredDigits", juce::String::repeatedString ("9", 400) },
    BadText { "Word", "loud" },
    BadText { "SignAlone", "-" },
    BadText { "PercentSignAlone", "%" }),
    NameFromDescription());

//==============================================================================
TEST_F (OrrinKnobTest, ContextMenuOffersEditValueAndTheParameterLock)
{
    // The lock entries sit in a "[Parameter Lock]" submenu below Edit Value (8): 1 Lock, 3 Lock
    // All, 4 Unlock All.
    knob.rebuildContextMenu();

    EXPECT_EQ (asLine (describeMenu (knob.getContextMenu())),
               asLine ({ "8 Edit Value", "-", "[Parameter Lock]", "  1 Lock", "  -", "  3 Lock All", "  4 Unlock All" }));
}

TEST_F (OrrinKnobTest, TheLockEntriesCarryPadlockIconsAndTheMarkerItsImage)
{
    for (bool locked : { false, true })
    {
        knob.setLocked (locked);
        knob.rebuildContextMenu();

        // The second argument makes the iterator search submenus, where the lock entries sit.
        for (juce::PopupMenu::MenuItemIterator it (knob.getContextMenu(), true); it.next();)
        {
            if (it.getItem().itemID == (locked ? 2 : 1))
            {
                EXPECT_NE (it.getItem().image, nullptr) << (locked ? "Unlock" : "Lock");
            }
        }
    }

    EXPECT_TRUE (knob.getLockImage().isValid());
}

// Locking also excludes the knob and shows its icon. Once locked, the menu offers 2 Unlock. Lock
// All and Unlock All leave this knob unlocked and only tell the window.
TEST_F (OrrinKnobTest, LockAndUnlockChangeTheKnobAndTellTheWindow)
{
    knob.contextMenuResult (1);
    EXPECT_TRUE (knob.isLocked());
    EXPECT_TRUE (knob.isExcluded());
    EXPECT_TRUE (knob.getLockIcon().isVisible());

    knob.rebuildContextMenu();
    juce::PopupMenu::MenuItemIterator it (knob.getContextMenu(), true);
    bool offersUnlock = false;

    while (it.next())
        offersUnlock = offersUnlock || (it.getItem().itemID == 2 && it.getItem().text == "Unlock");

    EXPECT_TRUE (offersUnlock);

    knob.contextMenuResult (2);
    EXPECT_FALSE (knob.isLocked());
    EXPECT_FALSE (knob.isExcluded());
    EXPECT_FALSE (knob.getLockIcon().isVisible());

    knob.contextMenuResult (3);
    knob.contextMenuResult (4);
    EXPECT_FALSE (knob.isLocked());

    deliverPendingMessages();
    EXPECT_EQ (asLine (listener.actions), asLine ({ "LockParameterUpdate", "LockParameterUpdate",
                                                      "LockParameterAll", "unLockParameterAll" }));
}

class KnobHands : public OrrinKnobTest, public ::testing::WithParamInterface<HandCase> {};

// The dragging button moves 50 px up to 0.45. The menu button opens the menu and leaves 0.25.
TEST_P (KnobHands, OneButtonDragsAndTheOtherOpensTheMenu)
{
    const auto& c = GetParam();
    knob.setLeftHanded (c.leftHanded);

    mouse.dragBy (centre, 0.0f, -50.0f, c.button);

    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opensMenu);
    EXPECT_NEAR (knob.getValue(), c.opensMenu ? 0.25 : 0.45, 1.0e-6);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

INSTANTIATE_TEST_SUITE_P (Buttons, KnobHands, ::testing::Values (
    HandCase { "RightHandedLeftDrags", false, MouseDriver::left, false },
    HandCase { "RightHandedRightOpensMenu", false, MouseDriver::right, true },
    HandCase { "LeftHandedLeftOpensMenu", true, MouseDriver::left, true },
    HandCase { "LeftHandedRightDrags", true, MouseDriver::right, false }),
    NameFromDescription());

//==============================================================================
TEST_F (OrrinKnobTest, PopupModeThreeOffersNoMenuAndNoBubbleButStillDragsAndResets)
{
    // A second knob in mode 3 on the same parameter, with 41 frames at 0,0. It opens no menu and
    // has no bubble, yet still drags and resets. It also reports no parameter, even though one was
    // attached.
    orrin::OrrinKnob led ("Led");
    window.addAndMakeVisible (led);
    led.setPopupMode (3);
    led.attachToParameter (parameter.get(), makeFilmstrip (41, 20, 20), 41, 0, 0);
    led.addListener (&listener);
    // Points the listener at this knob, so its edits are written as the window would write them.
    listener.parameterOf = [&led] (juce::Slider*) { return led.getParameter(); };
    MouseDriver mouse { led };

    mouse.click (centre, MouseDriver::right);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    mouse.dragBy (centre, 0.0f, -50.0f);
    EXPECT_NEAR (led.getValue(), 0.45, 1.0e-6);

    OnTheDesktop shown (window);
    PeerMouse (led).doubleClick (centre);
    EXPECT_NEAR (led.getValue(), 0.25, 1.0e-6);

    EXPECT_EQ (led.getValueBubble(), nullptr);
    EXPECT_FALSE (led.isEditable());
    EXPECT_FALSE (led.isLockable());
    EXPECT_FALSE (led.hasParameter());
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
    led.removeListener (&listener);
}

// Attaching a null parameter leaves the text "na", the value 0.5 and an interval of 0.001.
TEST_F (OrrinKnobTest, AnUnboundKnobReadsNaAndStartsHalfWay)
{
    knob.attachToParameter (nullptr, makeFilmstrip (3, 4, 4), 3, 0, 0);

    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "na");
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.001);
    EXPECT_FALSE (knob.hasParameter());
}

//==============================================================================
TEST_F (OrrinKnobTest, ThePressBubbleShowsTheValueBelowTheKnobUntilHalfASecondAfterRelease)
{
    // The press creates the bubble at "25%", in the window at y = 80, with no timer. A 25 px drag
    // shows "35%". Release starts a 500 ms timer, whose callback hides the bubble at alpha 0. The
    // next press shows the same bubble again.
    mouse.press (centre);

    auto* bubble = knob.getValueBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getText(), "25%");
    EXPECT_EQ (bubble->getParentComponent(), &window);
    EXPECT_EQ (bubble->getY(), 60 - 5 + 20 + 5);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_FALSE (bubble->isTimerRunning());

    mouse.drag (centre + juce::Point<float> (0.0f, -25.0f));
    EXPECT_EQ (bubble->getText(), "35%");

    mouse.release (centre + juce::Point<float> (0.0f, -25.0f));
    EXPECT_EQ (bubble->getTimerInterval(), 500);

    bubble->timerCallback();
    EXPECT_FALSE (bubble->isVisible());
    EXPECT_EQ (bubble->getAlpha(), 0.0f);

    mouse.press (centre);
    EXPECT_TRUE (bubble->isVisible());
}

// In mode 1 the popup display stays the same object through the drag. Its timer callback deletes
// it, so the knob then returns null. A later wheel creates a new one with no timer running.
TEST_F (OrrinKnobTest, TheFrameworkBubbleLivesForOneUse)
{
    knob.setPopupMode (1);

    mouse.press (centre);
    auto* bubble = knob.getPopupDisplay();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getText(), "25%");
    EXPECT_EQ (bubble->getParentComponent(), &window);

    mouse.drag (centre + juce::Point<float> (0.0f, -25.0f));
    EXPECT_EQ (knob.getPopupDisplay(), bubble);
    EXPECT_EQ (bubble->getText(), "35%");

    mouse.release (centre + juce::Point<float> (0.0f, -25.0f));
    EXPECT_EQ (bubble->getTimerInterval(), 500);

    bubble->timerCallback();   // deletes the bubble
    EXPECT_EQ (knob.getPopupDisplay(), nullptr);

    mouse.wheel (0.2f);
    ASSERT_NE (knob.getPopupDisplay(), nullptr);
    EXPECT_FALSE (knob.getPopupDisplay()->isTimerRunning());
}

// A wheel bubble has no timer while the mouse is over the knob. Leaving starts a 500 ms timer, and
// a wheel after that sets the interval to 600.
TEST_F (OrrinKnobTest, AWheelBubbleStaysUntilTheMouseLeavesAndLaterWheelsHideItSooner)
{
    mouse.wheel (0.2f);
    auto* bubble = knob.getValueBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_FALSE (bubble->isTimerRunning());

    mouse.exit();
    EXPECT_EQ (bubble->getTimerInterval(), 500);

    mouse.wheel (0.2f);
    EXPECT_EQ (bubble->getTimerInterval(), 600);
}

// Without a popup parent, the bubble and edit box are still created but have no parent component.
TEST_F (OrrinKnobTest, WithoutAPopupParentTheBubbleIsNeverOnScreen)
{
    knob.setPopupParent (nullptr);

    mouse.press (centre);
    knob.showEditValueBox();

    ASSERT_NE (knob.getValueBubble(), nullptr);
    EXPECT_EQ (knob.getValueBubble()->getParentComponent(), nullptr);
    EXPECT_EQ (knob.getEditValueBox()->getParentComponent(), nullptr);
}

// Mixes a drag, a wheel, a double click, an Alt-click and a Ctrl drag. There must be at least five
// begins, and no change may fall outside a gesture.
TEST_F (OrrinKnobTest, EveryEditThroughTheWindowListenerIsOneHostGesture)
{
    OnTheDesktop shown (window);
    mouse.dragBy (centre, 0.0f, -30.0f);
    mouse.wheel (0.2f);
    PeerMouse (knob).doubleClick (centre);
    mouse.press (centre, MouseDriver::left | MouseDriver::alt);
    mouse.release (centre, MouseDriver::left | MouseDriver::alt);
    mouse.dragBy (centre, 10.0f, 0.0f, MouseDriver::left | MouseDriver::ctrl);

    EXPECT_GE (host.count (Event::begin), 5);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

} // namespace
