#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orrin
{

/** The image button of the editor: the parameter switches and the top-bar buttons.

    It shows its down image while its toggle state is on and its normal image otherwise. A
    latching switch toggles on each click and follows its parameter; a plain trigger button
    lights up from mouse down until 80 ms after mouse up. The wheel turns a switch bound to a
    parameter on (up) or off (down); a button that runs an action ignores it. A popup click on a bound button opens the parameter-lock menu, whose entries reach
    the window as action messages.

    The button never writes its parameter: its listener (the editor window) turns clicks into
    parameter changes.
*/
class OrrinButton : public juce::ImageButton,
                    public juce::ActionBroadcaster,
                    private juce::Timer
{
public:
    OrrinButton();
    ~OrrinButton() override;

    //==============================================================================
    /** A plain trigger button at (x, y), without a parameter and so without a lock menu. */
    void initImages (const juce::Image& normalImage, const juce::Image& downImage,
                     int x, int y, juce::Button::Listener* buttonListener);

    /** A parameter switch at (x, y) (null: an unbound latching button) shown at 1/divisor. */
    void attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                            const juce::Image& normalImage, const juce::Image& downImage, int x, int y);

    /** The two images at one opacity; with resize, the button takes their size / divisor. */
    void setButtonImages (const juce::Image& normalImage, const juce::Image& downImage, bool resize, float opacity);

    /** Divisor 2 and the size of the images halved. */
    void useHalfSizeImages();

    /** Toggle state from the parameter (on above 0.5), without notification. */
    void updateFromParameter();

    void addListeners (juce::Button::Listener* buttonListener, juce::ActionListener* actionListener);

    //==============================================================================
    /** Rebuilds the lock menu for the present state and shows it at the mouse. */
    void showLockMenu();

    /** Builds the lock menu: "Lock" or "Unlock", then "Lock All" and "Unlock All". */
    void rebuildLockMenu();

    /** Acts on a lock-menu result: 1 Lock, 2 Unlock, 3 Lock All, 4 Unlock All. */
    void lockMenuCallback (int result);

    const juce::PopupMenu& getLockMenu() const noexcept     { return lockMenu; }

    /** The down image while the toggle state is on, else the normal image. */
    juce::Image getCurrentImage() const;

    //==============================================================================
    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }

    void setHasParameter (bool isBound) noexcept            { hasParameter = isBound; }
    bool getHasParameter() const noexcept                   { return hasParameter; }
    void setLocked (bool shouldBeLocked) noexcept           { locked = shouldBeLocked; }
    bool isLocked() const noexcept                          { return locked; }
    void setLeftHanded (bool shouldSwapButtons) noexcept    { leftHanded = shouldSwapButtons; }
    bool isLeftHanded() const noexcept                      { return leftHanded; }

    /** 1 to 3; any other value counts as 1. */
    void setImageDivisor (int divisor) noexcept             { imageDivisor = divisor; }
    int getImageDivisor() const noexcept                    { return imageDivisor; }

    int getImageWidth() const noexcept                      { return imageWidth; }
    int getImageHeight() const noexcept                     { return imageHeight; }

    /** The 13 x 13 lock marker, kept in the button's parent beside the button. */
    juce::ImageComponent& getLockIcon() noexcept            { return lockIcon; }
    const juce::Image& getLockImage() const noexcept        { return lockImage; }

    /** Puts the lock icon at (x + 2, y + 2) in the parent (or at (2, 2) in the button
        while it has no parent), hidden, showing the lock image. */
    void placeLockIcon();

    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    bool keyPressed (const juce::KeyPress&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

private:
    void clampDivisor() noexcept;
    void recordImageSize (const juce::Image& normalImage) noexcept;

    int imageDivisor = 1;
    int imageWidth = 1;
    int imageHeight = 1;
    juce::ImageComponent lockIcon;
    juce::Image lockImage;
    juce::PopupMenu lockMenu;
    bool hasParameter = false;
    bool locked = false;
    bool leftHanded = false;
    juce::AudioProcessorParameter* parameter = nullptr;

    // The framework keeps its images to itself and picks one by press and hover; the button
    // picks by toggle state alone, so it keeps its own copies to draw.
    juce::Image normal, down;
    float imageOpacity = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinButton)
};

} // namespace orrin
