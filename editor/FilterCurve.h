#pragma once

#include <juce_graphics/juce_graphics.h>

#include "engine/Biquad.h"

/** The outline of the filter box's face: the display biquad's magnitude response over a
    logarithmic frequency axis, as a closed path ready to be stroked and filled.

    Kept apart from the box so the geometry can be checked without a window. The frame
    fields describe the face: its size, how many decibels lie between the centre line and
    the top (or bottom) edge, the stroke thickness (half of it is the sampling step) and
    where the outline closes below the face. The biquad is only read: the caller brings its
    coefficients up to date first.

    Four-pole types have no biquad of their own: their inner points take the 2-pole decibels
    times 2.5 on a scale twice as wide, which reads as the steeper slope at a glance. The two
    edge points always use the plain 2-pole response.
*/
struct FilterCurve
{
    float width = 0.0f;
    float height = 0.0f;
    float rangeDb = 20.0f;          // decibels from the centre line to the top edge
    float strokeWidth = 1.25f;      // pixels; half of it is the sampling step along x
    float bottom = 0.0f;            // y where the outline closes, below the face
    float minFrequency = 20.0f;     // Hz at the left edge
    float maxFrequency = 20000.0f;  // Hz at the right edge, treated as the Nyquist frequency
    bool fourPole = false;

    /** |H(e^jw)| at w = pi * normalisedFrequency (1 is maxFrequency). */
    static double magnitude (const orrin::Biquad& model, double normalisedFrequency) noexcept;

    /** 20 log10 |H|, floored at -100 dB (a zero of the response included). */
    static double twoPoleDecibels (const orrin::Biquad& model, double normalisedFrequency) noexcept;

    /** 2.5 x 20 log10 |H|, floored at -250 dB. */
    static double fourPoleDecibels (const orrin::Biquad& model, double normalisedFrequency) noexcept;

    /** 0 dB at the vertical centre, +rangeDb at the top edge, -rangeDb at the bottom edge. */
    float yForDecibels (double decibels) const noexcept;

    /** The frequency shown at a horizontal position (single precision, as drawn). */
    float frequencyAtX (float x) const noexcept;

    /** Clears the path and traces the response into it, closed along `bottom`. */
    void build (juce::Path& curve, const orrin::Biquad& model) const;
};
