/*
 * Implements the editor's image button. initImages sets up a momentary trigger, and
 * attachToParameter a latching switch whose toggle state mirrors its parameter. Both store the two
 * images that paintButton picks between by toggle state alone. In mouseDown, a popup click on a
 * bound button goes to the lock menu. A trigger lights from the press until a timer fires shortly
 * after the release. placeLockIcon puts the icon into whatever parent the button has at that call,
 * or into the button itself when it has none. Lock menu choices leave the button only as action
 * messages.
 */
#include "toolkit/OrrinButton.h"

#include "toolkit/EmbeddedResources.h"
#include "toolkit/MouseButtons.h"
#include "toolkit/ParameterLockMenu.h"

namespace orrin
{

namespace
{
    constexpr int lightAfterReleaseMs = 80;
    constexpr int lockIconSize = 13;
}

OrrinButton::OrrinButton()
    : juce::ImageButton (juce::String()),
      lockIcon (juce::String()),
      lockImage (EmbeddedResources::image ("lock_png"))
{
    // The menu follows the button's look-and-feel from here, from attachToParameter and from
    // lookAndFeelChanged. The destructor clears it so the menu no longer refers to it.
    lockMenu.setLookAndFeel (&getLookAndFeel());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

OrrinButton::~OrrinButton()
{
    lockMenu.setLookAndFeel (nullptr);
}

//==============================================================================
void OrrinButton::initImages (const juce::Image& normalImage, const juce::Image& downImage,
                              int x, int y, juce::Button::Listener* buttonListener)
{
    setBounds (x, y, 50, 50);
    setButtonImages (normalImage, downImage, false, 1.0f);

    if (buttonListener != nullptr)
        addListener (buttonListener);

    recordImageSize (normalImage);
    // Fires on the press. Toggling is off, because a trigger's light is driven by mouseDown and
    // the timer instead.
    setTriggeredOnMouseDown (true);
    setClickingTogglesState (false);
}

void OrrinButton::attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                                     const juce::Image& normalImage, const juce::Image& downImage, int x, int y)
{
    setBounds (x, y, 50, 50);
    setButtonImages (normalImage, downImage, false, 1.0f);
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (true);

    parameter = parameterToUse;

    if (parameter != nullptr)
    {
        hasParameter = true;
        // The switch is on only strictly above 0.5, so a value of exactly 0.5 shows off.
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (parameter->getName (50));
    }

    // The divisor is checked before it is divided by. For example, a 100 x 60 image gives 50 x 30
    // at divisor 2, while a divisor of 5 falls back to 1 and gives 100 x 60. These bounds replace
    // the 50 x 50 set above.
    clampDivisor();
    setBounds (x, y, imageWidth / imageDivisor, imageHeight / imageDivisor);
    placeLockIcon();
    lockMenu.setLookAndFeel (&getLookAndFeel());
}

void OrrinButton::setButtonImages (const juce::Image& normalImage, const juce::Image& downImage, bool resize, float opacity)
{
    normal = normalImage;
    down = downImage;
    imageOpacity = opacity;

    // The hover image is left empty because paintButton draws only the normal or down copy. With
    // an alpha threshold of zero, the whole button takes clicks, not just its opaque pixels.
    setImages (true, true, true,
               normalImage, opacity, juce::Colour(),
               juce::Image(), opacity, juce::Colour(),
               downImage, opacity, juce::Colour(),
               0.0f);

    recordImageSize (normalImage);

    if (resize)
    {
        clampDivisor();
        // The resize keeps the button's position. The lock icon is placed again because
        // placeLockIcon reads the button's position.
        setSize (imageWidth / imageDivisor, imageHeight / imageDivisor);
        placeLockIcon();
    }
}

void OrrinButton::useHalfSizeImages()
{
    imageDivisor = 2;
    // The size is halved from the recorded image size. For example, 100 x 60 becomes 50 x 30 at
    // the same x and y.
    setBounds (getX(), getY(), imageWidth / 2, imageHeight / 2);
    placeLockIcon();
}

void OrrinButton::updateFromParameter()
{
    if (parameter != nullptr)
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
}

void OrrinButton::addListeners (juce::Button::Listener* buttonListener, juce::ActionListener* actionListener)
{
    if (buttonListener != nullptr)
        addListener (buttonListener);

    if (actionListener != nullptr)
        addActionListener (actionListener);
}

void OrrinButton::placeLockIcon()
{
    // In the parent, the icon sits beside the button rather than inside it. It is placed from the
    // button's present position, so it must be placed again after any later move.
    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (lockIcon);
        lockIcon.setBounds (getX() + 2, getY() + 2, lockIconSize, lockIconSize);
    }
    else
    {
        addChildComponent (lockIcon);
        lockIcon.setBounds (2, 2, lockIconSize, lockIconSize);
    }

    lockIcon.setImage (lockImage);
    // The icon ignores mouse clicks, so a click on it reaches the button underneath.
    lockIcon.setInterceptsMouseClicks (false, false);
}

void OrrinButton::clampDivisor() noexcept
{
    // Zero, negatives and anything above 3 become 1, which keeps the size calculations from
    // dividing by zero.
    if (imageDivisor < 1 || imageDivisor > 3)
        imageDivisor = 1;
}

void OrrinButton::recordImageSize (const juce::Image& normalImage) noexcept
{
    imageWidth = normalImage.getWidth();
    imageHeight = normalImage.getHeight();
}

//==============================================================================
void OrrinButton::rebuildLockMenu()
{
    lockMenu.clear();
    // The first entry depends on locked, so the menu is rebuilt before each showing.
    ParameterLockMenu::addEntries (lockMenu, locked, findColour (juce::Label::textColourId));
}

void OrrinButton::showLockMenu()
{
    rebuildLockMenu();
    ParameterLockMenu::showAtMouse (lockMenu, *this, [this] (int result) { lockMenuCallback (result); });
}

void OrrinButton::lockMenuCallback (int result)
{
    switch (result)
    {
        case ParameterLockMenu::lockItem:
            // locked is set whatever the binding, but the icon shows only for a bound button.
            // toFront keeps it above the button among the parent's children.
            locked = true;

            if (hasParameter)
            {
                lockIcon.setVisible (true);
                lockIcon.toFront (false);
            }

            // The button does nothing with the parameter itself. The update message lets listeners
            // read the new lock state.
            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        case ParameterLockMenu::unlockItem:
            if (hasParameter)
            {
                locked = false;
                lockIcon.setVisible (false);
            }

            sendActionMessage (ParameterLockMenu::updateMessage);
            break;

        // Lock All and Unlock All only forward a message; this button's own state is left as it
        // is.
        case ParameterLockMenu::lockAllItem:   sendActionMessage (ParameterLockMenu::lockAllMessage); break;
        case ParameterLockMenu::unlockAllItem: sendActionMessage (ParameterLockMenu::unlockAllMessage); break;
        default: break;
    }
}

//==============================================================================
void OrrinButton::mouseDown (const juce::MouseEvent& e)
{
    // The test uses the current modifier state rather than the event's, swapped first for
    // left-handed users so that their popup click is tested correctly.
    auto modifiers = juce::ModifierKeys::getCurrentModifiers();

    if (leftHanded)
        modifiers = MouseButtons::swapForLeftHanded (modifiers);

    if (MouseButtons::isPopupClick (modifiers))
    {
        // A popup click returns without calling the framework, so it never clicks the button,
        // whether bound or not.
        if (hasParameter)
            showLockMenu();

        return;
    }

    // A trigger lights on the press. Latching buttons leave toggling to the framework.
    if (! getClickingTogglesState())
        setToggleState (true, juce::dontSendNotification);

    juce::ImageButton::mouseDown (e);
}

void OrrinButton::mouseUp (const juce::MouseEvent& e)
{
    // The released button is no longer among the current modifiers here, so a plain release
    // of either button starts the timer.
    if (! MouseButtons::isPopupClick (juce::ModifierKeys::getCurrentModifiers()) && ! getClickingTogglesState())
        startTimer (lightAfterReleaseMs);

    // The framework's release runs after the timer has started, and timerCallback turns the light
    // off after 80 ms.
    juce::ImageButton::mouseUp (e);
}

void OrrinButton::timerCallback()
{
    // The timer is stopped in its own callback, so the light goes off once per release.
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}

void OrrinButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only a switch bound to a parameter follows the wheel. A button that runs an action
    // (randomizer, preset steps, save, delete, menus) would run it on one notch of a wheel
    // scrolled past it, and the randomizer and the preset steps throw the sound away.
    if (parameter == nullptr)
        return;

    // Up or left turns the switch on, and down or right turns it off. For example, deltaY 0.2
    // turns it on, deltaY -0.2 off, and deltas within 0.01 of zero change nothing.
    // sendNotification lets the listener write the parameter.
    if (wheel.deltaY > 0.01f || wheel.deltaX < -0.01f)
        setToggleState (true, juce::sendNotification);
    else if (wheel.deltaY < -0.01f || wheel.deltaX > 0.01f)
        setToggleState (false, juce::sendNotification);
}

juce::Image OrrinButton::getCurrentImage() const
{
    return getToggleState() ? down : normal;
}

void OrrinButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto image = getCurrentImage();

    if (! image.isValid())
        return;

    // Scaled to fit with its proportions kept and centred, as the framework lays out images.
    const int imageW = image.getWidth(), imageH = image.getHeight();
    const int w = getWidth(), h = getHeight();
    // For example, a 100 x 50 image in a 40 x 40 button gives imageRatio 0.5 and destRatio 1. The
    // height shrinks to 40 * 0.5 = 20, and the image is drawn at (0, 10), 40 x 20. jmax keeps a
    // zero-width button from dividing by zero.
    const float imageRatio = (float) imageH / (float) imageW;
    const float destRatio = (float) h / (float) juce::jmax (1, w);

    int newW = w, newH = h;

    if (imageRatio > destRatio)
        newW = juce::roundToInt ((float) h / imageRatio);
    else
        newH = juce::roundToInt ((float) w * imageRatio);

    getLookAndFeel().drawImageButton (g, &image, (w - newW) / 2, (h - newH) / 2, newW, newH,
                                      juce::Colour(), imageOpacity, *this);
}

void OrrinButton::visibilityChanged()
{
    juce::ImageButton::visibilityChanged();
    // The lock icon lives outside the button, so it has to follow the button's visibility by hand,
    // showing only while the button is locked.
    lockIcon.setVisible (isVisible() && locked);
}

void OrrinButton::lookAndFeelChanged()
{
    juce::ImageButton::lookAndFeelChanged();
    lockMenu.setLookAndFeel (&getLookAndFeel());
}

bool OrrinButton::keyPressed (const juce::KeyPress&)
{
    // Returning false means no key press reaches the framework's button handling, and every key
    // goes on to the parent.
    return false;
}

} // namespace orrin
