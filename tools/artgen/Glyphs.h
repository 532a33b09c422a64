#pragma once

#include <juce_graphics/juce_graphics.h>

// Icon shapes of the buttons, drawn in a 24 x 24 box and scaled to where they go. Each returns
// a filled outline (strokes already turned into areas), so one fill draws it.
namespace artgen::glyphs
{
juce::Path power();
juce::Path bell();
juce::Path moreDots();
juce::Path chevronUp();
juce::Path chevronDown();
juce::Path floppy();
juce::Path trash();
juce::Path dice();
juce::Path info();
juce::Path reload();
juce::Path note();
juce::Path softClipCurve();
juce::Path padlock (bool open);
juce::Path keyhole(); // cut out of the padlock's body in a darker colour

// The glyph scaled to fit a box centred in area, keeping its proportions.
juce::Path placed (const juce::Path& glyph, juce::Rectangle<float> area);
}
