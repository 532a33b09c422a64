/*
 * A combo box for a choice parameter, with extra features: clicks near its edges step through the
 * items, chevron arrows fade in on hover, a popup click opens a parameter-lock menu, and timers
 * stop parameter refreshes from overwriting a choice just made. attachToParameter binds the
 * parameter and selects its choice, and updateFromParameter re-syncs later unless a timer or the
 * open list is holding updates off. mouseDown sends popup clicks to the lock menu, edge clicks to
 * step(), and all other clicks to the framework's list. step() finds the next enabled item with
 * wrap-around, then applies it at once or defers it, and timerCallback ends each hold. Lock-menu
 * choices change the lock flags and send action messages.
 */
#include "toolkit/OrrinBox.h"

#include "toolkit/EmbeddedResources.h"
#include "toolkit/MouseButtons.h"
#include "toolkit/ParameterLockMenu.h"

namespace orrin
{

namespace
{
    // lockMenuResult matches the menu's result against these ids; a dismissed menu returns 0,
    // which matches none of them.
    enum MenuItem
    {
        lockItem = 5,
        unlockItem = 6,
        lockAllItem = 7,
        unlockAllItem = 8
    };

    constexpr int iconSize = 13;
    constexpr float hoverAlpha = 0.42f;
    constexpr float steppedAlpha = 0.9f;
    constexpr int arrowFadeMs = 70;

    // A missing resource gives a null image instead of trying to rescale an invalid one.
    juce::Image icon (const char* resourceName)
    {
        const auto full = EmbeddedResources::image (resourceName);
        return full.isValid() ? full.rescaled (iconSize, iconSize, juce::Graphics::mediumResamplingQuality)
                              : juce::Image();
    }
}

OrrinBox::OrrinBox()
    : juce::ComboBox (juce::String()),
      lockIcon (icon ("lock_png")),
      unlockIcon (icon ("unlock_png")),
      lockImage (EmbeddedResources::image ("lock_png"))
{
    // The full-size padlock is scaled into the 13-px indicator square by the centred placement.
    lockIndicator.setImage (lockImage, juce::RectanglePlacement::centred);
    lockIndicator.setBounds (2, 2, iconSize, iconSize);
    lockIndicator.setAlwaysOnTop (true);
    // The indicator draws over the box but lets clicks through; it starts hidden and is shown by
    // the Lock menu entry.
    lockIndicator.setInterceptsMouseClicks (false, false);
    addChildComponent (lockIndicator);

    lockMenu.setLookAndFeel (&getLookAndFeel());
}

OrrinBox::~OrrinBox()
{
    setLookAndFeel (nullptr);
    lockMenu.setLookAndFeel (nullptr);
    // Animations are cancelled before the arrows they move are destroyed.
    animator.cancelAllAnimations (false);
    leftArrow.reset();
    rightArrow.reset();
}

//==============================================================================
void OrrinBox::attachToParameter (OrrinParameterChoice* parameterToUse, int x, int y, int width, int height)
{
    parameter = parameterToUse;
    setBounds (x, y, width, height);
    setJustificationType (juce::Justification::centred);
    setScrollWheelEnabled (true);
    // lastAppliedId starts at -1, so this first sync always differs from it and selects the
    // parameter's choice unless a hold timer is running.
    updateFromParameter (false);
    // Once attached, the box is lockable, so popup clicks open the lock menu.
    lockable = true;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    lockMenu.setLookAndFeel (&getLookAndFeel());
}

void OrrinBox::addListeners (juce::ComboBox::Listener* boxListener, juce::ActionListener* actionListener)
{
    if (boxListener != nullptr)
        addListener (boxListener);

    if (actionListener != nullptr)
        addActionListener (actionListener);
}

void OrrinBox::addItemWithImage (const juce::String& text, int itemId, const juce::Image& image, bool)
{
    if (image.isValid())
        getRootMenu()->addItem (itemId, text, true, false, image);
    else
        addItem (text, itemId);
}

void OrrinBox::clearItems (juce::NotificationType notification)
{
    clear (notification);
}

void OrrinBox::updateFromParameter (bool force)
{
    if (parameter == nullptr)
        return;

    // A step, the open list, or the 50 ms after the list closes all keep the host's older value
    // from replacing the new choice.
    if (! force && (isTimerRunning (arrowHighlightTimer) || isTimerRunning (listOpenTimer)
                     || isTimerRunning (holdUpdatesTimer) || isPopupActive()))
        return;

    // Item ids are choice index + 1, so choice 0 is id 1.
    const int id = parameter->getIndex() + 1;

    if (getSelectedId() == id && lastAppliedId == id)
        return;

    lastAppliedId = id;
    // No notification is sent, so syncing from the parameter does not make the listener write the
    // value back.
    setSelectedId (id, juce::dontSendNotification);
    repaint();
}

float OrrinBox::getSelectedValueNormalised() const
{
    if (parameter == nullptr)
        return 0.0f;

    // The id is turned back into a choice index (id 3 becomes index 2) and normalised by the
    // parameter.
    return parameter->convertTo0to1 ((float) (getSelectedId() - 1));
}

//==============================================================================
void OrrinBox::selectNextItem()     { step (true); }
void OrrinBox::selectPreviousItem() { step (false); }

void OrrinBox::step (bool forward)
{
    // Refreshes from the parameter are held off for one second after any step.
    startTimer (holdUpdatesTimer, 1000);

    const int count = getNumItems();
    const int selected = getSelectedItemIndex();
    // With nothing selected the index is -1: forward gives 0, and backward gives -2, which the
    // lambda wraps to the last item.
    int candidate = forward ? selected + 1 : selected - 1;

    // The lambda only wraps past the end in the direction of travel.
    const auto wrapped = [count, forward] (int index)
    {
        if (forward)
            return index >= count ? 0 : index;

        return index < 0 ? count - 1 : index;
    };

    candidate = wrapped (candidate);

    // Up to 2 * count candidates are tried, stopping at the first enabled one. For example, with 4
    // items, index 3 selected and stepping forward, candidate 4 wraps to 0; if item 0 is disabled,
    // item 1 is chosen.
    if (count > 1)
    {
        for (int tries = 0; tries < 2 * count; ++tries)
        {
            candidate = wrapped (candidate);

            if (isItemEnabled (getItemId (candidate)))
                break;

            candidate += forward ? 1 : -1;
        }

        // If no candidate was enabled, the last increment may have left the index one past the
        // end, so it is wrapped again.
        candidate = wrapped (candidate);
    }

    pendingIndex = candidate;

    // Within 100 ms of an applied step, only the pending index is stored and the deferred timer is
    // restarted. The pending index is computed from the selection still shown, so rapid clicks in
    // one direction move a single item.
    if (isTimerRunning (stepSpacingTimer))
    {
        startTimer (deferredStepTimer, 100);
    }
    else
    {
        // An empty box changes nothing, but the spacing timer still starts.
        if (count > 0)
            setSelectedItemIndex (candidate, juce::sendNotificationAsync);

        startTimer (stepSpacingTimer, 100);
    }

    if (arrowsEnabled)
    {
        // The arrow for the step's direction brightens, and arrowHighlightTimer returns it to the
        // hover alpha 250 ms later.
        if (auto* arrow = (forward ? rightArrow : leftArrow).get())
            arrow->setAlpha (steppedAlpha);

        repaint();
        startTimer (arrowHighlightTimer, 250);
    }
}

//==============================================================================
void OrrinBox::setArrows (bool enabled, bool shouldUseEdgeZones, int size)
{
    arrowsEnabled = enabled;
    edgeZones = shouldUseEdgeZones;
    arrowSize = size;

    if (! enabled)
        return;

    const int height = getHeight();
    const int width = getWidth();
    int y = 0;

    // With size -1 and a box height of 30, the arrows are 22 px at y 4; with size 20, they are
    // centred at y 5.
    if (size == -1)
    {
        size = height - 8;
        y = 4;
    }
    else
    {
        y = (height - size) / 2;
    }

    leftArrowArea = { arrowInset, y, size, size };
    rightArrowArea = { width - size - arrowInset, y, size, size };

    // Calling this again replaces, and so destroys, any earlier arrows.
    leftArrow = makeArrow ("chevronleft_svg", leftArrowArea);
    rightArrow = makeArrow ("chevronright_svg", rightArrowArea);
}

std::unique_ptr<juce::Drawable> OrrinBox::makeArrow (const char* resourceName, juce::Rectangle<int> area)
{
    // The arrows take the arrow colour in force at this call.
    auto arrow = EmbeddedResources::drawableInColour (resourceName, findColour (juce::ComboBox::arrowColourId));

    if (arrow == nullptr)
        return {};

    addChildComponent (*arrow);
    arrow->setTransformToFit (area.toFloat(), juce::RectanglePlacement::centred);
    arrow->setInterceptsMouseClicks (false, false);
    arrow->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The arrows start hidden and fully transparent until mouseMove fades them in.
    arrow->setAlpha (0.0f);
    arrow->setVisible (false);
    return arrow;
}

void OrrinBox::fadeArrowsTo (float alpha)
{
    for (auto* arrow : { leftArrow.get(), rightArrow.get() })
        if (arrow != nullptr)
            animator.animateComponent (arrow, arrow->getBounds(), alpha, arrowFadeMs, true, 1.0, 1.0);
}

void OrrinBox::setTextHeight (float height)
{
    textHeight = height;
    repaint();
}

//==============================================================================
void OrrinBox::rebuildLockMenu()
{
    // The menu is rebuilt each time so it shows the current lock state; a box that is not lockable
    // gets an empty menu.
    lockMenu.clear();

    if (! lockable)
        return;

    juce::PopupMenu lockSubMenu;

    // Only the entry that changes the current state is offered.
    if (locked)
        lockSubMenu.addItem (unlockItem, "Unlock", true, false, lockIcon);
    else
        lockSubMenu.addItem (lockItem, "Lock", true, false, unlockIcon);

    lockSubMenu.addSeparator();
    lockSubMenu.addItem (lockAllItem, "Lock All");
    lockSubMenu.addItem (unlockAllItem, "Unlock All");
    lockMenu.addSubMenu ("Parameter", lockSubMenu, true);
}

void OrrinBox::showLockMenu()
{
    rebuildLockMenu();

    // Controls are built before they are placed in the editor, and placing a component sends
    // it no look-and-feel change: the menu takes the look-and-feel in force now.
    lockMenu.setLookAndFeel (&getLookAndFeel());
    // The menu shows asynchronously. forComponent passes a null box if the box was deleted before
    // the result arrives, which lockMenuCallback checks.
    lockMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                            juce::ModalCallbackFunction::forComponent (lockMenuCallback, this));
}

void OrrinBox::lockMenuCallback (int result, OrrinBox* box)
{
    if (box != nullptr)
        box->lockMenuResult (result);
}

void OrrinBox::lockMenuResult (int result)
{
    switch (result)
    {
        case lockItem:
            // If the box is not lockable, the flags stay unchanged, but the update message is
            // still sent.
            if (lockable)
            {
                locked = true;
                excludedFromRandomizer = true;
                lockIndicator.setVisible (true);
            }

            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        case unlockItem:
            if (lockable)
            {
                locked = false;
                excludedFromRandomizer = false;
                lockIndicator.setVisible (false);
            }

            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        // Lock All and Unlock All change nothing here; the action listener acts on them.
        case lockAllItem:   sendActionMessage (ParameterLockMenu::lockAllMessage); break;
        case unlockAllItem: sendActionMessage (ParameterLockMenu::unlockAllMessage); break;
        default: break;
    }
}

//==============================================================================
void OrrinBox::mouseMove (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseMove (e);

    // The fade only starts when the arrows are hidden and no fade is running, so repeated moves do
    // not restart it.
    if (arrowsEnabled && leftArrow != nullptr && ! leftArrow->isVisible() && ! animator.isAnimating())
        fadeArrowsTo (hoverAlpha);
}

void OrrinBox::mouseEnter (const juce::MouseEvent& e)
{
    // Entering counts as a move, so the arrows appear without further motion.
    mouseMove (e);
}

void OrrinBox::mouseExit (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseExit (e);

    if (arrowsEnabled)
        fadeArrowsTo (0.0f);
}

void OrrinBox::mouseDown (const juce::MouseEvent& e)
{
    // The current modifiers are swapped for left-handed use and put into the event that is passed
    // on.
    auto modifiers = juce::ModifierKeys::getCurrentModifiers();

    if (leftHanded)
        modifiers = MouseButtons::swapForLeftHanded (modifiers);

    const auto event = MouseButtons::withModifiers (e, modifiers);

    // A popup click never opens the list, even on a box that is not lockable.
    if (MouseButtons::isPopupClick (modifiers))
    {
        if (lockable)
            showLockMenu();

        return;
    }

    if (arrowsEnabled)
    {
        const int x = event.x;
        const int width = getWidth();

        if (! edgeZones)
        {
            // Without edge zones, the box splits into halves: at width 100, x 49 steps back and x
            // 50 steps forward.
            if (x < width / 2)
                selectPreviousItem();
            else
                selectNextItem();

            return;
        }

        // With edge zones at width 100, x of 80 or more steps forward, x of 20 or less steps back,
        // and x from 21 to 79 opens the list.
        if (x >= 4 * (width / 5))
        {
            selectNextItem();
            return;
        }

        if (x <= width / 5)
        {
            selectPreviousItem();
            return;
        }
    }

    // Started before the framework opens the list, so updates are held for as long as the list is
    // open.
    startTimer (listOpenTimer, 100);
    juce::ComboBox::mouseDown (event);
}

void OrrinBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::ComboBox::mouseWheelMove (e, wheel);
}

juce::MouseCursor OrrinBox::getMouseCursor()
{
    // Always returns the pointing hand, whatever cursor was set on the component.
    return juce::MouseCursor::PointingHandCursor;
}

void OrrinBox::resized()
{
    juce::ComboBox::resized();
}

void OrrinBox::timerCallback (int timerId)
{
    switch (timerId)
    {
        case arrowHighlightTimer:
            for (auto* arrow : { leftArrow.get(), rightArrow.get() })
                if (arrow != nullptr && arrow->isVisible())
                    arrow->setAlpha (hoverAlpha);

            stopTimer (arrowHighlightTimer);
            break;

        case listOpenTimer:
            // The timer keeps polling while the list is open, then holds updates for 50 ms more
            // once it closes.
            if (isPopupActive())
                break;

            startTimer (holdUpdatesTimer, 50);
            stopTimer (listOpenTimer);
            break;

        case holdUpdatesTimer:
            stopTimer (holdUpdatesTimer);
            break;

        case stepSpacingTimer:
            stopTimer (stepSpacingTimer);
            break;

        case deferredStepTimer:
            // The latest pending step is applied, and the spacing timer restarts so the next step
            // also waits 100 ms.
            if (getNumItems() > 0)
                setSelectedItemIndex (pendingIndex, juce::sendNotificationAsync);

            startTimer (stepSpacingTimer, 100);
            stopTimer (deferredStepTimer);
            break;

        default:
            break;
    }
}

} // namespace orrin
