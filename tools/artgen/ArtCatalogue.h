#pragma once

#include <juce_graphics/juce_graphics.h>
#include <functional>
#include <vector>

namespace artgen
{

// Every picture the generator can draw, by the file name the editor reads it under. cost ranks
// the slow ones first, so the longest job starts at once when they are drawn in parallel. A
// knob filmstrip (frames above 1) can also be written as its frames, under its stem followed by
// ".frames" ("big_knob.frames").
struct Picture
{
    juce::String name;
    int cost = 1;
    std::function<juce::Image()> draw;
    int frames = 1;
};

std::vector<Picture> catalogue (const juce::File& boldFont);

} // namespace artgen
