#include "KnobArt.h"
#include "Shading.h"

#include <cmath>

namespace artgen
{

static juce::Path circlePath (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    return p;
}

static juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

juce::Image drawKnobBase (const KnobLook& look)
{
    auto image = makeImage (look.frameWidth, look.frameHeight);
    juce::Graphics g (image);
    const auto c = look.centre;

    // The groove the value arc runs in: cut into the panel, so shaded on its upper inner side.
    if (look.arcThickness > 0.0f)
    {
        const auto groove = arcPath (c, look.arcRadius, knobStartAngle, knobStartAngle + knobSweep);
        juce::Path grooveShape;
        juce::PathStrokeType (look.arcThickness + 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (grooveShape, groove);
        g.setColour (juce::Colour (0xff17191a).withAlpha (0.85f));
        g.fillPath (grooveShape);
        drawInset (g, grooveShape, juce::jmax (1.0f, look.arcThickness * 0.25f), 0.55f, 0.18f);

        // Scale dots at the two ends, so the range reads at a glance.
        for (auto angle : { knobStartAngle, knobStartAngle + knobSweep })
        {
            const auto r = look.arcRadius + look.arcThickness * 1.6f;
            const auto p = c.getPointOnCircumference (r, angle);
            g.setColour (juce::Colour (0xff1a1c1d).withAlpha (0.7f));
            g.fillEllipse (juce::Rectangle<float> (look.arcThickness * 0.8f, look.arcThickness * 0.8f).withCentre (p));
        }
    }

    // Contact shadow and a long soft one, both away from the light.
    const auto body = circlePath (c, look.bodyRadius);
    drawSoftShadow (g, body, shadowDirection() * (look.shadowDistance * 0.35f), look.shadowBlur * 0.35f,
                    juce::Colours::black.withAlpha (0.55f));
    drawSoftShadow (g, body, shadowDirection() * look.shadowDistance, look.shadowBlur,
                    juce::Colours::black.withAlpha (0.45f));

    // The skirt: dark anodised metal, its rounded side catching the light at the upper left.
    {
        juce::ColourGradient skirt (juce::Colour (0xff5b5f62), c + juce::Point<float> (-0.8f, -0.8f) * look.bodyRadius,
                                    juce::Colour (0xff101112), c + juce::Point<float> (0.75f, 0.75f) * look.bodyRadius, false);
        skirt.addColour (0.45, juce::Colour (0xff2a2c2e));
        g.setGradientFill (skirt);
        g.fillPath (body);
    }

    drawBevel (g, body, juce::jmax (1.0f, look.bodyRadius * 0.045f), 0.35f, 0.5f);
    return image;
}

juce::Image drawKnobCap (const KnobLook& look)
{
    auto image = makeImage (look.frameWidth, look.frameHeight);
    juce::Graphics g (image);
    const auto c = look.centre;
    const auto cap = circlePath (c, look.capRadius);

    // The cap stands a little above the skirt: a thin shadow ring under its lower right.
    drawSoftShadow (g, cap, shadowDirection() * (look.capRadius * 0.06f), look.capRadius * 0.08f,
                    juce::Colours::black.withAlpha (0.6f));
    // Plain gradients rather than a per-pixel sheen: every one of 129 frames carries the cap, and
    // smooth fills keep the strip small.
    {
        juce::ColourGradient face (juce::Colour (0xff4a4d50), c + juce::Point<float> (-0.75f, -0.75f) * look.capRadius,
                                   juce::Colour (0xff25272a), c + juce::Point<float> (0.75f, 0.75f) * look.capRadius, false);
        g.setGradientFill (face);
        g.fillPath (cap);
    }
    drawBevel (g, cap, juce::jmax (1.0f, look.capRadius * 0.05f), 0.3f, 0.45f);

    // A faint dome highlight towards the light.
    juce::ColourGradient dome (juce::Colours::white.withAlpha (0.10f), c + juce::Point<float> (-0.45f, -0.5f) * look.capRadius,
                               juce::Colours::white.withAlpha (0.0f), c + juce::Point<float> (0.1f, 0.1f) * look.capRadius, true);
    g.setGradientFill (dome);
    g.fillPath (cap);
    return image;
}

void drawKnobFrame (juce::Graphics& g, const KnobLook& look, float value,
                    const juce::Image& staticBase, const juce::Image& staticCap)
{
    const auto c = look.centre;
    const auto angle = knobAngle (value);

    g.drawImageAt (staticBase, 0, 0);

    // Value arc: lit from the start of the range up to the pointer.
    if (look.arcThickness > 0.0f && value > 0.0f)
    {
        const auto arc = arcPath (c, look.arcRadius, knobStartAngle, angle);
        juce::Path arcShape;
        juce::PathStrokeType (look.arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (arcShape, arc);
        drawGlow (g, arcShape, look.arcThickness * 1.2f, valueAccent.withAlpha (0.45f));
        g.setColour (valueAccent);
        g.fillPath (arcShape);
    }

    // Grip ridges turn with the knob; their shading follows the fixed light.
    if (look.ridges > 0)
    {
        const auto inner = look.capRadius + (look.bodyRadius - look.capRadius) * 0.35f;
        const auto outer = look.bodyRadius - juce::jmax (0.6f, look.bodyRadius * 0.02f);
        const auto lightAngle = std::atan2 (-1.0f, -1.0f);

        for (int i = 0; i < look.ridges; ++i)
        {
            const auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) look.ridges;
            // Screen angle of this ridge, measured like atan2 (0 = three o'clock).
            const auto screen = a - juce::MathConstants<float>::halfPi;
            const auto facing = std::cos (screen - lightAngle); // 1 towards the light
            juce::Path ridge;
            ridge.startNewSubPath (c.getPointOnCircumference (inner, a));
            ridge.lineTo (c.getPointOnCircumference (outer, a));
            const auto width = juce::jmax (0.7f, look.bodyRadius * 0.028f);
            g.setColour (juce::Colours::white.withAlpha (0.05f + 0.16f * juce::jmax (0.0f, facing)));
            g.strokePath (ridge, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            juce::Path groove;
            const auto b = a + 0.5f * juce::MathConstants<float>::twoPi / (float) look.ridges;
            groove.startNewSubPath (c.getPointOnCircumference (inner, b));
            groove.lineTo (c.getPointOnCircumference (outer, b));
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.strokePath (groove, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    g.drawImageAt (staticCap, 0, 0);

    // Pointer: an engraved groove filled white, from near the centre to the cap's edge, with a
    // dot on the skirt so it also reads when the cap is small.
    {
        // Small knobs get a bolder, longer pointer: at 15 pixels across it must still read.
        const auto small = look.capRadius < 20.0f;
        const auto width = juce::jmax (3.0f, look.capRadius * 0.13f);
        juce::Path pointer;
        pointer.startNewSubPath (c.getPointOnCircumference (look.capRadius * (small ? 0.1f : 0.3f), angle));
        pointer.lineTo (c.getPointOnCircumference (look.capRadius * (small ? 0.92f : 0.86f), angle));
        juce::Path pointerShape;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (pointerShape, pointer);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillPath (pointerShape, juce::AffineTransform::translation (shadowDirection() * (width * 0.35f)));
        g.setColour (juce::Colour (0xfff4f1e8));
        g.fillPath (pointerShape);

        const auto dotRadius = juce::jmax (1.0f, (look.bodyRadius - look.capRadius) * 0.22f);
        const auto dot = c.getPointOnCircumference ((look.bodyRadius + look.capRadius) * 0.5f, angle);
        g.setColour (juce::Colour (0xfff4f1e8).withAlpha (0.9f));
        g.fillEllipse (juce::Rectangle<float> (dotRadius * 2.0f, dotRadius * 2.0f).withCentre (dot));
    }
}

juce::Image drawKnobStrip (const KnobLook& look)
{
    auto strip = makeImage (look.frameWidth, look.frameHeight * look.frames);
    const auto base = drawKnobBase (look);
    const auto cap = drawKnobCap (look);
    juce::Graphics g (strip);

    for (int k = 0; k < look.frames; ++k)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, k * look.frameHeight, look.frameWidth, look.frameHeight);
        g.setOrigin (0, k * look.frameHeight);
        drawKnobFrame (g, look, (float) k / (float) (look.frames - 1), base, cap);
    }

    return strip;
}

} // namespace artgen
