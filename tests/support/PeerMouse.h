#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murlo::test
{

/** Mouse input through the window system's entry point of a desktop window (its peer), as
    the platform layer hands a user's mouse to the framework: the framework hit-tests, picks
    the component under the mouse, counts the clicks and tells the listeners, in its own
    order. The target may be any component inside a window on the desktop; positions are in
    the target's coordinates. */
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& targetInsideADesktopWindow) : target (targetInsideADesktopWindow) {}

    /** The mouse comes to rest at a point, no button held. */
    void moveTo (juce::Point<float> position)
    {
        beginGesture();
        send (position, {}, 0);
    }

    /** A press and release. */
    void click (juce::Point<float> position, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        beginGesture();
        send (position, {}, 0);
        send (position, button, 10);
        send (position, {}, 60);
    }

    /** Two presses and releases of the left button in quick succession: the framework makes
        a double-click of them. */
    void doubleClick (juce::Point<float> position)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        beginGesture();
        send (position, {}, 0);
        send (position, left, 10);
        send (position, {}, 60);
        send (position, left, 120);
        send (position, {}, 170);
    }

private:
    /** Each use starts a second after the one before, whatever the test's pace: presses of
        two uses never count as one double-click, those of one use count as the framework
        counts them. */
    void beginGesture()
    {
        static juce::int64 clock = juce::Time::currentTimeMillis();
        clock += 1000;
        start = clock;
    }

    /** One event with the buttons held after it; the platform layer sets the current
        modifiers before it hands an event on, and controls read them. */
    void send (juce::Point<float> position, juce::ModifierKeys buttons, int afterMs)
    {
        auto* desktopWindow = target.getTopLevelComponent();
        auto* peer = desktopWindow->getPeer();
        jassert (peer != nullptr);

        juce::ModifierKeys::currentModifiers = buttons;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                desktopWindow->getLocalPoint (&target, position), buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                start + afterMs);
    }

    juce::Component& target;
    juce::int64 start = 0;
};

} // namespace murlo::test
