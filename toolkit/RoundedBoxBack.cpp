/*
 * Paints only the panel's rounded fill; a resize repaints it, because the fill is computed from
 * the current bounds.
 */
#include "toolkit/RoundedBoxBack.h"

#include "toolkit/RoundedFrame.h"

namespace orrin
{

RoundedBoxBack::RoundedBoxBack()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void RoundedBoxBack::paint (juce::Graphics& g)
{
    RoundedFrame::fill (g, getLocalBounds(), cornerSize, fillColour);
}

void RoundedBoxBack::resized() { repaint(); }

} // namespace orrin
