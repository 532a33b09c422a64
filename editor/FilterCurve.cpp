/*
 * Evaluates a biquad's magnitude response on the unit circle and traces it as a closed path. build
 * samples x every half stroke, maps each x to a frequency on a logarithmic axis and each response
 * to y on a linear decibel scale, then closes the outline through `bottom`.
 */
#include "editor/FilterCurve.h"

#include <cmath>
#include <complex>

double FilterCurve::magnitude (const orrin::Biquad& model, double normalisedFrequency) noexcept
{
    // Normalised 1 is the top frequency: there omega is pi, z is -1 and z squared is 1.
    const double omega = 3.14159265358979323846 * normalisedFrequency;
    const auto z = std::polar (1.0, omega);
    const auto zz = std::polar (1.0, 2.0 * omega);

    // H(z) multiplied through by z^2 keeps both polynomials in positive powers.
    const auto numerator = model.getA0() * zz + model.getA1() * z + model.getA2();
    const auto denominator = zz + model.getB1() * z + model.getB2();
    return std::abs (numerator) / std::abs (denominator);
}

double FilterCurve::twoPoleDecibels (const orrin::Biquad& model, double normalisedFrequency) noexcept
{
    const double m = magnitude (model, normalisedFrequency);

    if (m > 0.0)
    {
        const double decibels = 20.0 * std::log10 (m);

        if (decibels > -100.0)
            return decibels;
    }

    // A zero magnitude has no logarithm, so it takes the floor as well.
    return -100.0;
}

double FilterCurve::fourPoleDecibels (const orrin::Biquad& model, double normalisedFrequency) noexcept
{
    const double m = magnitude (model, normalisedFrequency);

    if (m > 0.0)
    {
        const double decibels = 20.0 * std::log10 (m);

        if (decibels > -100.0)
            return 2.5 * decibels;
    }

    // The -100 dB floor, scaled by 2.5.
    return -250.0;
}

float FilterCurve::yForDecibels (double decibels) const noexcept
{
    // With height 100 and rangeDb 20, 0 dB gives y = 50, +20 dB gives 0, and the -100 dB floor
    // gives 300, far below the face.
    return height * 0.5f - (height / (2.0f * rangeDb)) * (float) decibels;
}

float FilterCurve::frequencyAtX (float x) const noexcept
{
    // From 20 to 20000 Hz, the middle of the face shows 20 times the square root of 1000, about
    // 632 Hz.
    return minFrequency * std::pow (maxFrequency / minFrequency, x / width);
}

void FilterCurve::build (juce::Path& curve, const orrin::Biquad& model) const
{
    const float halfStroke = strokeWidth * 0.5f;
    const float left = -halfStroke;
    const float right = width + halfStroke;

    curve.clear();
    curve.startNewSubPath (left, bottom);
    curve.lineTo (left, yForDecibels (twoPoleDecibels (model, minFrequency / maxFrequency)));

    // One point every half stroke: finer than that adds nothing a 1.25 px line can show.
    if (halfStroke > 0.0f && width > 0.0f)
    {
        // Without a positive step x would never reach right, and a zero width leaves x / width
        // undefined. A width of 100 with a step of 0.625 gives 161 points, from x = 0 to x = 100.
        for (int i = 0;; ++i)
        {
            const float x = (float) i * halfStroke;

            if (! (x < right))
                break;

            const double v = frequencyAtX (x) / maxFrequency;
            const double decibels = fourPole ? fourPoleDecibels (model, v) : twoPoleDecibels (model, v);
            curve.lineTo (x, yForDecibels (decibels));
        }
    }

    curve.lineTo (right, yForDecibels (twoPoleDecibels (model, 1.0)));
    curve.lineTo (right, bottom);
    curve.closeSubPath();
}
