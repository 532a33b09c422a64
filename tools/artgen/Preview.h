#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// A mock of the finished panel from the pictures in folder, composed at the editor's layout
// (1030 x 600 points, drawn at scale), with fake titles and captions: for judging the artwork
// as a whole without building the plug-in.
juce::Image composePanelPreview (const juce::File& folder, const juce::File& boldFont, float scale);

// Every knob at a few values, every button off and on, the lamp and the small pictures.
juce::Image composeContactSheet (const juce::File& folder);

} // namespace artgen
