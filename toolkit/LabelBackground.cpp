/*
 * Paints a teal rounded plate inset one pixel from its bounds, cached as an image, and lets clicks
 * pass through.
 */
#include "toolkit/LabelBackground.h"

LabelBackground::LabelBackground()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void LabelBackground::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff466469));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, 5.0f);
}

void LabelBackground::resized() { repaint(); }
