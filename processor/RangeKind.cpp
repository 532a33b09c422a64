/*
 * Turns a parameter kind number into the three parts a parameter needs: a range whose law maps the
 * 0..1 knob position to a plain value, a function that shows a plain value as text, and a parser
 * that turns typed text back into a plain value. The three switches are kept in step per kind,
 * each parser reading what its formatter writes. Any unknown kind falls back to the linear range,
 * text and parse. Percent, bipolar and width kinds always span 0..1, and pan and signed kinds span
 * -100..100, whatever limits are passed.
 */
#include "processor/RangeKind.h"
#include "processor/NumberText.h"

#include <cmath>

namespace orrin
{

using numberText::fixed;
using numberText::limit;
using numberText::read;
using numberText::truncated;

namespace
{
    using Range = juce::NormalisableRange<float>;

    // Logarithmic law between a and c (both above 0), shared by the decibel and frequency kinds.
    Range logarithmicRange (float a, float c)
    {
        // Equal knob travel gives equal ratios: for 20..20000, v = 0.5 gives the geometric middle,
        // about 632 Hz.
        return { a, c,
                 [] (float start, float end, float v) { return std::exp (std::log (start) + (std::log (end) - std::log (start)) * v); },
                 [] (float start, float end, float x)
                 {
                     // Zero and negative values have no logarithm, so they map to the bottom of
                     // the knob.
                     if (x <= 0.0f)
                         return 0.0f;
                     return limit (0.0f, 1.0f, (std::log (x) - std::log (start)) / (std::log (end) - std::log (start)));
                 } };
    }

    // Gain law: logarithmic above unity, square law below it, two halves around unity when the
    // range spans it, so the middle of the knob is 0 dB.
    Range gainRange (float a, float c)
    {
        if (a >= 1.0f)
            return logarithmicRange (a, c);

        // Below the middle it is the square of a root running from start to 1, and above it a
        // straight line from 1 to end. For 0..4, v = 0.25 gives 0.25, v = 0.5 gives 1 and v = 0.75
        // gives 2.5.
        if (c > 1.0f)
            return { a, c,
                     [] (float start, float end, float v)
                     {
                         if (v <= 0.5f)
                         {
                             const float root = (1.0f - start) * 2.0f * v + start;
                             return root * root;
                         }
                         return (v - 0.5f) * (end - 1.0f) * 2.0f + 1.0f;
                     },
                     [] (float start, float end, float x)
                     {
                         // The inverse picks its half by the value; for 0..4, 2.5 maps back to
                         // 0.75. jmax keeps sqrt away from negative inputs.
                         if (x <= 1.0f)
                             return limit (0.0f, 1.0f, (std::sqrt (juce::jmax (0.0f, x)) - start) * 0.5f / (1.0f - start));
                         return limit (0.0f, 1.0f, (x - 1.0f) * 0.5f / (end - 1.0f) + 0.5f);
                     } };

        // With the whole range below unity, the root runs linearly from start to end and is
        // squared; for 0..1, v = 0.5 gives 0.25.
        return { a, c,
                 [] (float start, float end, float v)
                 {
                     const float root = (end - start) * v + start;
                     return root * root;
                 },
                 [] (float start, float end, float x)
                 {
                     return limit (0.0f, 1.0f, (std::sqrt (juce::jmax (0.0f, x)) - start) / (end - start));
                 } };
    }

    Range quarticRange (float a, float c)
    {
        // For 20..20000, v = 0.5 gives 0.0625 of the span above start, 1268.75 Hz, leaving most of
        // the travel to the low end.
        return { a, c,
                 [] (float start, float end, float v) { return v * v * v * v * (end - start) + start; },
                 [] (float start, float end, float x)
                 {
                     return limit (0.0f, 1.0f, std::pow (juce::jmax (0.0f, (x - start) / (end - start)), 0.25f));
                 } };
    }

    Range squareLawRange (float a, float c)
    {
        return { a, c,
                 [] (float start, float end, float v) { return (end - start) * v * v + start; },
                 [] (float start, float end, float x)
                 {
                     return limit (0.0f, 1.0f, std::sqrt (juce::jmax (0.0f, (x - start) / (end - start))));
                 } };
    }

    juce::String percentText (float x)          { return truncated (100.0f * x) + "%"; }

    juce::String bipolarPercentText (float x)
    {
        // 0.75 shows as plus 50 percent and 0.25 as minus 50 percent; exactly 0.5 is "off".
        if (x > 0.5f) return "+" + truncated ((x - 0.5f) * 2.0f * 100.0f) + "%";
        if (x < 0.5f) return "-" + truncated (100.0f * (1.0f - 2.0f * x)) + "%";
        return "off";
    }

    // Positive values get an explicit "+"; zero and negatives get none, all with one decimal.
    juce::String linearText (float x)           { return x > 0.0f ? "+" + fixed (x, 1) : fixed (x, 1); }

    juce::String panText (float x)
    {
        // The side is a suffix and the number is its magnitude, so -30 reads as 30 with "L".
        if (x > 0.0f) return truncated (x) + "R";
        if (x < 0.0f) return truncated (-x) + "L";
        return "Center";
    }

    juce::String widthText (float x)
    {
        // These are exact comparisons: only values exactly at 0, 0.5 or 1 get a name.
        if (x == 0.0f) return "mono";
        if (x == 0.5f) return "off";
        if (x == 1.0f) return "wide";
        return percentText (x);
    }

    juce::String signedWithOffText (float x)
    {
        // Anything within a thousandth of zero is "off", so a knob parked at the centre
        // never shows a stray sign.
        if (x > 0.001f)  return "+" + truncated (x);
        if (x < -0.001f) return truncated (x);
        return "off";
    }

    float signedWithOffParse (const juce::String& text)
    {
        // Nudged away from zero so that a typed "-30" stays clear of the "off" band once
        // it has been through the float law.
        const float p = read (text);
        if (p > 0.0f) return p + 0.0001f;
        if (p < 0.0f) return p - 0.0001f;
        return 0.0f;
    }

    float bipolarPercentParse (const juce::String& text)
    {
        const float p = read (text);
        // Inverse of bipolarPercentText: "+50" gives 0.75 and "-50" gives 0.25.
        return p != 0.0f ? p / 100.0f * 0.5f + 0.5f : 0.5f;
    }

    float panParse (const juce::String& text)
    {
        const float p = read (text);
        // Any "L" in the text makes the value left, so "30L" gives -30.
        return text.contains ("L") ? -p : p;
    }

    float percentParse (const juce::String& text) { return read (text) / 100.0f; }
    float plainParse (const juce::String& text)   { return read (text); }

    template <typename Rule>
    ValueToText plainRule (Rule rule)
    {
        // Adapts a one-argument formatter to the ValueToText signature, ignoring the second and
        // third arguments.
        return [rule] (float plain, float, int) { return rule (plain); };
    }
} // namespace

juce::NormalisableRange<float> createRange (int kind, float minValue, float maxValue)
{
    switch (kind)
    {
        case percentKind:
        case bipolarPercentKind:
        case widthKind:            return { 0.0f, 1.0f };
        case panKind:
        case signedWithOffKind:    return { -100.0f, 100.0f };
        case gainKind:             return gainRange (minValue, maxValue);
        case decibelKind:
        case frequencyKind:        return logarithmicRange (minValue, maxValue);
        case quarticFrequencyKind: return quarticRange (minValue, maxValue);
        case squareLawKind:        return squareLawRange (minValue, maxValue);
        case linearKind:
        default:                   return { minValue, maxValue };
    }
}

ValueToText kindValueToText (int kind)
{
    switch (kind)
    {
        case percentKind:          return plainRule (percentText);
        case bipolarPercentKind:   return plainRule (bipolarPercentText);
        // Zero gain reads "-inf" instead of decibelText's floor of -100 dB.
        case gainKind:             return plainRule ([] (float x) { return x == 0.0f ? juce::String ("-inf") : decibelText (x); });
        case decibelKind:          return plainRule (decibelText);
        case frequencyKind:
        case quarticFrequencyKind: return plainRule (frequencyText);
        case squareLawKind:        return plainRule ([] (float x) { return fixed (x, 1); });
        case panKind:              return plainRule (panText);
        case widthKind:            return plainRule (widthText);
        case signedWithOffKind:    return plainRule (signedWithOffText);
        case linearKind:
        default:                   return plainRule (linearText);
    }
}

TextToValue kindTextToValue (int kind)
{
    switch (kind)
    {
        case percentKind:
        // Width is typed as a percentage, so "50" gives 0.5, which shows as "off".
        case widthKind:            return percentParse;
        case bipolarPercentKind:   return bipolarPercentParse;
        case gainKind:
        case decibelKind:          return decibelParse;
        case frequencyKind:
        case quarticFrequencyKind: return frequencyParse;
        case panKind:              return panParse;
        case signedWithOffKind:    return signedWithOffParse;
        case linearKind:
        case squareLawKind:
        default:                   return plainParse;
    }
}

juce::String decibelText (float gain)
{
    // Non-positive gains and anything quieter than -100 dB show as -100.0 dB; gain 0.5 shows as
    // -6.0 dB.
    const double decibels = gain > 0.0f ? juce::jmax (-100.0, 20.0 * std::log10 ((double) gain)) : -100.0;
    return fixed (decibels, 1) + " dB";
}

float decibelParse (const juce::String& text)
{
    const float p = read (text);
    // Inverse of decibelText: "-6" gives about 0.501, while -100 and below give silence, matching
    // the text floor.
    return p > -100.0f ? std::pow (10.0f, 0.05f * p) : 0.0f;
}

juce::String frequencyText (float hertz)
{
    // 1500 shows as 1.5kHz, 0.05 with three decimals and 5 with two; values from 20 up to 999 go
    // through truncated.
    if (hertz > 999.0f) return fixed (hertz / 1000.0f, 1) + "kHz";
    if (hertz < 0.1f)   return fixed (hertz, 3) + "Hz";
    if (hertz < 20.0f)  return fixed (hertz, 2) + "Hz";
    return truncated (hertz) + "Hz";
}

float frequencyParse (const juce::String& text)
{
    const float p = read (text);
    // A "k" anywhere in the text scales by 1000, so "1.5kHz" parses to 1500, while "Hz" alone has
    // none.
    return text.containsChar ('k') ? p * 1000.0f : p;
}

} // namespace orrin
