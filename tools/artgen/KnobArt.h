#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// One rotary knob drawn as a filmstrip: frames stacked top to bottom, frame k showing the value
// k / (frames - 1). The body and its shading stay put (the light does not turn with the knob);
// the grip ridges, the pointer and the value arc move.
struct KnobLook
{
    int frameWidth = 0, frameHeight = 0, frames = 0;
    juce::Point<float> centre;
    float bodyRadius = 0;   // outer edge of the ridged skirt
    float capRadius = 0;    // the machined top
    float arcRadius = 0;    // centre line of the value arc
    float arcThickness = 0;
    int ridges = 0;         // grip ridges around the skirt (0: a smooth skirt)
    float shadowDistance = 0, shadowBlur = 0;
    juce::uint32 seed = 1;
};

juce::Image drawKnobStrip (const KnobLook& look);

// One frame alone, for the tests and for contact sheets.
void drawKnobFrame (juce::Graphics& g, const KnobLook& look, float value,
                    const juce::Image& staticBase, const juce::Image& staticCap);

// The parts that do not move, drawn once per strip.
juce::Image drawKnobBase (const KnobLook& look);
juce::Image drawKnobCap (const KnobLook& look);

} // namespace artgen
