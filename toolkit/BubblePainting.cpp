/*
 * Draws the bubble body and its value text in colours looked up on the given component, so a
 * bubble follows whatever palette that component resolves.
 */
#include "toolkit/BubblePainting.h"

namespace orrin
{

void BubblePainting::body (juce::Graphics& g, const juce::Component& colourSource,
                           juce::Rectangle<float> area, float cornerSize)
{
    g.setColour (colourSource.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (colourSource.findColour (juce::BubbleComponent::outlineColourId));
    // The outline is drawn after the fill, so it sits on top of the body's edge.
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}

void BubblePainting::valueText (juce::Graphics& g, const juce::Component& colourSource, const juce::Font& font,
                                const juce::String& text, juce::Rectangle<int> area)
{
    g.setFont (font);
    g.setColour (colourSource.findColour (juce::TooltipWindow::textColourId));
    // The text is limited to one line; text too wide for the area is shrunk or cut down by
    // drawFittedText.
    g.drawFittedText (text, area, juce::Justification::centred, 1);
}

} // namespace orrin
