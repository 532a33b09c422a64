/*
 * Paints only the panel's two outlines, lighter lower edge first, and repaints on resize because
 * both follow the bounds.
 */
#include "toolkit/RoundedBoxFront.h"

#include "toolkit/RoundedFrame.h"

namespace orrin
{

RoundedBoxFront::RoundedBoxFront()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void RoundedBoxFront::paint (juce::Graphics& g)
{
    RoundedFrame::outline (g, getLocalBounds(), cornerSize, lowerEdgeColour, outlineColour);
}

void RoundedBoxFront::resized() { repaint(); }

} // namespace orrin
