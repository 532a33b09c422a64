/*
 * Swaps the mouse-button flags for the left-handed option and rebuilds a mouse event around new
 * flags.
 */
#include "toolkit/LeftHandedMouse.h"

namespace orrin
{

juce::ModifierKeys LeftHandedMouse::swapButtons (juce::ModifierKeys modifiers) noexcept
{
    // When both buttons are down the press counts as right, and the result carries only the left
    // flag.
    if (modifiers.isRightButtonDown())
        return modifiers.withoutFlags (juce::ModifierKeys::rightButtonModifier)
                        .withFlags (juce::ModifierKeys::leftButtonModifier);

    return modifiers.withoutFlags (juce::ModifierKeys::leftButtonModifier)
                    .withFlags (juce::ModifierKeys::rightButtonModifier);
}

juce::MouseEvent LeftHandedMouse::withModifiers (const juce::MouseEvent& e, juce::ModifierKeys modifiers)
{
    // Every field except the modifiers is copied from the original event, including its click
    // count and drag state.
    return { e.source, e.position, modifiers, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
             e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition, e.mouseDownTime,
             e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown() };
}

} // namespace orrin
