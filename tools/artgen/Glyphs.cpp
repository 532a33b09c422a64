/*
 * Builds the button icon outlines as paths in a 24 x 24 unit box. Most of them draw strokes and
 * then turn them into filled areas with stroked. Every function returns a new path, so a caller
 * draws an icon with a single fillPath. placed maps any of these outlines into a target rectangle.
 * The functions share no state and can be called in any order.
 */
#include "Glyphs.h"

namespace artgen::glyphs
{

namespace
{
// Curved joins and rounded caps; the stroke outline is written into out, so the result is an area
// to fill.
juce::Path stroked (const juce::Path& p, float width)
{
    juce::Path out;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (out, p);
    return out;
}

juce::Path strokedLine (float x1, float y1, float x2, float y2, float width)
{
    juce::Path line;
    line.startNewSubPath (x1, y1);
    line.lineTo (x2, y2);
    return stroked (line, width);
}

// Filled circle of radius r around (x, y).
juce::Path dot (float x, float y, float r)
{
    juce::Path p;
    p.addEllipse (x - r, y - r, 2.0f * r, 2.0f * r);
    return p;
}
} // namespace

juce::Path power()
{
    juce::Path arc;
    // Angles count clockwise from twelve o'clock, so the ring runs from 0.75 to 2π − 0.75 radians
    // and leaves a gap of about 1.5 radians at the top for the bar, which runs from y = 3.8 down
    // to the centre.
    arc.addCentredArc (12.0f, 13.0f, 7.0f, 7.0f, 0.0f, 0.75f, juce::MathConstants<float>::twoPi - 0.75f, true);
    auto out = stroked (arc, 2.3f);
    out.addPath (strokedLine (12.0f, 3.8f, 12.0f, 12.0f, 2.3f));
    return out;
}

juce::Path bell()
{
    // The dome is closed into one outline; a larger dot under the rim and a smaller one on top are
    // added as separate pieces.
    juce::Path p;
    p.startNewSubPath (4.5f, 17.2f);
    p.lineTo (19.5f, 17.2f);
    p.lineTo (18.0f, 15.0f);
    p.cubicTo (17.0f, 13.0f, 18.0f, 5.8f, 12.0f, 5.2f);
    p.cubicTo (6.0f, 5.8f, 7.0f, 13.0f, 6.0f, 15.0f);
    p.closeSubPath();
    p.addPath (dot (12.0f, 19.6f, 2.0f));
    p.addPath (dot (12.0f, 4.4f, 1.4f));
    return p;
}

juce::Path moreDots()
{
    juce::Path p;
    // Three dots on the mid line, 6.5 units apart.
    for (auto x : { 5.5f, 12.0f, 18.5f })
        p.addPath (dot (x, 12.0f, 2.1f));
    return p;
}

juce::Path chevronUp()
{
    juce::Path p;
    // The apex sits at (12, 8.5) and the ends at y = 16.
    p.startNewSubPath (5.0f, 16.0f);
    p.lineTo (12.0f, 8.5f);
    p.lineTo (19.0f, 16.0f);
    return stroked (p, 3.2f);
}

juce::Path chevronDown()
{
    auto p = chevronUp();
    // verticalFlip (24) maps y to 24 − y, which puts the apex at y = 15.5 and the ends at y = 8.
    p.applyTransform (juce::AffineTransform::verticalFlip (24.0f));
    return p;
}

juce::Path floppy()
{
    juce::Path body;
    body.startNewSubPath (5.0f, 4.0f);
    body.lineTo (16.5f, 4.0f);
    body.lineTo (20.0f, 7.5f);
    body.lineTo (20.0f, 20.0f);
    body.lineTo (4.0f, 20.0f);
    body.lineTo (4.0f, 4.0f);
    body.closeSubPath();
    // Both rectangles lie inside the outline, so even-odd filling turns them into holes.
    body.addRoundedRectangle (8.0f, 4.0f, 7.5f, 5.0f, 0.8f);   // shutter opening
    body.addRoundedRectangle (7.0f, 12.5f, 10.0f, 5.5f, 1.0f); // label
    body.setUsingNonZeroWinding (false);
    // The copy is also set to even-odd, so the holes remain holes in the returned path.
    juce::Path out;
    out.addPath (body);
    out.setUsingNonZeroWinding (false);
    return out;
}

juce::Path trash()
{
    // Lid, handle, a bin that narrows towards the bottom, and two ribs, each stroked at its own
    // width and merged into one path.
    auto out = strokedLine (4.5f, 7.0f, 19.5f, 7.0f, 2.0f);   // lid
    juce::Path handle;
    handle.startNewSubPath (9.5f, 6.5f);
    handle.lineTo (9.5f, 4.5f);
    handle.lineTo (14.5f, 4.5f);
    handle.lineTo (14.5f, 6.5f);
    out.addPath (stroked (handle, 1.6f));
    juce::Path bin;
    bin.startNewSubPath (6.5f, 9.0f);
    bin.lineTo (17.5f, 9.0f);
    bin.lineTo (16.5f, 20.0f);
    bin.lineTo (7.5f, 20.0f);
    bin.closeSubPath();
    out.addPath (stroked (bin, 1.8f));
    for (auto x : { 10.0f, 14.0f })
        out.addPath (strokedLine (x, 11.5f, x, 17.5f, 1.5f));   // ribs
    return out;
}

juce::Path dice()
{
    juce::Path face;
    face.addRoundedRectangle (4.0f, 4.0f, 16.0f, 16.0f, 3.5f);
    auto out = stroked (face, 1.9f);
    // Five pips, one in each corner and one in the centre, as on the five face.
    for (auto [x, y] : { std::pair { 8.3f, 8.3f }, { 15.7f, 8.3f }, { 12.0f, 12.0f }, { 8.3f, 15.7f }, { 15.7f, 15.7f } })
        out.addPath (dot (x, y, 1.55f));
    return out;
}

juce::Path info()
{
    juce::Path ring;
    // Ring of radius 8.5 around (12, 12), with the dot and the bar inside it.
    ring.addEllipse (3.5f, 3.5f, 17.0f, 17.0f);
    auto out = stroked (ring, 1.9f);
    out.addPath (dot (12.0f, 8.0f, 1.4f));
    out.addPath (strokedLine (12.0f, 11.2f, 12.0f, 16.8f, 2.2f));
    return out;
}

juce::Path reload()
{
    juce::Path arc;
    // The arc runs clockwise from 0.35 to 5.2 radians, leaving a gap near the top.
    arc.addCentredArc (12.0f, 12.5f, 7.0f, 7.0f, 0.0f, 0.35f, 5.2f, true);
    auto out = stroked (arc, 2.1f);
    // Arrow head at the arc's start, pointing along the turn.
    const juce::Point<float> tip = juce::Point<float> (12.0f, 12.5f).getPointOnCircumference (7.0f, 0.35f);
    juce::Path head;
    head.addTriangle (tip.x - 4.2f, tip.y - 3.6f, tip.x + 3.2f, tip.y - 4.2f, tip.x + 0.6f, tip.y + 2.6f);
    out.addPath (head);
    return out;
}

juce::Path note()
{
    juce::Path p;
    // The note head is built around the origin, tilted by −0.35 radians and moved to (9.2, 17.2).
    // This must happen before the stem and flag are added, because applyTransform moves the whole
    // path.
    p.addEllipse (-3.2f, -2.3f, 6.4f, 4.6f);
    p.applyTransform (juce::AffineTransform::rotation (-0.35f).translated (9.2f, 17.2f));
    p.addPath (strokedLine (12.0f, 16.5f, 12.0f, 4.5f, 1.8f));   // stem
    juce::Path flag;
    flag.startNewSubPath (12.0f, 4.8f);
    flag.cubicTo (13.0f, 7.5f, 17.5f, 8.0f, 16.5f, 12.5f);
    p.addPath (stroked (flag, 1.8f));
    return p;
}

// Traces 41 points of y = 0.8 tanh (2.6 x) for x from −1 to 1, mapped to 3..21 across; at x = 1,
// tanh (2.6) ≈ 0.99, so the curve flattens near y = 5.7. A thin line at y = 12 marks the axis.
juce::Path softClipCurve()
{
    juce::Path curve;
    for (int i = 0; i <= 40; ++i)
    {
        const auto x = -1.0f + 2.0f * (float) i / 40.0f;
        const auto y = std::tanh (2.6f * x) * 0.8f;
        const juce::Point<float> p (12.0f + 9.0f * x, 12.0f - 8.0f * y);
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    auto out = stroked (curve, 2.0f);
    out.addPath (strokedLine (3.0f, 12.0f, 21.0f, 12.0f, 0.8f));   // axis
    return out;
}

// Closed, the left leg rises from (7.5, 11) to (7.5, 8), the arc of radius 4.5 goes over the top
// to (16.5, 8), and the right leg comes back down to y = 11. Open, the shackle is raised 3.5 and
// moved 5 to the right, and its right leg stops 1.5 higher, at (21.5, 6). The body is added
// unstroked.
juce::Path padlock (bool open)
{
    juce::Path shackle;
    const auto lift = open ? 3.5f : 0.0f;
    const auto shift = open ? 5.0f : 0.0f;
    shackle.startNewSubPath (7.5f + shift, 11.0f - (open ? lift : 0.0f));
    shackle.lineTo (7.5f + shift, 8.0f - lift);
    shackle.addCentredArc (12.0f + shift, 8.0f - lift, 4.5f, 4.5f, 0.0f, -juce::MathConstants<float>::halfPi,
                           juce::MathConstants<float>::halfPi, false);
    shackle.lineTo (16.5f + shift, 11.0f - (open ? lift + 1.5f : 0.0f));
    auto out = stroked (shackle, 2.6f);
    out.addRoundedRectangle (5.0f, 10.5f, 14.0f, 11.0f, 2.2f);
    return out;
}

juce::Path keyhole()
{
    juce::Path p;
    // A round hole with a short stem below it, inside the padlock body, which runs from y = 10.5
    // to 21.5.
    p.addEllipse (10.6f, 13.4f, 2.8f, 2.8f);
    p.addRectangle (11.3f, 15.3f, 1.4f, 3.4f);
    return p;
}

// Fits the glyph's whole 24-unit box into the largest square centred in area, not its drawn
// bounds, so padding in the design is kept. For a 40 x 30 area at the origin, side is 30, the
// scale 1.25 and the offset (5, 0).
juce::Path placed (const juce::Path& glyph, juce::Rectangle<float> area)
{
    auto p = glyph;
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    p.applyTransform (juce::AffineTransform::scale (side / 24.0f)
                          .translated (area.getCentreX() - side * 0.5f, area.getCentreY() - side * 0.5f));
    return p;
}

} // namespace artgen::glyphs
