/*
 * Draws the bank card over a translucent veil and fades it out on a click. cardBounds() and
 * paint() both derive the layout from margin and the side s = height - reserve, so changing either
 * field moves the card, photo and texts together.
 */
#include "toolkit/InfoComponent.h"

#include "toolkit/OrrinLookAndFeel.h"

#include <cmath>

InfoComponent::InfoComponent()
{
    setBufferedToImage (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void InfoComponent::mouseDown (const juce::MouseEvent&)
{
    // A click after the card has fully faded does nothing, so the fade is not started again.
    if (getAlpha() > 0.0f)
        animator.fadeOut (this, 35);
}

juce::Rectangle<float> InfoComponent::cardBounds() const
{
    const auto s = getHeight() - reserve;

    if (s <= 0)
        return {};

    // The width is twice the side, floored to a whole pixel. With height 500 and the defaults, s
    // is 290 and the card is 580 by 290 at (105, 105).
    return { (float) margin, (float) margin, std::floor (2.0f * (float) s), (float) s };
}

void InfoComponent::paint (juce::Graphics& g)
{
    const auto m = (float) margin;
    const auto s = (float) (getHeight() - reserve);

    g.fillAll (juce::Colour (0xff1e2020).withAlpha (0.55f));

    const auto card = cardBounds();

    // When the reserve is at least the height, only the veil is drawn.
    if (card.isEmpty())
        return;

    juce::Path cardPath;
    cardPath.addRoundedRectangle (card, 3.0f);
    g.setColour (juce::Colour (0xff1e2020));
    g.fillPath (cardPath);
    g.setColour (juce::Colour (0xff000000));
    g.strokePath (cardPath, juce::PathStrokeType (1.5f));

    // The photo and the texts stay inside the card's rounded corners.
    juce::Path clip;
    // The clip is inset by one pixel, so the photo and texts drawn after it do not cover most of
    // the 1.5-pixel outline.
    clip.addRoundedRectangle (m + 1.0f, m + 1.0f, juce::jmax (card.getWidth() - 2.0f, 0.0f),
                              juce::jmax (s - 2.0f, 0.0f), 3.0f);
    g.reduceClipRegion (clip);

    if (photo.isValid())
        g.drawImage (photo, { m, m, s, s - 1.0f }, juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (0xffdadada));
    g.setFont (orrin::OrrinLookAndFeel::boldFont (22.0f));
    // The texts sit in the card's right half, 20 pixels in from each side of it: x = m + s + 20,
    // width s - 40.
    g.drawText (title, (int) (m + s + 20.0f), (int) (m + 20.0f), (int) (s - 40.0f), 20,
                juce::Justification::centred, true);

    g.setFont (orrin::OrrinLookAndFeel::regularFont (16.0f));
    g.drawMultiLineText (description, (int) (m + s + 20.0f), (int) (m + 80.0f), (int) (s - 40.0f),
                         juce::Justification::left, 10.0f);
}
