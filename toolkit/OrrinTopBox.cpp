/*
 * Paints the top bar's rounded frame, fill then outline, over its bounds and lets all mouse clicks
 * pass through.
 */
#include "toolkit/OrrinTopBox.h"

#include "toolkit/RoundedFrame.h"

namespace orrin
{

OrrinTopBox::OrrinTopBox()
{
    setInterceptsMouseClicks (false, false);
}

void OrrinTopBox::paint (juce::Graphics& g)
{
    RoundedFrame::fill (g, getLocalBounds(), cornerSize, fillColour);
    RoundedFrame::outline (g, getLocalBounds(), cornerSize, lowerEdgeColour, outlineColour);
}

} // namespace orrin
