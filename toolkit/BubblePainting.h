#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** What the toolkit's bubbles draw alike, in the bubble colours of the palette as the given
    component finds them (its own colours first, then its look-and-feel's). */
struct BubblePainting
{
    /** A rounded body filled in the bubble background colour and outlined, line 1, in the
        bubble outline colour. */
    static void body (juce::Graphics&, const juce::Component& colourSource,
                      juce::Rectangle<float> area, float cornerSize);

    /** One line of value text, centred and shrunk to fit, in the tooltip text colour. */
    static void valueText (juce::Graphics&, const juce::Component& colourSource, const juce::Font&,
                           const juce::String& text, juce::Rectangle<int> area);
};

} // namespace orrin
