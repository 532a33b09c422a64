#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// The selector: a dark bezel ring with an open centre, so the bank artwork under it shows
// through; 169 frames of 716 x 716. The frames hold only what moves (the bezel's finger dimples,
// its pointer and the value arc): the panel picture carries the bezel, the artwork discs the
// bezel's shadow on them.
juce::Image drawSelectorStrip (int frameSize, int frames);
void drawSelectorFrame (juce::Graphics& g, int frameSize, float value);

// The parts of the selector that never move, drawn into the panel picture under the strip:
// the bezel ring and the groove of the value arc. half is the selector's half size.
void drawSelectorBezel (juce::Graphics& g, juce::Point<float> centre, float half);

// Bank artwork under the selector: textured discs, transparent outside; number 1..7.
juce::Image drawArtDisc (int number, int size);

// Radius of the disc and of the bezel's opening, as fractions of the picture's half size.
constexpr float artDiscRadius = 287.0f / 358.0f;
constexpr float bezelInnerRadius = 284.0f / 358.0f;
constexpr float bezelOuterRadius = 318.0f / 358.0f;
constexpr float selectorArcRadius = 334.0f / 358.0f;
constexpr float selectorArcThickness = 10.0f / 358.0f;

} // namespace artgen
