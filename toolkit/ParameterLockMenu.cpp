#include "toolkit/ParameterLockMenu.h"

#include "toolkit/EmbeddedResources.h"

namespace orrin
{

void ParameterLockMenu::addEntries (juce::PopupMenu& menu, bool locked, juce::Colour iconColour)
{
    if (locked)
        menu.addItem (unlockItem, TRANS ("Unlock"), true, false, EmbeddedResources::drawableInColour ("locksolid_svg", iconColour));
    else
        menu.addItem (lockItem, TRANS ("Lock"), true, false, EmbeddedResources::drawableInColour ("unlocksolid_svg", iconColour));

    menu.addSeparator();
    menu.addItem (lockAllItem, TRANS ("Lock All"));
    menu.addItem (unlockAllItem, TRANS ("Unlock All"));
}

void ParameterLockMenu::showAtMouse (juce::PopupMenu& menu, juce::Component& target, std::function<void (int)> onChosen)
{
    // Controls are built before they are placed in the editor, and placing a component sends
    // it no look-and-feel change: the menu takes the look-and-feel in force now.
    menu.setLookAndFeel (&target.getLookAndFeel());

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target)
                                                  .withMousePosition()
                                                  .withStandardItemHeight (24),
                        [safeTarget = juce::Component::SafePointer<juce::Component> (&target),
                         onChosen = std::move (onChosen)] (int result)
                        {
                            if (safeTarget != nullptr && result != 0)
                                onChosen (result);
                        });
}

} // namespace orrin
