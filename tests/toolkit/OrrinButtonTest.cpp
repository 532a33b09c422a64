/*
 * Tests a two-image switch bound to a bool parameter. The fixture places it at 10,20 with 80 x 84
 * images that are solid off and on colours. Its listener writes the parameter the way the editor
 * window does, and a HostView records the host's gesture events. Cases cover toggling by click and
 * wheel, handedness and the lock menu, parameterless trigger buttons, sizing by image divisor, and
 * the lock icon. renderedCentre reads the colour drawn inside the button, so comparing it with the
 * two colours shows which image is up.
 */
#include "ControlTestSupport.h"

#include "toolkit/OrrinButton.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace murlo::test;
using Event = HostView::Event;

// Two distinct opaque colours, so a rendered pixel tells the off image from the on image.
const auto offColour = juce::Colour (0xff102030);
const auto onColour = juce::Colour (0xffe0c020);

/** A parameter switch set up as the editor window sets up its switches. */
class OrrinButtonTest : public ::testing::Test
{
protected:
    // The button is bound at 10,20 to 80 x 84 images; the half-size test expects exactly half of
    // that.
    OrrinButtonTest()
    {
        window.addAndMakeVisible (button);
        button.attachToParameter (parameter.get(), solidImage (80, 84, offColour), solidImage (80, 84, onColour), 10, 20);
        // The listener finds a button's parameter through this cast, so it must only ever receive
        // OrrinButtons.
        listener.buttonParameter = [] (juce::Button* b) { return static_cast<orrin::OrrinButton*> (b)->getParameter(); };
        button.addListeners (&listener, &listener);
    }

    ~OrrinButtonTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPendingMessages();
    }

    const juce::Point<float> centre { 20.0f, 20.0f };

    std::unique_ptr<orrin::OrrinParameterBool> parameter = makeSwitchParameter (false);
    // HostView takes the parameter by reference, so it is declared after the parameter.
    HostView host { *parameter };
    WindowLikeListener listener;
    TestWindow window;
    orrin::OrrinButton button;
    MouseDriver mouse { button };
};

// Each click must start exactly one gesture and keep every value change inside it, writing 1.0 and
// then 0.0.
TEST_F (OrrinButtonTest, AClickTogglesTheSwitchAndTheWindowWritesItInOneGesture)
{
    mouse.click (centre);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (listener.clicks, 1);
    EXPECT_EQ (parameter->getValue(), 1.0f);
    EXPECT_EQ (host.count (Event::begin), 1);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());

    mouse.click (centre);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (parameter->getValue(), 0.0f);
    EXPECT_TRUE (host.everyChangeInsideOneGesture());
}

TEST_F (OrrinButtonTest, ItShowsTheDownImageExactlyWhileItsStateIsOn)
{
    EXPECT_EQ (renderedCentre (button), offColour);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (renderedCentre (button), onColour);
}

// The threshold is strictly above one half: 0.51 turns the switch on, while 0.5 leaves it off.
// Neither update counts as a click.
TEST_F (OrrinButtonTest, ItFollowsItsParameterAboveOneHalf)
{
    parameter->setValueNotifyingHost (0.51f);
    button.updateFromParameter();
    EXPECT_TRUE (button.getToggleState());

    parameter->setValueNotifyingHost (0.5f);
    button.updateFromParameter();
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (listener.clicks, 0);
}

class ButtonHands : public OrrinButtonTest, public ::testing::WithParamInterface<HandCase> {};

// The stepping button toggles the switch on with one click. The menu button leaves it off with no
// click.
TEST_P (ButtonHands, OneButtonPressesAndTheOtherOpensTheLockMenu)
{
    const auto& c = GetParam();
    button.setLeftHanded (c.leftHanded);

    mouse.click (centre, c.button);

    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opensMenu);
    EXPECT_EQ (button.getToggleState(), ! c.opensMenu);
    EXPECT_EQ (listener.clicks, c.opensMenu ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P (Buttons, ButtonHands, ::testing::Values (
    HandCase { "RightHandedLeftPresses", false, MouseDriver::left, false },
    HandCase { "RightHandedRightOpensMenu", false, MouseDriver::right, true },
    HandCase { "RightHandedCtrlClickOpensMenu", false, MouseDriver::left | MouseDriver::ctrl, true },
    HandCase { "LeftHandedLeftOpensMenu", true, MouseDriver::left, true },
    HandCase { "LeftHandedRightPresses", true, MouseDriver::right, false }),
    NameFromDescription());

// initImages sets up a button with images and a listener but no parameter, so a right click
// neither opens a menu nor toggles.
TEST_F (OrrinButtonTest, APopupClickOnAButtonWithoutParameterDoesNothing)
{
    orrin::OrrinButton topBar;
    window.addAndMakeVisible (topBar);
    topBar.initImages (solidImage (40, 40, offColour), solidImage (40, 40, onColour), 0, 0, &listener);
    MouseDriver topBarMouse (topBar);

    topBarMouse.click ({ 5.0f, 5.0f }, MouseDriver::right);

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_FALSE (topBar.getToggleState());
    EXPECT_EQ (listener.clicks, 0);
}

// A parameterless button fires on press, not release: the click and the lit state both come at the
// press. Release leaves it lit with an 80 ms timer, and the callback turns it off and stops
// without a second click.
TEST_F (OrrinButtonTest, ATriggerButtonFiresOnPressAndStaysLitUntilItsTimerAfterRelease)
{
    orrin::OrrinButton trigger;
    window.addAndMakeVisible (trigger);
    trigger.initImages (solidImage (40, 40, offColour), solidImage (40, 40, onColour), 0, 0, &listener);
    MouseDriver triggerMouse (trigger);

    triggerMouse.press ({ 5.0f, 5.0f });
    EXPECT_EQ (listener.clicks, 1);
    EXPECT_TRUE (trigger.getToggleState());

    triggerMouse.release ({ 5.0f, 5.0f });
    EXPECT_TRUE (trigger.getToggleState());
    EXPECT_EQ (trigger.getTimerInterval(), 80);

    trigger.timerCallback();
    EXPECT_FALSE (trigger.getToggleState());
    EXPECT_FALSE (trigger.isTimerRunning());
    EXPECT_EQ (listener.clicks, 1);
}

struct WheelCase
{
    const char* name;
    // Each move is an (x, y) pair; the test passes them to wheel as y first, then x.
    std::vector<std::pair<float, float>> movesXY;
    bool endsOn;
    int clicks;
};

std::ostream& operator<< (std::ostream& os, const WheelCase& c) { return os << c.name; }

class ButtonWheel : public OrrinButtonTest, public ::testing::WithParamInterface<WheelCase> {};

// Only a change of state notifies, and no wheel move leaves a timer running.
TEST_P (ButtonWheel, UpTurnsOnAndDownTurnsOffNotifyingOnlyChanges)
{
    for (const auto& [x, y] : GetParam().movesXY)
        mouse.wheel (y, x);

    EXPECT_EQ (button.getToggleState(), GetParam().endsOn);
    EXPECT_EQ (listener.clicks, GetParam().clicks);
    EXPECT_FALSE (button.isTimerRunning());
}

// 0.005 is too small to act, while 0.02 acts. A second up leaves the switch on and sends nothing.
// Negative x counts as up and positive x as down, so UpThenDown and RightCountsAsDown each notify
// twice.
INSTANTIATE_TEST_SUITE_P (Moves, ButtonWheel, ::testing::Values (
    WheelCase { "TinyUpDoesNothing", { { 0.0f, 0.005f } }, false, 0 },
    WheelCase { "UpTurnsOn", { { 0.0f, 0.02f } }, true, 1 },
    WheelCase { "SecondUpNotifiesNothing", { { 0.0f, 0.02f }, { 0.0f, 0.02f } }, true, 1 },
    WheelCase { "LeftCountsAsUp", { { -0.02f, 0.0f } }, true, 1 },
    WheelCase { "UpThenDown", { { 0.0f, 0.02f }, { 0.0f, -0.02f } }, false, 2 },
    WheelCase { "RightCountsAsDown", { { 0.0f, 0.02f }, { 0.02f, 0.0f } }, false, 2 }),
    NameFromDescription());

struct DivisorCase
{
    const char* name;
    int divisor;
    int width, height;
};

std::ostream& operator<< (std::ostream& os, const DivisorCase& c) { return os << c.name; }

class ButtonDivisor : public OrrinButtonTest, public ::testing::WithParamInterface<DivisorCase> {};

// Setting the divisor before attaching makes the new bounds reflect it. The lock icon is a child
// of the window, 2 px in from the button's corner: 30 + 2, 40 + 2, at 13 x 13.
TEST_P (ButtonDivisor, SizeIsTheImageOverTheDivisorAndTheLockIconSitsInTheCorner)
{
    button.setImageDivisor (GetParam().divisor);
    button.attachToParameter (parameter.get(), solidImage (100, 60, offColour), solidImage (100, 60, onColour), 30, 40);

    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (30, 40, GetParam().width, GetParam().height));
    EXPECT_EQ (button.getLockIcon().getParentComponent(), &window);
    EXPECT_EQ (button.getLockIcon().getBounds(), juce::Rectangle<int> (32, 42, 13, 13));
}

// With 100 x 60 images, 2 gives 50 x 30 and 3 gives 33 x 20. 100 / 3 is truncated to 33, while 60
// / 3 is exactly 20. Divisors 0 and 4 keep the full size.
INSTANTIATE_TEST_SUITE_P (Divisors, ButtonDivisor, ::testing::Values (
    DivisorCase { "Two", 2, 50, 30 },
    DivisorCase { "Three", 3, 33, 20 },
    DivisorCase { "ZeroCountsAsOne", 0, 100, 60 },
    DivisorCase { "FourCountsAsOne", 4, 100, 60 }),
    NameFromDescription());

// Halves 80 x 84 to 40 x 42 and keeps the 10,20 position.
TEST_F (OrrinButtonTest, HalfSizeImagesHalveTheButton)
{
    button.useHalfSizeImages();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 20, 40, 42));
}

// Unlike the box, the lock entries sit at the top level: 1 Lock or 2 Unlock, 3 Lock All, 4 Unlock
// All. Lock All only tells the window and leaves this button unlocked; 0 does nothing.
TEST_F (OrrinButtonTest, TheLockMenuLocksUnlocksAndTellsTheWindow)
{
    button.rebuildLockMenu();
    EXPECT_EQ (asLine (describeMenu (button.getLockMenu())), asLine ({ "1 Lock", "-", "3 Lock All", "4 Unlock All" }));

    button.lockMenuCallback (1);
    EXPECT_TRUE (button.isLocked());
    EXPECT_TRUE (button.getLockIcon().isVisible());

    button.rebuildLockMenu();
    EXPECT_EQ (asLine (describeMenu (button.getLockMenu())), asLine ({ "2 Unlock", "-", "3 Lock All", "4 Unlock All" }));

    button.lockMenuCallback (2);
    EXPECT_FALSE (button.isLocked());
    EXPECT_FALSE (button.getLockIcon().isVisible());

    button.lockMenuCallback (3);
    EXPECT_FALSE (button.isLocked());
    button.lockMenuCallback (4);
    button.lockMenuCallback (0);

    deliverPendingMessages();
    EXPECT_EQ (asLine (listener.actions), asLine ({ "LockParameterUpdate", "LockParameterUpdate",
                                                      "LockParameterAll", "unLockParameterAll" }));
}

// The entry checked is 1 Lock while unlocked and 2 Unlock while locked. The iterator is not
// recursive because these entries sit at the top level.
TEST_F (OrrinButtonTest, TheLockEntriesCarryPadlockIconsAndTheMarkerShowsTheLockImage)
{
    for (bool locked : { false, true })
    {
        button.setLocked (locked);
        button.rebuildLockMenu();

        for (juce::PopupMenu::MenuItemIterator it (button.getLockMenu()); it.next();)
        {
            if (it.getItem().itemID == (locked ? 2 : 1))
            {
                EXPECT_NE (it.getItem().image, nullptr) << (locked ? "Unlock" : "Lock");
            }
        }
    }

    EXPECT_TRUE (button.getLockIcon().getImage().isValid());
    EXPECT_FALSE (takesClicks (button.getLockIcon()));
}

// The icon sits in the window rather than inside the button, so hiding and showing the locked
// button must carry the icon along.
TEST_F (OrrinButtonTest, TheLockIconFollowsTheButtonsVisibilityWhileLocked)
{
    button.lockMenuCallback (1);

    button.setVisible (false);
    EXPECT_FALSE (button.getLockIcon().isVisible());

    button.setVisible (true);
    EXPECT_TRUE (button.getLockIcon().isVisible());
}

// keyPressed returns false and the space key leaves the switch off, so keys go on to the parent.
TEST_F (OrrinButtonTest, KeysPassOnToTheParent)
{
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (button.getToggleState());
}

} // namespace
