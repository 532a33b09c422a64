#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orrin
{

/** The drawing the rounded panels share: a fill one pixel short of the bottom, and two
    outlines, the lower one a pixel taller so that it shows as a lighter edge under the frame. */
struct RoundedFrame
{
    /** Fills (1, 1, w - 2, h - 3). */
    static void fill (juce::Graphics& g, juce::Rectangle<int> bounds, int cornerSize, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (1.0f, 1.0f, (float) (bounds.getWidth() - 2), (float) (bounds.getHeight() - 3),
                                (float) cornerSize);
    }

    /** Outlines (1, 1, w - 2, h - 2) in the edge colour, then (1, 1, w - 2, h - 3) over it. */
    static void outline (juce::Graphics& g, juce::Rectangle<int> bounds, int cornerSize,
                         juce::Colour lowerEdge, juce::Colour frame)
    {
        const auto w = (float) (bounds.getWidth() - 2);
        g.setColour (lowerEdge);
        g.drawRoundedRectangle (1.0f, 1.0f, w, (float) (bounds.getHeight() - 2), (float) cornerSize, 1.0f);
        g.setColour (frame);
        g.drawRoundedRectangle (1.0f, 1.0f, w, (float) (bounds.getHeight() - 3), (float) cornerSize, 1.0f);
    }
};

} // namespace orrin
