#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The left-handed mouse option shared by knobs, buttons and boxes: the primary button opens
    the lock or context menu and the secondary one operates the control. */
struct LeftHandedMouse
{
    /** A press with the right button becomes a left-button press; any other press becomes a
        right-button press. The keyboard modifiers stay as they are. */
    static juce::ModifierKeys swapButtons (juce::ModifierKeys modifiers) noexcept;

    /** The same event carrying other modifier flags (the framework offers no such copy). */
    static juce::MouseEvent withModifiers (const juce::MouseEvent& event, juce::ModifierKeys modifiers);
};

} // namespace orrin
