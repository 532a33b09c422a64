/*
 * Shows the knob's value text in a rounded bubble below the knob. update ends any running fade,
 * takes the knob's text for its present value, and sets the bubble's size and place from the font.
 * fadeIn starts from zero only while alpha is below the target. The timer's callback fades the
 * bubble out again.
 */
#include "toolkit/OrrinBubbleKnob.h"

#include "toolkit/BubblePainting.h"
#include "toolkit/PopupFade.h"

namespace orrin
{

OrrinKnob::OrrinBubbleKnob::OrrinBubbleKnob (OrrinKnob& k)
    : owner (k),
      font (k.getLookAndFeel().getSliderPopupFont (k)),
      targetAlpha (k.bubbleAlpha)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&owner.getLookAndFeel());
    setAlpha (0.0f);
    setVisible (false);
}

void OrrinKnob::OrrinBubbleKnob::update()
{
    // Passing true moves any running animation straight to its end, so the bounds set below are
    // not overwritten by an animation that is still moving the component.
    animator.cancelAnimation (this, true);
    text = owner.getTextFromValue (owner.getValue());

    const int textWidth = font.getStringWidth (text);
    const int width = textWidth + 21;
    const int height = (int) (font.getHeight() * 1.6f) + 3;
    // The bubble is centred under the knob. For example, text 30 wide makes the bubble 51 wide; on
    // a knob 40 wide the bubble starts (40 - 30 - 20) / 2 = -5 pixels, that is 5 pixels left of
    // the knob.
    const int x = owner.getX() + (int) owner.bubbleOffsetX + (owner.getWidth() - textWidth - 20) / 2;
    const int y = owner.getY() + (int) owner.bubbleOffsetY + owner.getHeight() + 5;

    setBounds (x, y, width, height);
    repaint();
}

void OrrinKnob::OrrinBubbleKnob::fadeIn()
{
    if (getAlpha() < targetAlpha)
    {
        stopTimer();
        PopupFade::fadeInFromZero (animator, *this, targetAlpha);
    }
}

void OrrinKnob::OrrinBubbleKnob::fadeOut()
{
    stopTimer();
    PopupFade::fadeOut (animator, *this);
}

void OrrinKnob::OrrinBubbleKnob::timerCallback()
{
    fadeOut();
}

void OrrinKnob::OrrinBubbleKnob::paint (juce::Graphics& g)
{
    // With bubbleHidden set, nothing is painted, though the bounds and fades still run.
    if (owner.bubbleHidden)
        return;

    BubblePainting::body (g, owner, { 1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f }, 7.0f);
    BubblePainting::valueText (g, owner, font, text, getLocalBounds());
}

} // namespace orrin
