/*
 * Draws the editor's button images: top-bar icons, round buttons, square push buttons and slide
 * switches. Each function paints into a new image from makeImage at the size it is given. It takes
 * a glyph from the glyphs namespace and fits it into a box with glyphs::placed. Shadow, body,
 * bevel and glyph are painted in that order, so each layer covers the one before. The on flag
 * changes the colour and glow, and for the push button and slide switch it also moves parts; the
 * only state shared between calls is the two glyph colours.
 */
#include "ButtonArt.h"
#include "Glyphs.h"
#include "Shading.h"

namespace artgen
{

namespace
{
// Off colour of every glyph (the round buttons darken it further), and the lit colour of every
// glyph except the bypass icon and the round switches.
const juce::Colour glyphOff { 0xff8e9396 };
const juce::Colour glyphOn { 0xfff2f0ea };

// Filled circle of radius r around c, used as the round button's body.
juce::Path circle (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c));
    return p;
}

// The glow goes down first, so the solid fill covers its middle and only a halo shows around the
// glyph.
void drawLitGlyph (juce::Graphics& g, const juce::Path& glyph, juce::Colour colour, bool glow)
{
    if (glow)
        drawGlow (g, glyph, 3.0f, colour.withAlpha (0.55f));
    g.setColour (colour);
    g.fillPath (glyph);
}
} // namespace

// Arrows and floppy fit a 30-pixel box, trash and dice a 32-pixel box, and the last three fill the
// image less 4 pixels on each side; for a 40 x 40 image that gives 32, so placed scales the
// 24-unit glyph by 32 / 24.
juce::Image drawTopBarIcon (TopBarIcon icon, bool on, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    juce::Path glyph;
    switch (icon)
    {
        case TopBarIcon::previous: glyph = glyphs::placed (glyphs::chevronUp(), area.reduced (0.0f, 0.0f).withSizeKeepingCentre (30.0f, 30.0f)); break;
        case TopBarIcon::next:     glyph = glyphs::placed (glyphs::chevronDown(), area.withSizeKeepingCentre (30.0f, 30.0f)); break;
        case TopBarIcon::save:     glyph = glyphs::placed (glyphs::floppy(), area.withSizeKeepingCentre (30.0f, 30.0f)); break;
        case TopBarIcon::remove:   glyph = glyphs::placed (glyphs::trash(), area.withSizeKeepingCentre (32.0f, 32.0f)); break;
        case TopBarIcon::random:   glyph = glyphs::placed (glyphs::dice(), area.withSizeKeepingCentre (32.0f, 32.0f)); break;
        case TopBarIcon::bell:     glyph = glyphs::placed (glyphs::bell(), area.reduced (4.0f)); break;
        case TopBarIcon::more:     glyph = glyphs::placed (glyphs::moreDots(), area.reduced (4.0f)); break;
        case TopBarIcon::bypass:   glyph = glyphs::placed (glyphs::power(), area.reduced (4.0f)); break;
    }

    // The boxes are dark: a faint dark halo keeps the edge crisp, "on" adds a soft glow.
    drawSoftShadow (g, glyph, { 0.0f, 1.0f }, 1.5f, juce::Colours::black.withAlpha (0.6f));
    // Bypass lights in the value accent and the other icons in glyphOn; the glow is added only in
    // the on state.
    const auto lit = icon == TopBarIcon::bypass ? valueAccent : glyphOn;
    drawLitGlyph (g, glyph, on ? lit : glyphOff, on);
    return image;
}

// Geometry scales with size: for size 40 the centre is (19.5, 19.2) and the radius 15.6.
juce::Image drawRoundButton (RoundButton kind, bool on, int size)
{
    auto image = makeImage (size, size);
    juce::Graphics g (image);
    const auto s = (float) size;
    const juce::Point<float> c (s * 0.5f - 0.5f, s * 0.5f - 0.8f);
    const auto r = s * 0.39f;
    const auto body = circle (c, r);

    // Shadow offset and blur are 4% and 5% of the size, so small and large buttons look alike.
    drawSoftShadow (g, body, shadowDirection() * (s * 0.04f), s * 0.05f, juce::Colours::black.withAlpha (0.6f));
    // Light at the upper left and dark at the lower right, each 0.7 r from the centre along the
    // diagonal.
    juce::ColourGradient face (juce::Colour (0xff45494c), c - juce::Point<float> (r, r) * 0.7f,
                               juce::Colour (0xff16181a), c + juce::Point<float> (r, r) * 0.7f, false);
    g.setGradientFill (face);
    g.fillPath (body);
    drawBevel (g, body, s * 0.03f, 0.35f, 0.5f);

    juce::Path glyph;
    // Glyph box of 1.45 r, about 22.6 pixels square for size 40, sitting well inside the body.
    const auto box = juce::Rectangle<float> (r * 1.45f, r * 1.45f).withCentre (c);
    switch (kind)
    {
        case RoundButton::power:  glyph = glyphs::placed (glyphs::power(), box); break;
        case RoundButton::sync:   glyph = glyphs::placed (glyphs::note(), box); break;
        case RoundButton::info:   glyph = glyphs::placed (glyphs::info(), box); break;
        case RoundButton::reload: glyph = glyphs::placed (glyphs::reload(), box); break;
    }

    // Switches light amber when on; the momentary info and rescan buttons just brighten.
    const auto momentary = kind == RoundButton::info || kind == RoundButton::reload;
    // On switches get lampAmber with a glow, on momentary buttons get glyphOn without one, and off
    // is glyphOff darkened by 15%.
    const auto colour = on ? (momentary ? glyphOn : lampAmber) : glyphOff.darker (0.15f);
    drawLitGlyph (g, glyph, colour, on && ! momentary);
    return image;
}

// The cap and the slot sit in the upper part, with the optional soft-clip curve under the slot.
juce::Image drawPushButton (bool on, bool softClipGlyph, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;
    // When on, the cap moves 1 pixel down; the well below is shifted back by the same amount, so
    // the well stays put while the cap sinks into it.
    const auto press = on ? 1.0f : 0.0f;
    // Square cap 72% of the width, centred at 45% of the height; for w = 50 it is 36 pixels with
    // 6-pixel corners.
    const auto cap = juce::Rectangle<float> (w * 0.72f, w * 0.72f).withCentre ({ w * 0.5f - 0.5f, h * 0.45f + press });
    juce::Path capShape;
    capShape.addRoundedRectangle (cap, w * 0.12f);

    // Recess the cap sits in.
    juce::Path well;
    well.addRoundedRectangle (cap.expanded (w * 0.05f).translated (0.0f, -press), w * 0.15f);
    g.setColour (juce::Colour (0xff1c1d1e).withAlpha (0.8f));
    g.fillPath (well);
    drawInset (g, well, 1.5f, 0.5f, 0.4f);

    // A pressed cap casts a shorter, tighter shadow (offset 1.5 against 3.5, blur 2.5 against 4),
    // so it reads as lower.
    drawSoftShadow (g, capShape, shadowDirection() * (on ? 1.5f : 3.5f), on ? 2.5f : 4.0f, juce::Colours::black.withAlpha (0.65f));
    juce::ColourGradient face (juce::Colour (on ? 0xff3f4346 : 0xff4a4e51), cap.getTopLeft(),
                               juce::Colour (on ? 0xff1a1c1e : 0xff1e2022), cap.getBottomRight(), false);
    g.setGradientFill (face);
    g.fillPath (capShape);
    // A soft-touch top: slightly dished, lighter towards the lower right inside the rim.
    {
        juce::Path top;
        // The dish stops 6% of the width inside the cap's edge, leaving the rim its plain face
        // colour.
        top.addRoundedRectangle (cap.reduced (w * 0.06f), w * 0.08f);
        juce::ColourGradient dish (juce::Colours::black.withAlpha (0.18f), cap.getTopLeft(),
                                   juce::Colours::white.withAlpha (0.06f), cap.getBottomRight(), false);
        g.setGradientFill (dish);
        g.fillPath (top);
    }
    drawBevel (g, capShape, 2.0f, 0.3f, 0.5f);

    // Lamp slot at the top of the cap.
    const auto slot = juce::Rectangle<float> (cap.getWidth() * 0.46f, h * 0.065f)
                          .withCentre ({ cap.getCentreX(), cap.getY() + cap.getHeight() * 0.2f });
    // Pill-shaped lamp slot, 46% of the cap's width and 6.5% of the image height, centred a fifth
    // of the way down the cap.
    juce::Path slotShape;
    slotShape.addRoundedRectangle (slot, slot.getHeight() * 0.5f);
    // Dark base first; either the lit gradient or the dull amber is painted over it, and the inset
    // shading goes on last in both states.
    g.setColour (juce::Colour (0xff120c06));
    g.fillPath (slotShape);
    if (on)
    {
        drawGlow (g, slotShape, 4.0f, lampAmber.withAlpha (0.8f));
        // Radial gradient from a pale centre out to amber at the slot's corner, so the lamp looks
        // hottest in the middle.
        juce::ColourGradient lamp (juce::Colour (0xfffff0c8), slot.getCentre(), lampAmber, slot.getTopLeft(), true);
        g.setGradientFill (lamp);
        g.fillPath (slotShape);
    }
    else
    {
        g.setColour (juce::Colour (0xff4a3418));
        g.fillPath (slotShape);
    }
    drawInset (g, slotShape, 1.0f, 0.6f, 0.25f);

    if (softClipGlyph)
    {
        // The curve uses the cap below its top 28%, inset 16% of the width on each side, so it
        // stays clear of the lamp slot; a copy 1 pixel lower in half-black acts as its shadow.
        const auto glyph = glyphs::placed (glyphs::softClipCurve(), cap.withTrimmedTop (cap.getHeight() * 0.28f).reduced (cap.getWidth() * 0.16f));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillPath (glyph, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (on ? glyphOn : glyphOff);
        g.fillPath (glyph);
    }

    return image;
}

// The slot is narrower than the image and the thumb taller than the slot, so the thumb overhangs
// it above and below.
juce::Image drawSlideSwitch (bool on, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;

    const auto slot = juce::Rectangle<float> (w * 0.86f, h * 0.55f).withCentre ({ w * 0.5f, h * 0.5f });
    juce::Path slotShape;
    slotShape.addRoundedRectangle (slot, slot.getHeight() * 0.5f);
    g.setColour (juce::Colour (0xff151617));
    g.fillPath (slotShape);
    drawInset (g, slotShape, 2.0f, 0.7f, 0.45f);

    const auto thumbW = w * 0.4f, thumbH = h * 0.78f;
    // The thumb is 40% of the width and stops 1 pixel inside the slot's end: for w = 60 the slot
    // runs from 4.2 to 55.8 and the thumb is 24 wide, so its left edge is 5.2 when off and 30.8
    // when on.
    const auto x = on ? slot.getRight() - thumbW - 1.0f : slot.getX() + 1.0f;
    // Vertically centred and then raised 1 pixel; at 78% of the height it overhangs the 55% slot.
    const juce::Rectangle<float> thumb (x, (h - thumbH) * 0.5f - 1.0f, thumbW, thumbH);
    juce::Path thumbShape;
    thumbShape.addRoundedRectangle (thumb, 6.0f);
    drawSoftShadow (g, thumbShape, shadowDirection() * 2.5f, 3.0f, juce::Colours::black.withAlpha (0.7f));
    juce::ColourGradient face (juce::Colour (0xffd9dcdb), thumb.getTopLeft(), juce::Colour (0xff7d807f), thumb.getBottomRight(), false);
    g.setGradientFill (face);
    g.fillPath (thumbShape);
    drawBevel (g, thumbShape, 1.5f, 0.5f, 0.45f);

    // Grip lines across the thumb.
    for (int i = -2; i <= 2; ++i)
    {
        // Five grips 14% of the thumb's width apart, each a dark 1.5-pixel line with a 1-pixel
        // light line just to its right, which makes it look cut into the thumb.
        const auto gx = thumb.getCentreX() + (float) i * thumbW * 0.14f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (gx - 0.75f, thumb.getY() + thumbH * 0.25f, 1.5f, thumbH * 0.5f));
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillRect (juce::Rectangle<float> (gx + 0.75f, thumb.getY() + thumbH * 0.25f, 1.0f, thumbH * 0.5f));
    }

    return image;
}

} // namespace artgen
