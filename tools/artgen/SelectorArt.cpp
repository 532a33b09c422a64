/*
 * Draws the selector's pictures, which share the proportions and angles from Shading.h, with every
 * radius a fraction of half the picture's size. drawSelectorBezel paints the fixed groove of the
 * value arc and the metal bezel around the opening. drawSelectorStrip stacks one frame per value,
 * and drawSelectorFrame draws each one: a lit cursor in the groove, the dimples and a pointer bar,
 * all turned to the value's angle. drawArtDisc fills a disc pixel by pixel from one of seven
 * procedural textures mapped through a three-colour palette, then lays drawOpeningShade's shadow
 * and dark lip on top.
 */
#include "SelectorArt.h"
#include "Shading.h"

#include <cmath>

namespace artgen
{

// Even-odd filling makes the inner ellipse a hole, so the path is the annulus between inner and
// outer.
static juce::Path ring (juce::Point<float> c, float inner, float outer)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (outer * 2.0f, outer * 2.0f).withCentre (c));
    p.addEllipse (juce::Rectangle<float> (inner * 2.0f, inner * 2.0f).withCentre (c));
    p.setUsingNonZeroWinding (false);
    return p;
}

static juce::Path disc (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c));
    return p;
}

// The bezel's shadow on the artwork and the dark lip of the opening. They do not move, so they
// are part of the artwork discs rather than of the 169 frames.
static void drawOpeningShade (juce::Graphics& g, juce::Point<float> c, float half)
{
    const auto inner = half * bezelInnerRadius;
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip keeps the shadow inside the opening, reaching one pixel past its edge.
        g.reduceClipRegion (disc (c, inner + 1.0f));
        juce::Path outside;
        // A square reaching 40 pixels beyond the disc, with the opening cut out by even-odd
        // filling. Once clipped to the opening, its shadow shows only as a band along the
        // opening's rim, offset along shadowDirection().
        outside.addRectangle (juce::Rectangle<float> (half * 2.0f, half * 2.0f).withCentre (c).expanded (40.0f));
        outside.addEllipse (juce::Rectangle<float> (inner * 2.0f, inner * 2.0f).withCentre (c));
        outside.setUsingNonZeroWinding (false);
        drawSoftShadow (g, outside, shadowDirection() * (half * 0.03f), half * 0.045f, juce::Colours::black.withAlpha (0.75f));
    }
    g.setColour (juce::Colour (0xff0e0f10));
    // A 5-pixel dark stroke on radius inner + 2 draws the lip of the opening.
    g.drawEllipse (juce::Rectangle<float> ((inner + 2.0f) * 2.0f, (inner + 2.0f) * 2.0f).withCentre (c), 5.0f);
}

void drawSelectorBezel (juce::Graphics& g, juce::Point<float> c, float half)
{
    // Every radius is a fraction of half, half the picture's size, so the bezel scales with any
    // size it is drawn at.
    const auto inner = half * bezelInnerRadius, outer = half * bezelOuterRadius;
    const auto arcR = half * selectorArcRadius, arcT = half * selectorArcThickness;

    // Groove of the value arc, cut into the well floor.
    {
        juce::Path groove;
        // The groove covers the knob's whole range, knobSweep radians from knobStartAngle measured
        // clockwise from twelve o'clock. It is stroked 1.2 times the cursor's thickness, so the
        // cursor fits inside it.
        groove.addCentredArc (c.x, c.y, arcR, arcR, 0.0f, knobStartAngle, knobStartAngle + knobSweep, true);
        juce::Path grooveShape;
        juce::PathStrokeType (arcT * 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (grooveShape, groove);
        g.setColour (juce::Colour (0xff101112));
        g.fillPath (grooveShape);
        drawInset (g, grooveShape, arcT * 0.15f, 0.6f, 0.14f);
    }

    const auto bezel = ring (c, inner, outer);
    drawSoftShadow (g, bezel, shadowDirection() * (half * 0.03f), half * 0.04f, juce::Colours::black.withAlpha (0.65f));
    fillMetalDisc (g, c, outer, juce::Colour (0xff34373a), 0.11f, 4242);
    drawBevel (g, disc (c, outer), half * 0.012f, 0.35f, 0.55f);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (bezel);
        // The chamfer runs from dark at the upper left to light at the lower right. The clip to
        // the bezel keeps the stroke off the opening and leaves only its outer part on the ring.
        juce::ColourGradient chamfer (juce::Colours::black.withAlpha (0.55f), c + juce::Point<float> (-inner, -inner) * 0.7f,
                                      juce::Colours::white.withAlpha (0.4f), c + juce::Point<float> (inner, inner) * 0.7f, false);
        g.setGradientFill (chamfer);
        g.drawEllipse (juce::Rectangle<float> ((inner + half * 0.012f) * 2.0f, (inner + half * 0.012f) * 2.0f).withCentre (c), half * 0.02f);
    }
}

void drawSelectorFrame (juce::Graphics& g, int frameSize, float value)
{
    // Coordinates are local to one frame: the centre is the frame's middle, and every radius
    // scales with half.
    const auto half = (float) frameSize * 0.5f;
    const juce::Point<float> c (half, half);
    const auto inner = half * bezelInnerRadius, outer = half * bezelOuterRadius;
    const auto arcR = half * selectorArcRadius, arcT = half * selectorArcThickness;
    const auto angle = knobAngle (value);

    // A lit cursor travelling in the groove marks the position along the range (a cursor rather
    // than a filled arc: the frames stay small, and the artwork is what the eye should rest on).
    {
        const auto half_width = 0.09f;
        // The cursor spans 0.18 radians centred on angle. from is clamped so the whole cursor
        // stays in the groove: if angle - 0.09 would fall before knobStartAngle, the cursor starts
        // there instead, and near the end of the sweep it ends at the sweep's end.
        const auto from = juce::jlimit (knobStartAngle, knobStartAngle + knobSweep - 2.0f * half_width, angle - half_width);
        juce::Path cursor;
        cursor.addCentredArc (c.x, c.y, arcR, arcR, 0.0f, from, from + 2.0f * half_width, true);
        juce::Path cursorShape;
        juce::PathStrokeType (arcT, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (cursorShape, cursor);
        drawGlow (g, cursorShape, arcT * 1.2f, valueAccent.withAlpha (0.6f));
        g.setColour (valueAccent.brighter (0.3f));
        g.fillPath (cursorShape);
    }

    // Finger dimples around the bezel turn with it; each is dark on the side away from the light.
    const int dimples = 24;
    const auto mid = (inner + outer) * 0.5f, dimpleR = (outer - inner) * 0.2f;
    // There are 24 places, 15 degrees apart, that turn with angle. Starting at i = 1 skips the
    // pointer's own place, so 23 dimples are drawn.
    for (int i = 1; i < dimples; ++i)
    {
        const auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) dimples;
        const auto p = c.getPointOnCircumference (mid, a);
        // Flat fills only: each frame repeats them, and a gradient in every dimple of every
        // frame would multiply the strip's size for a barely visible difference.
        const auto r = juce::Rectangle<float> (dimpleR * 2.0f, dimpleR * 2.0f).withCentre (p);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        // A light copy offset 1.5 pixels down and right is drawn first and the dark disc covers
        // most of it, leaving only a thin highlight on the lower-right rim.
        g.fillEllipse (r.translated (1.5f, 1.5f));
        g.setColour (juce::Colour (0xff0c0d0e).withAlpha (0.8f));
        g.fillEllipse (r);
    }

    // Pointer: a bright bar across the bezel with a small lamp at its outer end.
    {
        juce::Path bar;
        // The bar runs along angle from 4 pixels outside the opening to 5 pixels inside the
        // bezel's outer edge.
        bar.startNewSubPath (c.getPointOnCircumference (inner + 4.0f, angle));
        bar.lineTo (c.getPointOnCircumference (outer - 5.0f, angle));
        juce::Path barShape;
        juce::PathStrokeType (half * 0.022f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (barShape, bar);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // Its shadow, shifted by 3 times shadowDirection(), is drawn first so it sits under the
        // bar.
        g.fillPath (barShape, juce::AffineTransform::translation (shadowDirection() * 3.0f));
        g.setColour (juce::Colour (0xfff4f1e8));
        g.fillPath (barShape);
    }
}

juce::Image drawSelectorStrip (int frameSize, int frames)
{
    // Frames are stacked vertically, each frameSize pixels square.
    auto strip = makeImage (frameSize, frameSize * frames);
    juce::Graphics g (strip);

    for (int k = 0; k < frames; ++k)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip and the origin confine each frame to its own slot, so no glow or shadow spills
        // into a neighbouring frame; ScopedSaveState restores both before the next frame.
        g.reduceClipRegion (0, k * frameSize, frameSize, frameSize);
        g.setOrigin (0, k * frameSize);
        // k / (frames - 1) runs from 0 at the first frame to 1 at the last; with 169 frames, frame
        // 84 gets 0.5.
        drawSelectorFrame (g, frameSize, (float) k / (float) (frames - 1));
    }

    return strip;
}

//==============================================================================
namespace
{
struct Palette
{
    juce::Colour a, b, c;

    // A three-stop gradient: below 0.5 it blends a into b, and from 0.5 on it blends b into c. t
    // 0.75 lands halfway from b to c, and t outside 0..1 is clamped first.
    juce::Colour at (float t) const
    {
        t = juce::jlimit (0.0f, 1.0f, t);
        return t < 0.5f ? a.interpolatedWith (b, t * 2.0f) : b.interpolatedWith (c, t * 2.0f - 1.0f);
    }
};

// Smoothstep: 0 at or below e0, 1 at or above e1, and an S-curve in between. With edges 0 and
// 0.22, x 0.11 gives t 0.5 and returns 0.5.
float smooth (float e0, float e1, float x)
{
    const auto t = juce::jlimit (0.0f, 1.0f, (x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Each style maps a point of the unit disc (u, v in -1..1) to a shade 0..1 and a highlight.
float texture (int number, float u, float v, juce::uint32 seed)
{
    // r and theta are the point's polar coordinates. v grows downward, as image rows do.
    const auto r = std::sqrt (u * u + v * v);
    const auto theta = std::atan2 (v, u);
    const auto pi = juce::MathConstants<float>::pi;

    // Numbers 1 to 6 pick their own style, and any other number gets the default.
    switch (number)
    {
        case 1: // ripples spreading on water
        {
            const auto warp = fractalNoise (u * 2.0f + 5.0f, v * 2.0f + 5.0f, 4, seed);
            // The sine repeats every 4/14 of the radius, about 3.5 rings out to the rim. The noise
            // bends them, and their contrast falls to 0.45 of full at r 1.
            return 0.5f + 0.5f * std::sin ((r * 14.0f + warp * 4.0f) * pi * 0.5f) * (1.0f - 0.55f * r);
        }
        case 2: // marbled bands
        {
            const auto warp = fractalNoise (u * 1.6f + 11.0f, v * 1.6f - 3.0f, 5, seed);
            return 0.5f + 0.5f * std::sin ((u * 3.0f + v * 1.2f + warp * 5.0f) * pi);
        }
        case 3: // drifting clouds of a nebula
        {
            const auto n = fractalNoise (u * 2.2f + 1.0f, v * 2.2f + 7.0f, 5, seed);
            const auto m = fractalNoise (u * 4.5f - 2.0f, v * 4.5f, 3, seed + 17);
            return juce::jlimit (0.0f, 1.0f, (n - 0.3f) * 1.9f * (0.75f + 0.5f * m));
        }
        case 4: // cells with bright walls
        {
            // About eight cells span the disc. Each of the nine cells around the point holds a
            // feature point jittered by noise, and d1 and d2 track the nearest and second-nearest
            // distances.
            const auto x = u * 4.0f + 8.0f, y = v * 4.0f + 8.0f;
            const auto ix = std::floor (x), iy = std::floor (y);
            float d1 = 9.0f, d2 = 9.0f;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                {
                    const auto cx = ix + (float) i + valueNoise ((ix + (float) i) * 7.31f, (iy + (float) j) * 3.17f, seed) * 0.9f;
                    const auto cy = iy + (float) j + valueNoise ((ix + (float) i) * 5.13f, (iy + (float) j) * 9.71f, seed + 3) * 0.9f;
                    const auto d = std::hypot (x - cx, y - cy);
                    if (d < d1) { d2 = d1; d1 = d; }
                    else if (d < d2) { d2 = d; }
                }
            // Where d2 - d1 is near 0 the point is about equally far from two feature points,
            // which puts it on a wall; smooth gives 0 there and the shade is 1 - 0.25 d1. Further
            // inside a cell it drops by up to 0.8 more.
            return juce::jlimit (0.0f, 1.0f, 1.0f - smooth (0.0f, 0.22f, d2 - d1) * 0.8f - 0.25f * d1);
        }
        case 5: // spiral arms
        {
            // sin(3 theta) makes three arms, and the log term twists them more tightly towards the
            // centre. Adding 0.05 keeps the log finite at r 0.
            const auto arms = std::sin (3.0f * theta + std::log (r + 0.05f) * 5.0f
                                        + fractalNoise (u * 3.0f, v * 3.0f, 3, seed) * 2.0f);
            // A bright core: 0.35 is added at the centre, fading to nothing by r 0.35.
            return juce::jlimit (0.0f, 1.0f, 0.5f + 0.5f * arms * (0.4f + 0.6f * r) + 0.35f * (1.0f - smooth (0.0f, 0.35f, r)));
        }
        case 6: // contour lines of a landscape
        {
            const auto h = fractalNoise (u * 1.4f + 3.0f, v * 1.4f + 9.0f, 5, seed);
            // A contour line lies wherever sin(h * 28) nears 0. There smooth returns 0 and the
            // full 0.35 is added on top of the height.
            const auto lines = std::abs (std::sin (h * 28.0f));
            return juce::jlimit (0.0f, 1.0f, h * 0.9f + 0.35f * (1.0f - smooth (0.0f, 0.25f, lines)));
        }
        default: // curtains of an aurora
        {
            const auto sway = fractalNoise (u * 1.2f + 2.0f, v * 0.6f, 4, seed) * 3.0f;
            const auto curtain = 0.5f + 0.5f * std::sin ((u * 4.0f + sway) * pi);
            // The curtains fade in from v -0.9 to 0.2 and fade out from 0.3 to 1, so they hang
            // over the upper middle of the disc and vanish towards the bottom.
            const auto fall = smooth (-0.9f, 0.2f, v) * (1.0f - smooth (0.3f, 1.0f, v));
            return juce::jlimit (0.0f, 1.0f, curtain * fall * 1.1f + 0.1f * (1.0f - r));
        }
    }
}

Palette paletteFor (int number)
{
    // Dark, middle and light colours for each style, numbered as in texture, so any other number
    // gets the default in both.
    switch (number)
    {
        case 1:  return { juce::Colour (0xff0b2230), juce::Colour (0xff1f6f86), juce::Colour (0xffa8e4ec) };
        case 2:  return { juce::Colour (0xff2a1712), juce::Colour (0xff9a4d2e), juce::Colour (0xfff0d2a8) };
        case 3:  return { juce::Colour (0xff120c24), juce::Colour (0xff6a2a7a), juce::Colour (0xfff0a6c8) };
        case 4:  return { juce::Colour (0xff0e1c12), juce::Colour (0xff3d7a45), juce::Colour (0xffd8f0a0) };
        case 5:  return { juce::Colour (0xff1e0f06), juce::Colour (0xffb85a14), juce::Colour (0xffffe0a0) };
        case 6:  return { juce::Colour (0xff1a1e24), juce::Colour (0xff5d6b73), juce::Colour (0xffe8c878) };
        default: return { juce::Colour (0xff060c1c), juce::Colour (0xff18806a), juce::Colour (0xffb4ffd8) };
    }
}
} // namespace

juce::Image drawArtDisc (int number, int size)
{
    auto image = makeImage (size, size);
    const auto half = (float) size * 0.5f;
    const auto radius = half * artDiscRadius;
    const auto palette = paletteFor (number);
    // Each number gets its own seed, so the noise also differs from disc to disc.
    const auto seed = (juce::uint32) (number * 7919);

    {
    // The scope around the bitmap data releases it before a Graphics draws the shade onto the same
    // image.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Distances are measured from pixel centres. Coverage gives the edge a one-pixel soft
            // rim: a pixel at d = radius is half covered, and pixels at radius + 0.5 or further
            // are skipped and left as they were.
            const auto dx = (float) x + 0.5f - half, dy = (float) y + 0.5f - half;
            const auto d = std::sqrt (dx * dx + dy * dy);
            const auto coverage = juce::jlimit (0.0f, 1.0f, radius - d + 0.5f);
            if (coverage <= 0.0f)
                continue;

            const auto u = dx / radius, v = dy / radius;
            auto t = texture (number, u, v, seed);
            // The disc is a lit, slightly domed surface: brighter towards the upper left.
            t = juce::jlimit (0.0f, 1.0f, t * (0.85f + 0.25f * (-(u + v) * 0.35f + 0.6f)) * (1.0f - 0.25f * u * u * v * v));
            auto colour = palette.at (t);
            // The vignette darkens only the outer part: brightness is untouched inside 0.55 of the
            // radius and falls to 0.65 at the rim.
            const auto vignette = 1.0f - 0.35f * smooth (0.55f, 1.0f, d / radius);
            colour = colour.withMultipliedBrightness (vignette);
            data.setPixelColour (x, y, colour.withAlpha (coverage));
        }
    }
    }

    juce::Graphics g (image);
    // The opening's shadow and lip go on last, over the texture.
    drawOpeningShade (g, { half, half }, half);
    return image;
}

} // namespace artgen
