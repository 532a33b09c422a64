#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// Layer lamp: frames from off (0) to fully lit (frames - 1).
juce::Image drawLampStrip (int size, int frames);

// Padlock pictures: the marker on locked controls and the lock menu's icons.
juce::Image drawPadlock (bool open, int size, juce::Colour body);

// The product sticker under the performance section; boldFont is Open Sans Bold.
juce::Image drawSticker (int width, int height, const juce::File& boldFont);

} // namespace artgen
