#include "processor/MurloTextRules.h"
#include "processor/NumberText.h"

#include <cmath>

namespace murloText
{

using orrin::numberText::fixed;
using orrin::numberText::read;
using orrin::numberText::truncated;

namespace
{
    double pitchSpan (int pitchUnit) { return pitchUnit != 0 ? 36.0 : 3.0; }

    // Free "Trip Speed": f = exp (a v - b), 0.001 Hz at 0, 0.1 Hz at 0.5, 10 Hz at 1.
    constexpr float freeSlope = 9.2103405f;
    constexpr float freeOffset = 6.9077554f;

    constexpr int lastSyncStep = 22;
    constexpr float unknownSyncValue = 16.0f / 22.0f;   // "1/8", the musical middle
}

juce::String pitchText (float v, int pitchUnit)
{
    const double span = pitchSpan (pitchUnit);
    const juce::String unit = pitchUnit != 0 ? "st" : "x";
    const double normalised = v;

    if (normalised > 0.5) return "+" + fixed ((normalised - 0.5) * 2.0 * span, 2) + unit;
    if (normalised < 0.5) return "-" + fixed (span * (1.0 - 2.0 * normalised), 2) + unit;
    return "off";
}

float pitchParse (const juce::String& text, int pitchUnit)
{
    const auto span = (float) pitchSpan (pitchUnit);
    const float p = read (text);

    if (p > 0.0f) return p / span * 0.5f + 0.5f;
    if (p < 0.0f) return (p / span + 1.0f) * 0.5f;
    return 0.5f;
}

juce::String bitsText (float v)       { return truncated (24.0f - 22.0f * v) + "Bit"; }

float bitsParse (const juce::String& text)
{
    const int bits = juce::jlimit (2, 24, orrin::numberText::readInt (text));
    return (float) (24 - bits) / 22.0f;
}

juce::String downsampleText (float v) { return truncated (49.0f * v + 1.0f) + "x"; }
float downsampleParse (const juce::String& text) { return (read (text) - 1.0f) / 49.0f; }

juce::String phaseText (float v)
{
    return truncated (360.0f * v) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
}

float phaseParse (const juce::String& text) { return read (text) / 360.0f; }

juce::String timeText (float v)       { return fixed (4.0f * v, 1) + "sec"; }
float timeParse (const juce::String& text) { return read (text) * 0.25f; }

const juce::StringArray& tripSyncTexts()
{
    static const juce::StringArray texts {
        "64 BARS", "32 BARS", "16 BARS", "8 BARS", "4 BARS", "3 BARS", "2 BARS", "1 BAR",
        "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8",
        "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32"
    };
    return texts;
}

juce::String tripSpeedText (float v, bool synced)
{
    if (synced)
    {
        const float step = orrin::numberText::roundHalfEven (22.0f * v);

        if (step >= 0.0f && step <= (float) lastSyncStep)
            return tripSyncTexts()[(int) step];
    }

    float hertz = std::exp (freeSlope * v - freeOffset);

    if (! (hertz > 0.001f))   // also catches NaN from a nonsense v
        hertz = 0.001f;

    return fixed (hertz, hertz < 1.0f ? 3 : 2) + " Hz";
}

float tripSpeedParse (const juce::String& text, bool synced)
{
    if (synced)
    {
        static const juce::StringArray barShortForms { "64", "32", "16", "8", "4", "3", "2" };

        int step = tripSyncTexts().indexOf (text);

        if (step < 0)
            step = barShortForms.indexOf (text);

        if (step < 0 && (text == "1/1" || text == "1"))
            step = 7;   // "1 BAR"

        return step >= 0 ? (float) step / 22.0f : unknownSyncValue;
    }

    const float p = read (text);
    return p > 0.0f ? (std::log (p) + freeOffset) / freeSlope : 0.0f;
}

} // namespace murloText
