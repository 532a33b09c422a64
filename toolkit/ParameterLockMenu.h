#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orrin
{

/** The parameter lock as the knob's and the button's menus offer it, and the messages every
    lockable control sends the window when one of its lock entries is chosen.

    The box offers the same four choices under ids of its own, with untranslated texts and
    picture icons, so it builds its entries itself and only shares the messages.
*/
struct ParameterLockMenu
{
    enum Item
    {
        lockItem = 1,
        unlockItem = 2,
        lockAllItem = 3,
        unlockAllItem = 4
    };

    /** The window's names for "this control's lock changed", "lock every control" and
        "unlock every control". */
    static constexpr const char* updateMessage = "LockParameterUpdate";
    static constexpr const char* lockAllMessage = "LockParameterAll";
    static constexpr const char* unlockAllMessage = "unLockParameterAll";

    /** "Unlock" with the closed padlock when locked, else "Lock" with the open one (padlocks
        drawn in iconColour); a separator; "Lock All"; "Unlock All". The texts are translated. */
    static void addEntries (juce::PopupMenu& menu, bool locked, juce::Colour iconColour);

    /** Shows the menu at the mouse with 24-pixel items in the target's present look-and-feel.
        A chosen item (not a dismissal) reaches onChosen, unless the target is gone by then. */
    static void showAtMouse (juce::PopupMenu& menu, juce::Component& target, std::function<void (int)> onChosen);
};

} // namespace orrin
