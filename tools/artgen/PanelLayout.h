#pragma once

// Where the background's recessed sections lie, in the panel's own 1030 x 600 points. Header-only
// so the tests can hold every frame against the controls the editor places on top of it.
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

namespace artgen::layout
{

// The selector knob and its artwork are one disc; the frames keep a collar of clean plate around it.
inline const juce::Point<float> selectorCentre { 517.0f, 309.0f };
constexpr float selectorRadius = 179.0f;
constexpr float frameClearance = 187.0f; // no frame comes nearer the selector's centre than this
constexpr float frameCorner = 8.0f;

struct Section
{
    juce::Rectangle<float> area;
    juce::Rectangle<float> title; // where the title's plate sits (empty: no title)
    juce::Rectangle<float> notch; // a corner of the area left to another section's controls (empty: none)
};

inline const std::array<Section, 6> sections { {
    { { 6.0f, 76.0f, 324.0f, 262.0f }, { 112.0f, 85.0f, 120.0f, 25.0f }, {} }, // performance
    // The first layer lamp sits below the mode switch, so the trip section gives up that corner.
    { { 6.0f, 344.0f, 352.0f, 156.0f }, { 112.0f, 350.0f, 120.0f, 25.0f }, { 326.0f, 474.0f, 32.0f, 26.0f } }, // trip
    { { 698.0f, 76.0f, 326.0f, 186.0f }, { 795.0f, 85.0f, 120.0f, 25.0f }, {} },  // filter
    { { 698.0f, 268.0f, 326.0f, 166.0f }, { 795.0f, 275.0f, 120.0f, 25.0f }, {} }, // crusher
    { { 740.0f, 462.0f, 284.0f, 134.0f }, { 760.0f, 468.0f, 202.0f, 25.0f }, {} }, // routing
    { { 298.0f, 506.0f, 436.0f, 90.0f }, {}, {} },                                 // layer strip
} };

inline const juce::Rectangle<float> bankTitle { 454.0f, 69.0f, 120.0f, 25.0f };

namespace detail
{
// Appends the part of the edge a -> b that lies outside the collar; the part inside it is laid
// on the collar's circle, so the frame gives way to the selector in an arc concentric with it.
inline void appendEdgeAroundCollar (juce::Array<juce::Point<float>>& points, juce::Point<float> a, juce::Point<float> b)
{
    const auto inside = [] (juce::Point<float> p) { return p.getDistanceFrom (selectorCentre) < frameClearance; };
    const auto onCollar = [] (juce::Point<float> p)
    {
        const auto d = p - selectorCentre;
        const auto length = std::hypot (d.x, d.y);
        return length > 0.0f ? selectorCentre + d * (frameClearance / length) : p;
    };

    // Steps of a few points: the arc stays smooth, and its ends still round off a little.
    const auto steps = juce::jmax (1, (int) std::ceil (a.getDistanceFrom (b) / 4.0f));
    bool wasInside = inside (a);
    points.add (wasInside ? onCollar (a) : a);
    for (int i = 1; i <= steps; ++i)
    {
        const auto p = a + (b - a) * ((float) i / (float) steps);
        const bool isInside = inside (p);
        // Straight stretches stay single segments so their corners round fully.
        if (isInside || wasInside || i == steps)
            points.add (isInside ? onCollar (p) : p);
        wasInside = isInside;
    }
}
} // namespace detail

// The outline of a section as drawn: its area without its notch, kept clear of the selector's
// collar, with rounded corners.
inline juce::Path sectionOutline (const Section& s)
{
    const auto r = s.area;
    juce::Array<juce::Point<float>> corners { r.getTopLeft(), r.getTopRight(), r.getBottomRight(), r.getBottomLeft() };

    if (! s.notch.isEmpty())
    {
        // The notch shares one corner with the area; that corner becomes three.
        const auto n = s.notch.getIntersection (r);
        for (int i = 0; i < corners.size(); ++i)
        {
            const auto c = corners[i];
            if (! juce::approximatelyEqual (n.getX(), c.x) && ! juce::approximatelyEqual (n.getRight(), c.x))
                continue;
            if (! juce::approximatelyEqual (n.getY(), c.y) && ! juce::approximatelyEqual (n.getBottom(), c.y))
                continue;
            const auto innerX = juce::approximatelyEqual (n.getX(), c.x) ? n.getRight() : n.getX();
            const auto innerY = juce::approximatelyEqual (n.getY(), c.y) ? n.getBottom() : n.getY();
            // Clockwise, the edges into the top-right and bottom-left corners are the horizontal ones.
            const bool horizontalFirst = (i == 1 || i == 3);
            const juce::Point<float> a = horizontalFirst ? juce::Point<float> (innerX, c.y) : juce::Point<float> (c.x, innerY);
            const juce::Point<float> b = horizontalFirst ? juce::Point<float> (c.x, innerY) : juce::Point<float> (innerX, c.y);
            corners.set (i, { innerX, innerY });
            corners.insert (i, a);
            corners.insert (i + 2, b);
            break;
        }
    }

    juce::Array<juce::Point<float>> points;
    for (int i = 0; i < corners.size(); ++i)
    {
        detail::appendEdgeAroundCollar (points, corners[i], corners[(i + 1) % corners.size()]);
        points.removeLast(); // the next edge starts there
    }

    juce::Path polygon;
    polygon.startNewSubPath (points.getFirst());
    for (int i = 1; i < points.size(); ++i)
        polygon.lineTo (points[i]);
    polygon.closeSubPath();
    return polygon.createPathWithRoundedCorners (frameCorner);
}

} // namespace artgen::layout
