#pragma once

#include "toolkit/FrameSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orrin
{

/** The rotary control of the editor: one frame of a filmstrip, chosen from the value.

    The frames come from a FrameSource: a strip in memory, or the image store, which decodes a
    frame when it is first drawn. A frame that is not there yet is stood in for by the nearest
    one that is, and the knob paints again when frames arrive.

    A knob is bound to a parameter but never writes it while it is dragged, wheeled or reset:
    its listener (the editor window) turns drag start, value changes and drag end into the
    parameter's change gesture, and pulls the parameter back into the knob while it is not
    pressed. Only the Edit Value box writes the parameter itself.

    While the knob is used it shows a value bubble (popup mode 1: the framework's bubble with an
    arrow; 2: a rounded bubble below the knob; 3: none, and no menus either). A popup click
    opens a context menu with "Edit Value" and the parameter lock, whose entries reach the
    window as action messages. The bubbles and the Edit Value box are children of the popup
    parent (the window); without one they are made but never on screen.
*/
class OrrinKnob : public juce::Slider,
                  public juce::ActionBroadcaster
{
public:
    class PopupDisplayComponent;
    class OrrinBubbleKnob;
    class OrrinBubbleEditValueKnob;

    explicit OrrinKnob (const juce::String& name);
    ~OrrinKnob() override;

    //==============================================================================
    /** Binds the knob (null: an unbound knob reading "na"), sets its frames and places it. */
    void attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                            std::shared_ptr<FrameSource> frameSource, int x, int y);

    /** As above, with the frames cut from a filmstrip held in memory. */
    void attachToParameter (juce::AudioProcessorParameter* parameterToUse,
                            const juce::Image& filmstripImage, int numFrames, int x, int y);

    /** All frames stacked top to bottom (horizontal strips are not used by the editor). */
    void setFilmstrip (const juce::Image& image, int numFrames, bool horizontal);

    /** Where the frames come from; null draws nothing. */
    void setFrames (std::shared_ptr<FrameSource> frameSource);

    /** Whether the frame for the present value can be drawn now; a missing one is asked for. */
    bool hasFrameReady();

    /** Places the knob at (x, y) with the size of one frame shown at 1/divisor. */
    void setKnobBounds (int x, int y);

    /** A new slider range (a parameter whose usable range changes). */
    void setKnobRange (double minimum, double maximum, double interval);

    /** The parameter's own text (maximum length 4), or "na" without a parameter. */
    juce::String getTextFromValue (double value) override;

    //==============================================================================
    /** Opens (or refreshes) the Edit Value box below the knob and gives it the focus. */
    void showEditValueBox();

    /** Deletes the bubbles and the Edit Value box at once (a knob that is hidden). */
    void deletePopups();

    /** Builds the context menu for the present state: "Edit Value" when editable, the
        "Parameter Lock" submenu when lockable. */
    void rebuildContextMenu();

    /** Rebuilds the context menu and shows it at the mouse. */
    void showContextMenu();

    /** Acts on a context-menu result: 1 Lock, 2 Unlock, 3 Lock All, 4 Unlock All, 8 Edit Value. */
    void contextMenuResult (int result);

    /** The context menu as last built. */
    const juce::PopupMenu& getContextMenu() const noexcept     { return contextMenu; }

    //==============================================================================
    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }
    bool hasParameter() const noexcept                      { return hasBoundParameter; }
    bool isPressed() const noexcept                         { return pressed; }

    void setImageDivisor (int divisor) noexcept             { imageDivisor = divisor; }
    int getImageDivisor() const noexcept                    { return imageDivisor; }

    void setEditable (bool shouldBeEditable) noexcept       { editable = shouldBeEditable; }
    bool isEditable() const noexcept                        { return editable; }
    void setEditBoxWidth (int width) noexcept               { editBoxWidth = width; }

    void setLockable (bool shouldBeLockable) noexcept       { lockable = shouldBeLockable; }
    bool isLockable() const noexcept                        { return lockable; }
    void setLocked (bool shouldBeLocked) noexcept           { locked = shouldBeLocked; }
    bool isLocked() const noexcept                          { return locked; }
    void setExcluded (bool shouldBeExcluded) noexcept       { excluded = shouldBeExcluded; }
    bool isExcluded() const noexcept                        { return excluded; }

    /** The 13 x 13 lock marker; the window adds it to the knob's parent beside the knob. */
    juce::ImageComponent& getLockIcon() noexcept            { return lockIcon; }
    const juce::Image& getLockImage() const noexcept        { return lockImage; }

    void setLeftHanded (bool shouldSwapButtons) noexcept    { leftHanded = shouldSwapButtons; }
    bool isLeftHanded() const noexcept                      { return leftHanded; }

    int getNumFrames() const noexcept                       { return frameCount; }
    int getFrameWidth() const noexcept                      { return frameWidth; }
    int getFrameHeight() const noexcept                     { return frameHeight; }

    /** 1 framework bubble, 2 rounded bubble, 3 no popup and no menus. */
    void setPopupMode (int mode) noexcept                   { popupMode = mode; }
    int getPopupMode() const noexcept                       { return popupMode; }

    void setBubbleAlpha (float alpha) noexcept              { bubbleAlpha = alpha; }
    float getBubbleAlpha() const noexcept                   { return bubbleAlpha; }
    void setBubbleDistance (int distance, int arrow) noexcept { bubbleDistance = distance; arrowLength = arrow; }
    void setBubblePlacement (int placement) noexcept        { bubblePlacement = placement; }
    void setBubbleOffset (float x, float y) noexcept        { bubbleOffsetX = x; bubbleOffsetY = y; }
    void setBubbleHidden (bool shouldHide) noexcept         { bubbleHidden = shouldHide; }
    bool isBubbleHidden() const noexcept                    { return bubbleHidden; }

    void setPopupParent (juce::Component* parent) noexcept  { popupParent = parent; }
    juce::Component* getPopupParent() const noexcept        { return popupParent.getComponent(); }

    /** The popups, when they exist (they are made on first use). */
    PopupDisplayComponent* getPopupDisplay() const noexcept;
    OrrinBubbleKnob* getValueBubble() const noexcept;
    OrrinBubbleEditValueKnob* getEditValueBox() const noexcept;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;

private:
    friend class PopupDisplayComponent;

    enum class PopupEvent { press, drag, wheel };

    int effectiveDivisor() const noexcept                   { return juce::jmax (1, imageDivisor); }
    int frameForValue() const;
    void repaintWhenFramesArrive();
    void stopWaitingForFrames();
    void plainPress (const juce::MouseEvent&);
    void stepDiscreteValue (const juce::MouseWheelDetails&);
    void showPopupFor (PopupEvent);
    void showModeOneBubble (bool onlyWhenNew);
    OrrinBubbleKnob& showModeTwoBubble();
    void closeEditValueBoxNow();
    void forgetPopupDisplay();

    //==============================================================================
    int imageDivisor = 1;
    bool pressed = false;
    bool editable = false;
    int editBoxWidth = -1;
    bool lockable = false;
    bool locked = false;
    juce::ImageComponent lockIcon;
    juce::Image lockImage;
    bool hasBoundParameter = false;
    bool excluded = false;
    int frameWidth = 0, frameHeight = 0;
    bool leftHanded = false;
    std::shared_ptr<FrameSource> frames;
    int frameCount = 0, lastFrameIndex = 0;
    int lastPaintedFrame = -1;   // how far the value moves from paint to paint
    double range = 1.0;             // slider maximum - minimum, cached for painting
    juce::PopupMenu contextMenu;
    juce::AudioProcessorParameter* parameter = nullptr;
    int popupMode = 1;
    float bubbleAlpha = 0.95f;
    int bubbleDistance = 10, arrowLength = 15;
    std::unique_ptr<PopupDisplayComponent> popupDisplay;
    std::unique_ptr<OrrinBubbleKnob> valueBubble;
    bool bubbleHidden = false;
    std::unique_ptr<OrrinBubbleEditValueKnob> editValueBox;
    float bubbleOffsetX = 0.0f, bubbleOffsetY = 0.0f;
    juce::Component::SafePointer<juce::Component> popupParent;
    int bubblePlacement = 15;       // framework bubble placement bits: above 1, below 2, left 4, right 8

    // Whether the framework slider saw the present press. A press it did not see (Alt reset,
    // Shift edit, menu) must not reach its drag handling, which would move the value outside
    // any change gesture.
    bool sliderOwnsPress = false;

    // Set when the release of a double-click's second press has already returned the knob to
    // its double-click value; the framework's double-click call that follows then leaves it.
    bool resetAtDoubleClickRelease = false;

    /** Paints the knob again once the frames it waits for may have arrived. */
    struct ArrivalWatch : juce::ChangeListener
    {
        explicit ArrivalWatch (OrrinKnob& knobToRepaint) : knob (knobToRepaint) {}
        void changeListenerCallback (juce::ChangeBroadcaster* arrivals) override;
        OrrinKnob& knob;
    };

    ArrivalWatch arrivalWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinKnob)
};

} // namespace orrin
