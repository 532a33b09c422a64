#pragma once

#include "processor/OrrinParameterChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orrin
{

/** The combo box for a choice parameter (the bank box, and the filter box built on it).

    It shows the selected choice's text; a click in its middle opens the framework's list, a
    click near an edge steps to the previous or next enabled item with wrap-around (at most one
    item per 100 ms; faster clicks collapse into one deferred step). Two chevron arrows fade in
    while the mouse is over the box. A popup click opens the parameter-lock menu, whose entries
    reach the window as action messages.

    The box never writes its parameter: its combo-box listener (the window) writes the value of
    getSelectedValueNormalised(). Item ids are choice index + 1, so the items must carry the ids
    1..N in choice order. For a second after a step, and while the list is open, the window's
    refresh leaves the box alone, so a choice just made is not overwritten before the host has
    taken it.
*/
class OrrinBox : public juce::ComboBox,
                 public juce::ActionBroadcaster,
                 public juce::MultiTimer
{
public:
    /** Timer ids. */
    enum TimerId
    {
        arrowHighlightTimer = 0,    // 250 ms after a step: arrows back to their hover alpha
        listOpenTimer = 1,          // polls the open list, then holds updates 50 ms more
        holdUpdatesTimer = 2,       // parameter updates held off after a step or the list
        stepSpacingTimer = 10,      // at most one applied step per 100 ms
        deferredStepTimer = 11      // applies the step that came while stepping was held
    };

    OrrinBox();
    ~OrrinBox() override;

    //==============================================================================
    /** Binds the box (after its items are added) and places it. */
    void attachToParameter (OrrinParameterChoice* parameterToUse, int x, int y, int width, int height);

    void addListeners (juce::ComboBox::Listener* boxListener, juce::ActionListener* actionListener);

    /** Adds an enabled item; a valid image is shown as its icon in the list. The flag is not
        used: items of a box take their tick from the selection. */
    void addItemWithImage (const juce::String& text, int itemId, const juce::Image& image, bool flag);

    void clearItems (juce::NotificationType notification);

    /** Selects the parameter's choice without notification; unless forced, not while a step
        or the open list holds updates off. */
    void updateFromParameter (bool force);

    /** The parameter's normalised value for the selected item (0 without a parameter). */
    float getSelectedValueNormalised() const;

    /** One step to the next / previous enabled item, wrapping around. */
    void selectNextItem();
    void selectPreviousItem();

    /** Arrows on or off; edge zones make the outer fifths step (else the halves); size -1
        fits the arrows to the box height. */
    void setArrows (bool enabled, bool edgeZones, int size);

    void setTextHeight (float height);
    float getTextHeight() const noexcept                    { return textHeight; }

    //==============================================================================
    /** Builds the lock menu: the "Parameter" submenu when lockable. */
    void rebuildLockMenu();

    /** Rebuilds the lock menu and shows it at the mouse. */
    void showLockMenu();

    /** Acts on a lock-menu result: 5 Lock, 6 Unlock, 7 Lock All, 8 Unlock All. */
    void lockMenuResult (int result);

    const juce::PopupMenu& getLockMenu() const noexcept     { return lockMenu; }

    //==============================================================================
    OrrinParameterChoice* getParameter() const noexcept     { return parameter; }

    void setLeftHanded (bool shouldSwapButtons) noexcept    { leftHanded = shouldSwapButtons; }
    bool isLeftHanded() const noexcept                      { return leftHanded; }
    void setLockable (bool shouldBeLockable) noexcept       { lockable = shouldBeLockable; }
    bool isLockable() const noexcept                        { return lockable; }
    void setLocked (bool shouldBeLocked) noexcept           { locked = shouldBeLocked; }
    bool isLocked() const noexcept                          { return locked; }
    void setExcludedFromRandomizer (bool excluded) noexcept { excludedFromRandomizer = excluded; }
    bool isExcludedFromRandomizer() const noexcept          { return excludedFromRandomizer; }

    /** The 13 x 13 padlock in the top-left corner, shown while locked. */
    juce::ImageComponent& getLockIndicator() noexcept       { return lockIndicator; }

    bool areArrowsEnabled() const noexcept                  { return arrowsEnabled; }
    void setArrowInset (int inset) noexcept                 { arrowInset = inset; }

    /** The squares the arrows are fitted into (set by setArrows). */
    juce::Rectangle<int> getLeftArrowArea() const noexcept  { return leftArrowArea; }
    juce::Rectangle<int> getRightArrowArea() const noexcept { return rightArrowArea; }

    /** True while the arrows fade in or out. */
    bool areArrowsFading() const noexcept                   { return animator.isAnimating(); }

    /** The arrow drawings; null without arrows or without their artwork. */
    juce::Drawable* getLeftArrow() const noexcept           { return leftArrow.get(); }
    juce::Drawable* getRightArrow() const noexcept          { return rightArrow.get(); }

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    juce::MouseCursor getMouseCursor() override;
    void resized() override;
    void timerCallback (int timerId) override;

private:
    void step (bool forward);
    void fadeArrowsTo (float alpha);
    std::unique_ptr<juce::Drawable> makeArrow (const char* resourceName, juce::Rectangle<int> area);
    static void lockMenuCallback (int result, OrrinBox* box);

    bool leftHanded = false;
    bool lockable = false;
    bool locked = false;
    bool excludedFromRandomizer = false;
    juce::ImageComponent lockIndicator;
    juce::Image lockIcon, unlockIcon, lockImage;
    juce::PopupMenu lockMenu;
    float textHeight = 14.0f;
    int pendingIndex = 0;
    std::unique_ptr<juce::Drawable> leftArrow, rightArrow;
    bool arrowsEnabled = false;
    bool edgeZones = false;
    int arrowSize = 20;
    int arrowInset = 0;
    juce::ComponentAnimator animator;
    int lastAppliedId = -1;
    OrrinParameterChoice* parameter = nullptr;
    juce::Rectangle<int> leftArrowArea, rightArrowArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinBox)
};

} // namespace orrin
