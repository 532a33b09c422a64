#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// PNG bytes of an ARGB picture (RGBA, 8 bits, not interlaced). Our own encoder rather than the
// framework's: it picks each row's filter, compresses at the strongest zlib level and splits the
// tall filmstrips into pieces compressed in parallel. The bytes depend only on the picture.
juce::MemoryBlock encodePng (const juce::Image& image);

// Writes the PNG, leaving a file that already holds exactly these bytes untouched (so nothing
// downstream rebuilds for an unchanged picture). False on failure.
bool writePng (const juce::Image& image, const juce::File& file);

// Writes a vertical filmstrip as its frames: one PNG per frame, back to back, so that the
// editor can decode a single frame without the rest. Same rules as writePng.
bool writeFrames (const juce::Image& strip, int frames, const juce::File& file);

} // namespace artgen
