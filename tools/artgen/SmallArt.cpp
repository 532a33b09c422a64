/*
 * Draws three small pictures, each into a fresh transparent image from makeImage. The amber layer
 * lamp is a vertical filmstrip of brightness steps. The padlock marker is built from glyph
 * outlines. The product sticker is tilted and carries its name and a waveform mark. Each function
 * builds its picture from scratch and shares only the shading helpers and their light from the top
 * left.
 */
#include "SmallArt.h"
#include "Glyphs.h"
#include "Shading.h"

namespace artgen
{

juce::Image drawLampStrip (int size, int frames)
{
    // Frames are stacked top to bottom, each size by size: frame k fills rows k * size up to (k +
    // 1) * size.
    auto strip = makeImage (size, size * frames);
    juce::Graphics g (strip);
    const auto s = (float) size;
    const juce::Point<float> c (s * 0.5f, s * 0.5f);
    const auto bezelR = s * 0.47f, lensR = s * 0.32f;

    for (int k = 0; k < frames; ++k)
    {
        // Brightness of frame k from 0 to 1: five frames give 0, 0.25, 0.5, 0.75 and 1. At least
        // two frames are needed for the divisor to be non-zero.
        const auto level = (float) k / (float) (frames - 1);
        juce::Graphics::ScopedSaveState state (g);
        // The clip keeps the halo from spilling into neighbouring frames, and the moved origin
        // lets each frame be drawn in its own coordinates; the saved state undoes both before the
        // next frame.
        g.reduceClipRegion (0, k * size, size, size);
        g.setOrigin (0, k * size);

        // Chrome bezel, then the lens in it.
        juce::ColourGradient bezel (juce::Colour (0xffcfd2d1), c - juce::Point<float> (bezelR, bezelR) * 0.7f,
                                    juce::Colour (0xff3b3d3e), c + juce::Point<float> (bezelR, bezelR) * 0.7f, false);
        g.setGradientFill (bezel);
        g.fillEllipse (juce::Rectangle<float> (bezelR * 2.0f, bezelR * 2.0f).withCentre (c));
        g.setColour (juce::Colour (0xff151515));
        // A dark disc 1.5 pixels wider than the lens, left showing around it as the bezel's inner
        // edge.
        g.fillEllipse (juce::Rectangle<float> ((lensR + 1.5f) * 2.0f, (lensR + 1.5f) * 2.0f).withCentre (c));

        const auto dark = juce::Colour (0xff3a2410), dim = juce::Colour (0xff6b4518);
        const auto hot = juce::Colour (0xfffff4d6);
        const auto edge = dark.interpolatedWith (lampAmber.darker (0.3f), level);
        // The centre reaches full amber at level 1 / 1.3, about 0.77. Above 0.55 it starts mixing
        // toward near-white, reaching 0.72 of that mix at full brightness.
        const auto middle = dim.interpolatedWith (lampAmber, juce::jmin (1.0f, level * 1.3f))
                                .interpolatedWith (hot, juce::jmax (0.0f, level - 0.55f) * 1.6f);
        juce::ColourGradient lens (middle, c + juce::Point<float> (-0.15f, -0.15f) * lensR, edge,
                                   c + juce::Point<float> (lensR, lensR) * 0.9f, true);
        g.setGradientFill (lens);
        g.fillEllipse (juce::Rectangle<float> (lensR * 2.0f, lensR * 2.0f).withCentre (c));

        // Light spilling over the bezel as the lamp comes up.
        if (level > 0.0f)
        {
            // The radial gradient fades to nothing at 1.05 bezel radii, the edge of the ellipse it
            // fills, so the halo has no hard rim; the off frame gets none.
            juce::ColourGradient halo (lampAmber.withAlpha (0.55f * level), c, lampAmber.withAlpha (0.0f),
                                       c + juce::Point<float> (bezelR * 1.05f, 0.0f), true);
            g.setGradientFill (halo);
            g.fillEllipse (juce::Rectangle<float> (bezelR * 2.1f, bezelR * 2.1f).withCentre (c));
        }

        // Reflection of the room light on the glass.
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        // Drawn last, over the lit lens too, so the highlight shows at every level.
        g.fillEllipse (juce::Rectangle<float> (lensR * 0.7f, lensR * 0.45f).withCentre (c + juce::Point<float> (-0.35f, -0.45f) * lensR));
    }

    return strip;
}

juce::Image drawPadlock (bool open, int size, juce::Colour body)
{
    auto image = makeImage (size, size);
    juce::Graphics g (image);
    // A 4% margin on each side keeps the outline, whose half width is 3.5% of the size, inside the
    // image.
    const auto area = image.getBounds().toFloat().reduced ((float) size * 0.04f);
    const auto shape = glyphs::placed (glyphs::padlock (open), area);
    const auto hole = glyphs::placed (glyphs::keyhole(), area);

    // A dark outline keeps the small marker readable on light panels and dark knobs alike.
    g.setColour (juce::Colour (0xff141516));
    // Stroked before the fill, so the fill covers the inner half of the stroke and only the outer
    // half shows as the outline.
    g.strokePath (shape, juce::PathStrokeType ((float) size * 0.07f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    juce::ColourGradient fill (body.brighter (0.25f), area.getTopLeft(), body.darker (0.25f), area.getBottomRight(), false);
    g.setGradientFill (fill);
    g.fillPath (shape);
    g.setColour (juce::Colour (0xff141516));
    // Keyhole filled on top in the outline's dark colour.
    g.fillPath (hole);
    return image;
}

juce::Image drawSticker (int width, int height, const juce::File& boldFont)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;

    juce::MemoryBlock fontData;
    boldFont.loadFileAsData (fontData);
    // When no typeface comes back from the font data, the lambda below falls back to the default
    // bold font at the same height.
    auto typeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    auto font = [&] (float height) { return typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height, juce::Font::bold); };

    // A printed label stuck on slightly askew.
    const auto tilt = juce::AffineTransform::rotation (-0.018f, w * 0.5f, h * 0.5f);
    // Inset 6 pixels at the top left and 8 at the bottom right, which leaves room for the shadow
    // cast down and to the right.
    const juce::Rectangle<float> label (6.0f, 6.0f, w - 14.0f, h - 14.0f);
    juce::Path shape;
    shape.addRoundedRectangle (label, 9.0f);
    // The outline itself is tilted, so shadow and paper follow the skew; the text below gets the
    // same tilt through addTransform instead.
    shape.applyTransform (tilt);

    // Offset of 2 * shadowDirection, about (1.1, 1.66) pixels, with a 3 pixel blur.
    drawSoftShadow (g, shape, shadowDirection() * 2.0f, 3.0f, juce::Colours::black.withAlpha (0.45f));
    juce::ColourGradient paper (juce::Colour (0xfff1ebdd), label.getTopLeft(), juce::Colour (0xffdcd3c0), label.getBottomRight(), false);
    g.setGradientFill (paper);
    g.fillPath (shape);

    juce::Graphics::ScopedSaveState state (g);
    // From here on everything is drawn in the label's untilted coordinates and turned by about one
    // degree around the image's centre.
    g.addTransform (tilt);

    // Accent stripe and the product's name.
    g.setColour (juce::Colour (0xff466469));
    g.fillRect (juce::Rectangle<float> (label.getX(), label.getY() + 10.0f, 10.0f, label.getHeight() - 20.0f));
    g.setColour (juce::Colour (0xff191b1c));
    g.setFont (font (40.0f).withExtraKerningFactor (0.08f));
    g.drawText ("MURLO", juce::Rectangle<float> (label.getX() + 24.0f, label.getY() + 4.0f, 170.0f, 44.0f),
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff3c4244));
    g.setFont (font (14.0f).withExtraKerningFactor (0.12f));
    g.drawText ("TEXTURE INSTRUMENT", juce::Rectangle<float> (label.getX() + 25.0f, label.getY() + 44.0f, 180.0f, 18.0f),
                juce::Justification::centredLeft, false);

    // Waveform mark on the right: a noise burst settling into a loop.
    juce::Path wave;
    // A fixed seed, so the mark's jitter is the same on every run.
    artgen::Noise noise (31);
    const auto x0 = label.getRight() - 76.0f, x1 = label.getRight() - 14.0f, cy = label.getCentreY();
    for (int i = 0; i <= 48; ++i)
    {
        const auto t = (float) i / 48.0f;
        // Amplitude falls quadratically from 21 pixels at the start to 3 at the end. The sine
        // makes about 6.4 cycles across the 62 pixel width, and noise supplies 40% of the swing.
        const auto amplitude = 18.0f * (1.0f - t) * (1.0f - t) + 3.0f;
        const auto y = cy + amplitude * (0.6f * std::sin (t * 40.0f) + 0.4f * noise.nextSigned());
        const auto x = x0 + (x1 - x0) * t;
        if (i == 0) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
    }
    g.setColour (juce::Colour (0xff466469));
    g.strokePath (wave, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

} // namespace artgen
