/*
 * Paints a section panel: the shared rounded fill first, then the two outlines over it, so the
 * frame sits on top.
 */
#include "toolkit/RoundedBox.h"

#include "toolkit/RoundedFrame.h"

namespace orrin
{

RoundedBox::RoundedBox()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void RoundedBox::paint (juce::Graphics& g)
{
    RoundedFrame::fill (g, getLocalBounds(), cornerSize, fillColour);
    RoundedFrame::outline (g, getLocalBounds(), cornerSize, lowerEdgeColour, outlineColour);
}

} // namespace orrin
