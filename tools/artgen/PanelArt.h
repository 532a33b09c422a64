#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// The panel behind every control, drawn at twice the 1030 x 600 layout so it stays sharp on
// high-density screens: the top bar, the recessed sections with the places of their titles, the
// selector's well and ring, the lamp sockets of the layer strip.
juce::Image drawBackground (int width, int height);

} // namespace artgen
