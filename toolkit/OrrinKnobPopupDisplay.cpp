/*
 * Supplies the knob's mode-1 value bubble with its text, size and painting. updatePosition reads
 * the owner's value text, shows the bubble and points it at the knob; the framework then sizes it
 * through getContentSize and draws it through paintContent. Once its timer is started and fires,
 * the knob forgets it and the bubble is deleted.
 */
#include "toolkit/OrrinKnobPopupDisplay.h"

#include "toolkit/BubblePainting.h"

namespace orrin
{

OrrinKnob::PopupDisplayComponent::PopupDisplayComponent (OrrinKnob& k)
    : owner (k),
      font (k.getLookAndFeel().getSliderPopupFont (k)),
      alpha (k.bubbleAlpha)
{
    setAlwaysOnTop (true);
    setAllowedPlacement (owner.getLookAndFeel().getSliderPopupPlacement (owner));
    setAllowedPlacement (owner.bubblePlacement);
    setLookAndFeel (&owner.getLookAndFeel());
    // Alpha is copied from the knob once, so a later setBubbleAlpha only reaches bubbles made
    // after it.
    setAlpha (alpha);
}

void OrrinKnob::PopupDisplayComponent::updatePosition()
{
    setVisible (true);
    // The text is set before setPosition, because placing the bubble measures its content through
    // getContentSize.
    text = owner.getTextFromValue (owner.getValue());
    setPosition (&owner, owner.bubbleDistance, owner.arrowLength);
    repaint();
}

void OrrinKnob::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    // 18 px of side padding; height is 1.6 font heights, so a 14 px font gives 22.
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void OrrinKnob::PopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    BubblePainting::valueText (g, owner, font, text, { 0, 0, width, height });
}

void OrrinKnob::PopupDisplayComponent::timerCallback()
{
    // Deletes this object: nothing may touch a member after the call.
    owner.forgetPopupDisplay();
}

} // namespace orrin
