/*
 * Paints a 1.25-pixel dark rule three pixels down, with a four-pixel dot at its left end.
 */
#include "toolkit/LinkStraight.h"

LinkStraight::LinkStraight()
{
    setBufferedToImage (true);
}

void LinkStraight::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff191b1c));
    g.drawLine (2.0f, 3.0f, (float) getWidth() - 2.0f, 3.0f, 1.25f);
    g.fillEllipse (2.0f, 1.0f, 4.0f, 4.0f);
}
