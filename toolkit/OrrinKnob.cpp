/*
 * Implements the rotary knob drawn from a frame source. attachToParameter takes the range, value
 * and double-click default from the parameter and sizes the knob to one frame divided by the
 * divisor. paint maps the value to a frame, and when the source offers only another frame, it
 * waits on the source's arrivals broadcaster. The three popups (the mode 1 display, the mode 2
 * bubble and the Edit Value box) are made on first use inside the popup parent; press, drag,
 * wheel, exit and release restart their fade timers. Alt resets the value, Shift opens the edit
 * box, and a right click opens the menu.
 */
#include "toolkit/OrrinKnob.h"

#include "toolkit/EmbeddedResources.h"
#include "toolkit/MouseButtons.h"
#include "toolkit/OrrinBubbleEditValueKnob.h"
#include "toolkit/OrrinBubbleKnob.h"
#include "toolkit/OrrinKnobPopupDisplay.h"
#include "toolkit/ParameterLockMenu.h"
#include "toolkit/StripFrames.h"

#include <cmath>
#include <utility>

namespace orrin
{

namespace
{
    // The lock entries keep the ids of the button's lock menu.
    constexpr int editValueItem = 8;

    constexpr int bubbleTimeoutMs = 500;
    constexpr int wheelBubbleTimeoutMs = 600;   // the rounded bubble after a wheel step or reset
}

OrrinKnob::OrrinKnob (const juce::String& name)
    : juce::Slider (name),
      lockIcon (juce::String()),
      lockImage (EmbeddedResources::image ("lock_png"))
{
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

OrrinKnob::~OrrinKnob()
{
    // This comes first: arrivalWatch is a member, so it must leave the broadcaster's listeners
    // before it is destroyed, or a later arrival would call a destroyed listener.
    stopWaitingForFrames();
    contextMenu.setLookAndFeel (nullptr);
    // The popups hold a reference to this knob, so they are destroyed while every member of the
    // knob still exists.
    valueBubble.reset();
    popupDisplay.reset();
    editValueBox.reset();
}

//==============================================================================
void OrrinKnob::attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                                   const juce::Image& filmstripImage, int numFrames, int x, int y)
{
    // A filmstrip is wrapped as a vertical StripFrames, since false is passed for horizontal.
    attachToParameter (parameterToUse, std::make_shared<StripFrames> (filmstripImage, numFrames, false), x, y);
}

void OrrinKnob::attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                                   std::shared_ptr<FrameSource> frameSource, int x, int y)
{
    parameter = parameterToUse;
    hasBoundParameter = false;   // a knob bound anew to nothing must not claim the old binding

    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    if (parameter != nullptr)
    {
        const int steps = parameter->getNumSteps();
        // A parameter with steps gets a matching interval; for example, 5 steps give an interval
        // of 0.2. Zero steps give 0, a continuous knob.
        setRange (0.0, 1.0, steps > 0 ? 1.0 / steps : 0.0);
        range = getMaximum() - getMinimum();
        setValue (parameter->getValue(), juce::dontSendNotification);
        // Alt is the reset modifier, and mouseDown also resets on an Alt press.
        setDoubleClickReturnValue (true, parameter->getDefaultValue(), juce::ModifierKeys::altModifier);

        // In popup mode 3 a bound knob is neither lockable nor editable and does not count as
        // bound, so a right click shows no menu.
        if (popupMode != 3)
        {
            lockable = true;
            editable = true;
            hasBoundParameter = true;
        }

        setTitle (parameter->getName (50));
    }
    else
    {
        // An unbound knob moves in steps of 0.001 and starts, and resets, at the middle.
        setRange (0.0, 1.0, 0.001);
        range = getMaximum() - getMinimum();
        setValue (0.5, juce::dontSendNotification);
        setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    }

    setFrames (std::move (frameSource));
    // The bounds come after the frames because the knob's size is taken from the frame size.
    setKnobBounds (x, y);
}

void OrrinKnob::setFilmstrip (const juce::Image& image, int numFrames, bool horizontal)
{
    setFrames (std::make_shared<StripFrames> (image, numFrames, horizontal));
}

void OrrinKnob::setFrames (std::shared_ptr<FrameSource> frameSource)
{
    stopWaitingForFrames();
    frames = std::move (frameSource);

    // For example, 64 frames give last index 63; no source gives 0 for both. lastPaintedFrame -1
    // makes the next paint ask with no move.
    frameCount = frames != nullptr ? frames->getNumFrames() : 0;
    lastFrameIndex = juce::jmax (0, frameCount - 1);
    lastPaintedFrame = -1;
    frameWidth = frameCount > 0 ? frames->getFrameWidth() : 0;
    frameHeight = frameCount > 0 ? frames->getFrameHeight() : 0;
    repaint();
}

bool OrrinKnob::hasFrameReady()
{
    // With nothing to show, this reports ready, so a caller waiting on it is never held.
    if (frames == nullptr || frameCount < 1)
        return true;

    const auto wanted = frameForValue();

    if (frames->isReady (wanted))
        return true;

    // Asking for the wanted frame with no move lets the source start on it before false is
    // returned.
    frames->frameToShow (wanted, 0);
    return false;
}

void OrrinKnob::setKnobBounds (int x, int y)
{
    // Halves round away from zero (a 135-pixel frame at divisor 2 is 68 high).
    const auto divisor = (double) effectiveDivisor();
    setBounds (x, y, (int) std::lround (frameWidth / divisor), (int) std::lround (frameHeight / divisor));
}

void OrrinKnob::setKnobRange (double minimum, double maximum, double interval)
{
    setRange (minimum, maximum, interval);
    // range is what frameForValue divides by, so every range change must pass through here.
    range = maximum - minimum;
}

juce::String OrrinKnob::getTextFromValue (double value)
{
    // An unbound knob shows "na" for every value.
    if (parameter == nullptr)
        return "na";

    return parameter->getText ((float) value, 4);
}

//==============================================================================
OrrinKnob::PopupDisplayComponent* OrrinKnob::getPopupDisplay() const noexcept      { return popupDisplay.get(); }
OrrinKnob::OrrinBubbleKnob* OrrinKnob::getValueBubble() const noexcept             { return valueBubble.get(); }
OrrinKnob::OrrinBubbleEditValueKnob* OrrinKnob::getEditValueBox() const noexcept   { return editValueBox.get(); }

void OrrinKnob::showEditValueBox()
{
    // The box is made once and reused. Without a popup parent it is added to no component.
    if (editValueBox == nullptr)
    {
        editValueBox = std::make_unique<OrrinBubbleEditValueKnob> (*this);

        if (auto* parent = popupParent.getComponent())
            parent->addChildComponent (*editValueBox);
    }

    editValueBox->open();
}

void OrrinKnob::deletePopups()
{
    valueBubble.reset();
    popupDisplay.reset();
    editValueBox.reset();
}

void OrrinKnob::forgetPopupDisplay()
{
    popupDisplay.reset();
}

void OrrinKnob::showModeOneBubble (bool onlyWhenNew)
{
    // A press on a display that already exists leaves it as it is, without repositioning.
    if (popupDisplay != nullptr && onlyWhenNew)
        return;

    if (popupDisplay == nullptr)
    {
        popupDisplay = std::make_unique<PopupDisplayComponent> (*this);

        if (auto* parent = popupParent.getComponent())
            parent->addChildComponent (*popupDisplay);
    }

    popupDisplay->updatePosition();
}

OrrinKnob::OrrinBubbleKnob& OrrinKnob::showModeTwoBubble()
{
    if (valueBubble == nullptr)
    {
        valueBubble = std::make_unique<OrrinBubbleKnob> (*this);

        if (auto* parent = popupParent.getComponent())
            parent->addChildComponent (*valueBubble);
    }

    valueBubble->update();
    valueBubble->fadeIn();
    return *valueBubble;
}

void OrrinKnob::closeEditValueBoxNow()
{
    if (editValueBox != nullptr)
        editValueBox->fadeOut();
}

void OrrinKnob::showPopupFor (PopupEvent event)
{
    const bool shiftDown = juce::ModifierKeys::getCurrentModifiers().isShiftDown();

    if (popupMode == 1)
    {
        const bool existed = popupDisplay != nullptr;
        showModeOneBubble (event == PopupEvent::press);

        // The wheel restarts the timer only on a display that existed already. A display made by
        // this wheel movement waits until exit or release starts its timer.
        if (event == PopupEvent::wheel && existed)
            popupDisplay->startTimer (bubbleTimeoutMs);
    }
    else if (popupMode == 2)
    {
        if (event == PopupEvent::press)
        {
            // A press closes an open edit box after 250 ms, and a drag or wheel after 150 ms.
            if (editable && editValueBox != nullptr)
                editValueBox->startTimer (250);

            showModeTwoBubble();
        }
        else if (event == PopupEvent::drag)
        {
            // While Shift is held, a drag neither shows the bubble nor touches the edit box timer.
            if (! shiftDown)
            {
                if (editValueBox != nullptr)
                    editValueBox->startTimer (150);

                showModeTwoBubble();
            }
        }
        else
        {
            if (editValueBox != nullptr)
                editValueBox->startTimer (150);

            const bool existed = valueBubble != nullptr;
            auto& bubble = showModeTwoBubble();

            // A bubble made by this wheel movement stays until the mouse leaves the knob.
            if (existed)
                bubble.startTimer (wheelBubbleTimeoutMs);
        }
    }
}

//==============================================================================
void OrrinKnob::mouseEnter (const juce::MouseEvent& e)
{
    // Every knob sends the same fixed message on entry.
    sendActionMessage ("OrrinKnobName");
    juce::Slider::mouseEnter (e);
}

void OrrinKnob::mouseExit (const juce::MouseEvent& e)
{
    // Leaving starts the fade timer of this mode's popup, if it exists.
    if (popupMode == 1 && popupDisplay != nullptr)
        popupDisplay->startTimer (bubbleTimeoutMs);
    else if (popupMode == 2 && valueBubble != nullptr)
        valueBubble->startTimer (bubbleTimeoutMs);

    juce::Slider::mouseExit (e);
}

void OrrinKnob::mouseDown (const juce::MouseEvent& e)
{
    // This state is reset on every press, so nothing from an earlier gesture carries over.
    pressed = true;
    sliderOwnsPress = false;
    resetAtDoubleClickRelease = false;

    auto modifiers = juce::ModifierKeys::getCurrentModifiers();

    if (leftHanded)
        modifiers = MouseButtons::swapForLeftHanded (modifiers);

    // The event is rebuilt with the swapped modifiers, so the framework also sees the buttons
    // swapped.
    const auto event = MouseButtons::withModifiers (e, modifiers);

    if (modifiers.isAltDown())
    {
        // An Alt press with any button resets through the framework's double-click handling,
        // without starting a drag.
        juce::Slider::mouseDoubleClick (event);
        return;
    }

    // For an editable knob, a middle button or any other press does nothing. A knob that is not
    // editable opens the menu only when it is lockable or bound.
    if (editable)
    {
        if (modifiers.isShiftDown())
            showEditValueBox();
        else if (modifiers.isLeftButtonDown())
            plainPress (event);
        else if (modifiers.isRightButtonDown())
            showContextMenu();

        return;
    }

    if (modifiers.isLeftButtonDown())
        plainPress (event);
    else if (modifiers.isRightButtonDown() && (lockable || hasBoundParameter))
        showContextMenu();
}

void OrrinKnob::plainPress (const juce::MouseEvent& e)
{
    if (editable && editValueBox != nullptr)
        editValueBox->startTimer (150);

    showPopupFor (PopupEvent::press);

    // Set only when the framework received the press; drags and releases are passed on only while
    // it is set.
    sliderOwnsPress = true;
    juce::Slider::mouseDown (e);
}

void OrrinKnob::mouseDrag (const juce::MouseEvent& e)
{
    pressed = true;

    // A drag after a press the framework did not get (Alt, Shift or a right click) is ignored.
    if (! sliderOwnsPress)
        return;

    juce::Slider::mouseDrag (e);
    showPopupFor (PopupEvent::drag);
    // A drag closes the edit box now rather than waiting for the timer that the press started.
    closeEditValueBoxNow();
}

void OrrinKnob::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    if (popupMode == 1 && popupDisplay != nullptr)
        popupDisplay->startTimer (bubbleTimeoutMs);
    else if (popupMode == 2 && valueBubble != nullptr)
        valueBubble->startTimer (bubbleTimeoutMs);

    if (sliderOwnsPress)
    {
        sliderOwnsPress = false;

        // The framework follows this release with the double-click call when it ends a
        // double-click. The second press opened a drag, and with it the host's change
        // gesture: the reset happens now, inside that gesture, rather than in a gesture of
        // its own after an empty one.
        if (e.getNumberOfClicks() >= 2 && isEnabled() && isDoubleClickReturnEnabled())
        {
            // The synchronous notification lets the listener write the reset before the
            // framework's mouseUp ends the drag gesture.
            setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
            resetAtDoubleClickRelease = true;
        }

        juce::Slider::mouseUp (e);
    }
}

void OrrinKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // exchange reads the flag and clears it, so a reset done at release skips only the very next
    // double-click call.
    const bool alreadyReset = std::exchange (resetAtDoubleClickRelease, false);

    // A double click from another component does not reset the knob.
    if (e.eventComponent == this && ! alreadyReset)
        juce::Slider::mouseDoubleClick (e);

    // In mode 2 a double click always shows the bubble with the longer wheel timeout.
    if (popupMode == 2)
        showModeTwoBubble().startTimer (wheelBubbleTimeoutMs);
}

void OrrinKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Discrete parameters step one position per wheel event and wrap around at the ends. All
    // others use the framework's wheel handling.
    if (parameter != nullptr && parameter->isDiscrete())
        stepDiscreteValue (wheel);
    else
        juce::Slider::mouseWheelMove (e, wheel);

    showPopupFor (PopupEvent::wheel);
}

void OrrinKnob::stepDiscreteValue (const juce::MouseWheelDetails& wheel)
{
    const int steps = parameter->getNumSteps();

    if (steps < 2 || ! isEnabled())
        return;

    // For example, 5 steps give step 0.25. From 0.75 a step up gives 1.0; from 1.0 it gives 1.25,
    // which is above 1.125, so the value wraps to the minimum.
    const double step = 1.0 / (steps - 1);
    // A deltaY of zero, as from a purely horizontal scroll, counts as a step down.
    double delta = wheel.deltaY > 0.0f ? step : -step;

    if (wheel.isReversed)
        delta = -delta;

    double newValue = step * std::round ((getValue() + delta) / step);

    // Half a step of tolerance: the last position may come out a rounding error above the
    // maximum, which must not count as running past it.
    const double tolerance = step * 0.5;

    if (newValue > getMaximum() + tolerance)
        newValue = getMinimum();
    else if (newValue < getMinimum() - tolerance)
        newValue = getMaximum();

    // Inside a drag notification, so the listener wraps the write in a change gesture as it
    // does for the framework's own wheel steps.
    juce::Slider::ScopedDragNotification gesture (*this);
    setValue (newValue, juce::sendNotificationSync);
}

//==============================================================================
void OrrinKnob::rebuildContextMenu()
{
    contextMenu.clear();

    // An editable knob that is not lockable gets only Edit Value. One that is both gets Edit
    // Value, a separator and the lock submenu. One that is only lockable gets the submenu alone,
    // and one that is neither gets an empty menu.
    if (editable)
    {
        contextMenu.addItem (editValueItem, TRANS ("Edit Value"));

        if (! lockable)
            return;

        contextMenu.addSeparator();
    }

    if (lockable)
    {
        juce::PopupMenu lockMenu;
        ParameterLockMenu::addEntries (lockMenu, locked, findColour (juce::Label::textColourId));
        contextMenu.addSubMenu (TRANS ("Parameter Lock"), lockMenu);
    }
}

void OrrinKnob::showContextMenu()
{
    rebuildContextMenu();
    ParameterLockMenu::showAtMouse (contextMenu, *this, [this] (int result) { contextMenuResult (result); });
}

void OrrinKnob::contextMenuResult (int result)
{
    switch (result)
    {
        case ParameterLockMenu::lockItem:
            // Only a lockable knob becomes locked and shows the icon, but a bound knob is also
            // marked excluded.
            if (lockable)
            {
                locked = true;
                excluded = true;
                lockIcon.setVisible (true);
            }
            else
            {
                lockIcon.setVisible (false);
            }

            if (hasBoundParameter)
                excluded = true;

            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        case ParameterLockMenu::unlockItem:
            if (lockable)
            {
                locked = false;
                excluded = false;
            }

            // Unlock hides the icon whatever the knob's state.
            lockIcon.setVisible (false);

            if (hasBoundParameter)
                excluded = false;

            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        // Lock All and Unlock All only forward a message; this knob's state is left as it is.
        case ParameterLockMenu::lockAllItem:   sendActionMessage (ParameterLockMenu::lockAllMessage); break;
        case ParameterLockMenu::unlockAllItem: sendActionMessage (ParameterLockMenu::unlockAllMessage); break;
        case editValueItem: showEditValueBox(); break;
        default: break;
    }
}

//==============================================================================
void OrrinKnob::visibilityChanged()
{
    // The icon follows the knob's visibility, but only while the knob is locked.
    lockIcon.setVisible (isVisible() && locked);
}

void OrrinKnob::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

int OrrinKnob::frameForValue() const
{
    int frame = 0;

    // The value is scaled onto the frame indices and truncated. For example, range 1, 64 frames
    // and value 0.5 give 0.5 * 63 = 31.5, so frame 31. A zero range gives frame 0.
    if (range > 0.0)
        frame = (int) ((getValue() - getMinimum()) / range * lastFrameIndex);

    return juce::jlimit (0, lastFrameIndex, frame);
}

void OrrinKnob::paint (juce::Graphics& g)
{
    if (frames == nullptr || frameCount < 1)
        return;

    // A value on the move (a drag) gets the frames its next moves reach decoded ahead.
    const auto wanted = frameForValue();
    // The difference from the last painted frame is passed as the direction and distance of
    // travel. For example, last 10 and now 14 give 4.
    const auto move = lastPaintedFrame < 0 ? 0 : wanted - lastPaintedFrame;
    lastPaintedFrame = wanted;
    const auto shown = frames->frameToShow (wanted, move);

    // The source offered a different frame, so a repaint is arranged for when frames arrive.
    if (shown.index != wanted)
        repaintWhenFramesArrive();

    if (! shown.image.isValid())
        return;

    const int divisor = effectiveDivisor();
    // The full-size frame is drawn scaled down into the knob's divided size.
    g.drawImage (shown.image, 0, 0, frameWidth / divisor, frameHeight / divisor, 0, 0, frameWidth, frameHeight);
}

void OrrinKnob::repaintWhenFramesArrive()
{
    // The framework's listener list ignores a listener added twice, so repeated paints register
    // only once. A source without arrivals schedules no repaint.
    if (auto* arrivals = frames->getArrivals())
        arrivals->addChangeListener (&arrivalWatch);
}

void OrrinKnob::stopWaitingForFrames()
{
    if (frames != nullptr)
        if (auto* arrivals = frames->getArrivals())
            arrivals->removeChangeListener (&arrivalWatch);
}

void OrrinKnob::ArrivalWatch::changeListenerCallback (juce::ChangeBroadcaster* arrivals)
{
    // Once is enough: a paint that still finds its frame missing waits again.
    arrivals->removeChangeListener (this);
    // The repaint is asynchronous. The following paint checks again for the wanted frame and, if
    // it is still missing, registers again.
    knob.repaint();
}

} // namespace orrin
