#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** How knobs, buttons and boxes read the mouse buttons.

    With the left-handed mouse option the primary button opens the lock or context menu and
    the secondary one operates the control.
*/
struct MouseButtons
{
    /** The left-handed swap: a press with the right button becomes a left-button press; any
        other press becomes a right-button press. The keyboard modifiers stay as they are. */
    static juce::ModifierKeys swapForLeftHanded (juce::ModifierKeys modifiers) noexcept;

    /** A click that asks for a menu: the right button, or any button with ctrl held (the
        framework counts ctrl only on macOS; the controls count it everywhere). */
    static bool isPopupClick (juce::ModifierKeys modifiers) noexcept;

    /** The same event carrying other modifier flags (the framework offers no such copy). */
    static juce::MouseEvent withModifiers (const juce::MouseEvent& event, juce::ModifierKeys modifiers);
};

} // namespace orrin
