#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers every picture shares, so all of them agree on one light: it comes from the
// top left, highlights sit on upper-left edges and shadows fall to the lower right.
namespace artgen
{

// Direction shadows fall in, as a unit offset (down and to the right).
inline juce::Point<float> shadowDirection() { return { 0.55f, 0.83f }; }

// Start angle and sweep of every knob: from about seven o'clock clockwise to five o'clock.
constexpr float knobStartAngle = -2.6179939f; // -150 degrees from twelve o'clock
constexpr float knobSweep = 5.2359878f;       // 300 degrees

inline float knobAngle (float value) { return knobStartAngle + knobSweep * value; }

// The accent colours: the value arcs and the lit lamps.
const juce::Colour valueAccent { 0xff5cc8d2 };
const juce::Colour lampAmber { 0xffffb547 };
const juce::Colour faceplate { 0xff8e9190 };

juce::Image makeImage (int width, int height);

// A deterministic pseudo-random sequence (the pictures must be the same bytes on every run).
class Noise
{
public:
    explicit Noise (juce::uint32 seed) : state (seed * 2654435761u + 0x9e3779b9u) {}
    juce::uint32 nextInt();
    float nextFloat();           // 0..1
    float nextSigned() { return 2.0f * nextFloat() - 1.0f; }

private:
    juce::uint32 state;
};

// Smooth value noise on a lattice, and its fractal sum: the raw material of the textures.
float valueNoise (float x, float y, juce::uint32 seed);
float fractalNoise (float x, float y, int octaves, juce::uint32 seed);

// Soft shadow of a shape: the shape's coverage blurred by about blurRadius pixels, moved by
// offset and drawn in colour under what comes next.
void drawSoftShadow (juce::Graphics& g, const juce::Path& shape, juce::Point<float> offset,
                     float blurRadius, juce::Colour colour);

// A soft glow around a shape, drawn additively bright (the shape's coverage blurred).
void drawGlow (juce::Graphics& g, const juce::Path& shape, float blurRadius, juce::Colour colour);

// Fills a circle with a brushed-metal cap lit from the top left: a conical sheen plus the fine
// rings a lathe leaves. base is the mid tone; sheen how far the bright and dark sectors swing.
void fillMetalDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour base,
                    float sheen, juce::uint32 seed);

// Raised edge of a shape: light along the upper left, shade along the lower right.
void drawBevel (juce::Graphics& g, const juce::Path& shape, float width, float lightAlpha, float shadeAlpha);

// Recessed edge: the reverse of drawBevel (shade on the upper left, light on the lower right).
void drawInset (juce::Graphics& g, const juce::Path& shape, float width, float shadeAlpha, float lightAlpha);

// Brightness noise over the opaque pixels of an area, for a material that is not plastic-flat.
void addGrain (juce::Image& image, juce::Rectangle<int> area, float amount, juce::uint32 seed);

} // namespace artgen
