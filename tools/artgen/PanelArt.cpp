/*
 * Paints the full editor background. First the brushed faceplate is written pixel by pixel at the
 * image's own size. The rest is drawn in a 1030 x 600 design space scaled to that size: top bar,
 * recessed sections, selector well and bezel, title places, lamp sockets, screws and the plate's
 * edge. Positions come from the layout namespace. Each layer paints over the ones before, so the
 * order of the steps decides what covers what.
 */
#include "PanelArt.h"
#include "PanelLayout.h"
#include "SelectorArt.h"
#include "Shading.h"

#include <cmath>

namespace artgen
{

namespace
{
using namespace layout;

// The selector's well: a chrome lip just inside the knob's own edge, and the dark floor within it.
constexpr float lipOuter = 177.0f, wellRadius = 172.5f;

// Path for a rounded rectangle; with corner 0 it is a plain rectangle.
juce::Path rounded (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

// Filled circle path of the given radius around c.
juce::Path circle (juce::Point<float> c, float radius)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c));
    return p;
}

// Aluminium plate, finely brushed left to right, a little lighter at the top.
void fillFaceplate (juce::Image& image)
{
    // Runs once per pixel, so the cost grows with the output size.
    const int w = image.getWidth(), h = image.getHeight();
    // Pixels are written directly, before any Graphics exists on the image, and none of them is
    // read back.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
    {
        const auto fy = (float) y / (float) h;
        for (int x = 0; x < w; ++x)
        {
            const auto fx = (float) x / (float) w;
            // Noise changes about a hundred times faster down the plate than across it, which
            // gives thin horizontal streaks.
            const auto streak = fractalNoise ((float) x * 0.004f, (float) y * 0.45f, 3, 77) - 0.5f;
            // Brightness is 0.60 at the top left and falls by 0.07 towards the bottom and by 0.025
            // towards the right, with the streak adding up to about ±0.015.
            const auto b = 0.60f - 0.07f * fy - 0.025f * fx + 0.03f * streak;
            // Saturation 0.025 keeps the plate an almost neutral grey.
            data.setPixelColour (x, y, juce::Colour::fromHSV (0.45f, 0.025f, b, 1.0f));
        }
    }
}

// The slot crosses the head through its centre, reaching 0.7 r each way. A thin light stroke
// offset by (0.1 r, 0.16 r) gives it a lit edge.
void drawScrew (juce::Graphics& g, juce::Point<float> c, float r, float slotAngle)
{
    drawSoftShadow (g, circle (c, r), shadowDirection() * 0.8f, 1.2f, juce::Colours::black.withAlpha (0.5f));
    juce::ColourGradient head (juce::Colour (0xffc9cbca), c - juce::Point<float> (r, r) * 0.7f,
                               juce::Colour (0xff5d605f), c + juce::Point<float> (r, r) * 0.7f, false);
    g.setGradientFill (head);
    g.fillPath (circle (c, r));
    juce::Path slot;
    slot.startNewSubPath (c.getPointOnCircumference (r * 0.7f, slotAngle));
    slot.lineTo (c.getPointOnCircumference (r * 0.7f, slotAngle + juce::MathConstants<float>::pi));
    g.setColour (juce::Colour (0xff2a2b2b));
    g.strokePath (slot, juce::PathStrokeType (r * 0.28f));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (slot, juce::PathStrokeType (r * 0.1f), juce::AffineTransform::translation (r * 0.1f, r * 0.16f));
}

// Where a horizontal line at height y runs inside the outline (empty when it misses it).
juce::Range<float> spanAt (const juce::Path& outline, float y)
{
    const auto bounds = outline.getBounds();
    juce::Range<float> span;
    for (auto x = bounds.getX(); x <= bounds.getRight(); x += 0.25f)
        if (outline.contains (x, y))
            span = span.isEmpty() ? juce::Range<float> (x, x) : span.getUnionWith (x);
    return span;
}

void drawTitlePlace (juce::Graphics& g, juce::Rectangle<float> plate, juce::Range<float> section)
{
    // Engraved rules lead from the section's edges to the plate.
    const auto y = plate.getCentreY();
    // A dark line just above the plate's centre line and a light one just below it read as an
    // engraved rule.
    auto rule = [&] (float x0, float x1)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (x0, y - 0.5f, x1 - x0, 1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillRect (juce::Rectangle<float> (x0, y + 0.5f, x1 - x0, 1.0f));
    };
    // Only where both sides have room, so a plate is never flanked on one side alone.
    if (! section.isEmpty() && plate.getX() - section.getStart() >= 36.0f && section.getEnd() - plate.getRight() >= 36.0f)
    {
        // The rules stop 12 units inside the section's edges and 8 units from the plate; for a
        // section 100..500 and a plate 250..350 they span 112..242 and 358..488.
        rule (section.getStart() + 12.0f, plate.getX() - 8.0f);
        rule (plate.getRight() + 8.0f, section.getEnd() - 12.0f);
    }

    // A shallow slot the plate sits in.
    const auto slot = rounded (plate.expanded (2.0f, 2.0f), 6.0f);
    g.setColour (juce::Colours::black.withAlpha (0.16f));
    g.fillPath (slot);
    drawInset (g, slot, 1.2f, 0.45f, 0.35f);
}
} // namespace

// The faceplate uses real pixels; everything after the transform is placed in 1030 x 600 units, so
// a 2060 x 1200 image is drawn at scale 2.
juce::Image drawBackground (int width, int height)
{
    auto image = makeImage (width, height);
    fillFaceplate (image);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) width / 1030.0f, (float) height / 600.0f));
    const juce::Rectangle<float> panel (0.0f, 0.0f, 1030.0f, 600.0f);

    // Top bar: a lighter strip standing proud of the plate, with ventilation slots.
    {
        // The bar's top row gets a light edge and its last row (y = 45) a dark one, so it stands
        // above the plate.
        const juce::Rectangle<float> bar (0.0f, 0.0f, 1030.0f, 46.0f);
        drawSoftShadow (g, rounded (bar, 0.0f), { 0.0f, 2.0f }, 4.0f, juce::Colours::black.withAlpha (0.45f));
        juce::ColourGradient face (juce::Colour (0xffa9acab), 0.0f, 0.0f, juce::Colour (0xff959897), 0.0f, 46.0f, false);
        g.setGradientFill (face);
        g.fillRect (bar);
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.fillRect (0.0f, 0.0f, 1030.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (0.0f, 45.0f, 1030.0f, 1.0f);

        // Eighteen vents 11 units apart, starting at x = 702; the last one ends at 894.
        for (int i = 0; i < 18; ++i)
        {
            const juce::Rectangle<float> vent (702.0f + 11.0f * (float) i, 15.0f, 5.0f, 16.0f);
            const auto p = rounded (vent, 2.5f);
            g.setColour (juce::Colour (0xff1f2021));
            g.fillPath (p);
            drawInset (g, p, 1.0f, 0.6f, 0.5f);
        }
    }

    // Recessed sections, each clear of the selector's collar and of every other section's controls.
    for (const auto& s : sections)
    {
        // Each section is darkened by 7% and given inset shading, which makes it look sunk into
        // the plate.
        const auto p = sectionOutline (s);
        g.setColour (juce::Colours::black.withAlpha (0.07f));
        g.fillPath (p);
        drawInset (g, p, 1.6f, 0.42f, 0.4f);
    }

    // The selector sits in a round well.
    {
        // The lip has radius 177 and the well 172.5, leaving a 4.5-unit chrome ring between them.
        const auto lip = circle (selectorCentre, lipOuter);
        drawSoftShadow (g, lip, shadowDirection() * 2.0f, 4.0f, juce::Colours::black.withAlpha (0.5f));
        juce::ColourGradient chrome (juce::Colour (0xffe4e6e5), selectorCentre + juce::Point<float> (-lipOuter, -lipOuter) * 0.7f,
                                     juce::Colour (0xff4a4d4c), selectorCentre + juce::Point<float> (lipOuter, lipOuter) * 0.7f, false);
        chrome.addColour (0.45, juce::Colour (0xff9da09f));
        g.setGradientFill (chrome);
        g.fillPath (lip);

        const auto well = circle (selectorCentre, wellRadius);
        // The floor runs from dark to light in the opposite direction to the chrome lip, so the
        // well reads as hollow.
        juce::ColourGradient floor (juce::Colour (0xff1b1c1d), selectorCentre + juce::Point<float> (-wellRadius, -wellRadius) * 0.7f,
                                    juce::Colour (0xff2f3031), selectorCentre + juce::Point<float> (wellRadius, wellRadius) * 0.7f, false);
        g.setGradientFill (floor);
        g.fillPath (well);
        {
            // Clipped to the well, the shape of everything except the well casts its shadow only
            // onto the well's floor. The saved state brings the full clip back for the inset and
            // the bezel.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (well);
            juce::Path outside;
            outside.addRectangle (panel);
            outside.addPath (well);
            outside.setUsingNonZeroWinding (false);
            drawSoftShadow (g, outside, shadowDirection() * 4.0f, 7.0f, juce::Colours::black.withAlpha (0.75f));
            // Fine turned rings on the floor of the well.
            for (float r = 8.0f; r < wellRadius; r += 3.0f)
            {
                // Rings every 3 units from 8 out to the well's edge, each with a slightly
                // different faint alpha: r = 8 gives about 0.022 and r = 11 about 0.013.
                g.setColour (juce::Colours::white.withAlpha (0.012f + 0.01f * std::fmod (r * 0.37f, 1.0f)));
                g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (selectorCentre), 0.6f);
            }
        }
        // Applied after the clip is restored, so its shading can reach past the well's edge.
        drawInset (g, well, 1.0f, 0.5f, 0.25f);
        drawSelectorBezel (g, selectorCentre, selectorRadius);
    }

    // Title places.
    for (const auto& s : sections)
        if (! s.title.isEmpty())
            drawTitlePlace (g, s.title, spanAt (sectionOutline (s), s.title.getCentreY()));
    // The bank title gets an empty span, so it gets only its slot and no rules.
    drawTitlePlace (g, bankTitle, {});

    // Sockets of the eight layer lamps.
    for (int i = 0; i < 8; ++i)
    {
        // Eight sockets 50 units apart, each centred in a 17-unit square whose top left is at (332
        // + 50 i, 485); the last one is centred at x = 690.5.
        const juce::Point<float> c (332.0f + 50.0f * (float) i + 8.5f, 485.0f + 8.5f);
        const auto socket = circle (c, 10.5f);
        g.setColour (juce::Colour (0xff2b2c2d));
        g.fillPath (socket);
        drawInset (g, socket, 1.2f, 0.5f, 0.45f);
    }

    // Screws holding the plate, where no control sits.
    drawScrew (g, { 14.0f, 586.0f }, 4.5f, 0.6f);
    // Each screw's slot is turned to a different angle.
    drawScrew (g, { 282.0f, 586.0f }, 4.5f, 2.1f);
    drawScrew (g, { 14.0f, 60.0f }, 4.5f, 1.2f);
    drawScrew (g, { 1016.0f, 60.0f }, 4.5f, 0.2f);

    // The plate's own edge.
    drawBevel (g, rounded (panel, 0.0f), 1.0f, 0.3f, 0.5f);
    return image;
}

} // namespace artgen
