/*
 * Swaps the button flags for the left-handed option, decides which presses ask for a menu, and
 * rebuilds an event with new flags.
 */
#include "toolkit/MouseButtons.h"

namespace orrin
{

juce::ModifierKeys MouseButtons::swapForLeftHanded (juce::ModifierKeys modifiers) noexcept
{
    // When both buttons are down the press counts as right, and the result keeps only the left
    // flag.
    if (modifiers.isRightButtonDown())
        return modifiers.withoutFlags (juce::ModifierKeys::rightButtonModifier)
                        .withFlags (juce::ModifierKeys::leftButtonModifier);

    return modifiers.withoutFlags (juce::ModifierKeys::leftButtonModifier)
                    .withFlags (juce::ModifierKeys::rightButtonModifier);
}

bool MouseButtons::isPopupClick (juce::ModifierKeys modifiers) noexcept
{
    // The flags are taken as given, so a left-handed swap done before this call changes the answer
    // for a plain left or right press.
    return modifiers.isRightButtonDown() || modifiers.isCtrlDown();
}

juce::MouseEvent MouseButtons::withModifiers (const juce::MouseEvent& e, juce::ModifierKeys modifiers)
{
    // Every field except the modifiers is copied, including the click count and whether the mouse
    // was dragged.
    return { e.source, e.position, modifiers, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
             e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition, e.mouseDownTime,
             e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown() };
}

} // namespace orrin
