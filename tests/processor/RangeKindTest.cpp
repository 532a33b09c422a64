/*
 * Checks the text formatters, text parsers and normalised laws of the range kinds, each from a
 * table of cases run in a loop, then a float parameter built on the frequency kind. The text and
 * parse tables call the callables returned by kindValueToText and kindTextToValue directly. The
 * law table builds a range with createRange and maps one point both ways through parameterRange.
 */
#include <gtest/gtest.h>

#include "processor/OrrinParameterFloat.h"
#include "processor/ParameterRange.h"
#include "processor/RangeKind.h"

using namespace orrin;

namespace
{
// Each row pairs a kind with a plain value and the exact text expected; ParseCase reverses the
// pair and LawCase adds range bounds and one normalised point.
struct TextCase { int kind; float plain; const char* text; };
struct ParseCase { int kind; const char* text; float plain; };
struct LawCase { int kind; float minValue, maxValue, normalised, plain; };
} // namespace

TEST (RangeKind, TextOfPlainValues)
{
    // Gain shows zero as -inf, while decibel floors both 0 and 1.0e-7 at -100.0 dB. Frequency
    // picks kHz by the rounded value, so 999.5 shows 1.0kHz but 999 shows 999Hz. signedWithOff
    // reads as off near zero: 0.0009 is off, 0.0011 is +0.
    const TextCase cases[] = {
        { percentKind, 0.5f, "50%" }, { percentKind, 1.0f, "100%" }, { percentKind, 0.0f, "0%" }, { percentKind, 0.127f, "12%" },
        { bipolarPercentKind, 0.75f, "+50%" }, { bipolarPercentKind, 0.25f, "-50%" }, { bipolarPercentKind, 0.5f, "off" },
        { gainKind, 0.0f, "-inf" }, { gainKind, 1.0f, "0.0 dB" }, { gainKind, 0.5f, "-6.0 dB" }, { gainKind, 2.0f, "6.0 dB" },
        { decibelKind, 1.0f, "0.0 dB" }, { decibelKind, 0.0f, "-100.0 dB" }, { decibelKind, 1.0e-7f, "-100.0 dB" },
        { decibelKind, 0.9999f, "-0.0 dB" }, { decibelKind, 15.848932f, "24.0 dB" },
        { frequencyKind, 20.0f, "20Hz" }, { frequencyKind, 632.45f, "632Hz" }, { frequencyKind, 999.5f, "1.0kHz" },
        { frequencyKind, 20000.0f, "20.0kHz" }, { frequencyKind, 12.5f, "12.50Hz" }, { frequencyKind, 0.05f, "0.050Hz" },
        { frequencyKind, 999.0f, "999Hz" }, { quarticFrequencyKind, 2500.0f, "2.5kHz" },
        { linearKind, 1.5f, "+1.5" }, { linearKind, -1.5f, "-1.5" }, { linearKind, 0.0f, "0.0" }, { linearKind, -0.01f, "-0.0" },
        { squareLawKind, 1.25f, "1.3" }, { squareLawKind, 2.0f, "2.0" },
        { panKind, 30.7f, "30R" }, { panKind, -30.7f, "30L" }, { panKind, 0.0f, "Center" },
        { widthKind, 0.0f, "mono" }, { widthKind, 0.5f, "off" }, { widthKind, 1.0f, "wide" }, { widthKind, 0.25f, "25%" },
        { signedWithOffKind, 0.5f, "+0" }, { signedWithOffKind, -0.5f, "0" }, { signedWithOffKind, 0.0009f, "off" },
        { signedWithOffKind, -0.0009f, "off" }, { signedWithOffKind, 0.0f, "off" }, { signedWithOffKind, 30.0f, "+30" },
        { signedWithOffKind, -30.0001f, "-30" }, { signedWithOffKind, 0.0011f, "+0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (kindValueToText (c.kind) (c.plain, 0.0f, 50), c.text) << "kind " << c.kind << " at " << c.plain;
}

TEST (RangeKind, ParseOfTexts)
{
    // Gain reads -6 as 10^(-6/20) ≈ 0.5011872, and both -100 and -120 as 0. Only a lowercase k
    // means kilo, so 2.5KHz reads as 2.5. Text without a number, such as garbage or hz, gives 0.
    const ParseCase cases[] = {
        { percentKind, "50", 0.5f }, { percentKind, "50%", 0.5f }, { percentKind, "garbage", 0.0f },
        { bipolarPercentKind, "50", 0.75f }, { bipolarPercentKind, "-50", 0.25f }, { bipolarPercentKind, "off", 0.5f },
        { gainKind, "-6", 0.5011872f }, { gainKind, "0", 1.0f }, { gainKind, "-100", 0.0f }, { gainKind, "-120", 0.0f },
        { decibelKind, "6 dB", 1.9952623f },
        { frequencyKind, "2.5kHz", 2500.0f }, { frequencyKind, "2500", 2500.0f }, { frequencyKind, "2.5KHz", 2.5f },
        { frequencyKind, "hz", 0.0f },
        { linearKind, "-1.5", -1.5f }, { squareLawKind, "3", 3.0f },
        { panKind, "30L", -30.0f }, { panKind, "30R", 30.0f }, { panKind, "Center", 0.0f },
        { widthKind, "25", 0.25f },
        { signedWithOffKind, "-30", -30.0001f }, { signedWithOffKind, "30", 30.0001f }, { signedWithOffKind, "off", 0.0f },
    };

    // The tolerance grows with values above 1, so 2500 may be off by 0.025, while values near zero
    // keep an absolute 1e-5.
    for (const auto& c : cases)
        EXPECT_NEAR (kindTextToValue (c.kind) (c.text), c.plain, 1.0e-5f * std::max (1.0f, std::abs (c.plain)))
            << "kind " << c.kind << " parsing " << c.text;
}

TEST (RangeKind, LawsMapBothWays)
{
    // Frequency is logarithmic: 0.5 over 20 to 20000 gives sqrt(20 × 20000) ≈ 632.4555. Quartic
    // gives 20 + 19980 × 0.5⁴ = 1268.75, and square law 10 × 0.5² = 2.5. Gain from 0 to 4 maps
    // 0.25 to (0.25 / 0.5)² = 0.25 and 0.75 to 1 + 0.5 × 3 = 2.5; from 1 to 100 the middle is 10.
    const LawCase cases[] = {
        { percentKind, 5.0f, 9.0f, 0.3f, 0.3f },                 // fixed range: min and max ignored
        { signedWithOffKind, 0.0f, 1.0f, 0.75f, 50.0f },
        { panKind, 0.0f, 1.0f, 0.25f, -50.0f },
        { decibelKind, 0.063096f, 15.848932f, 0.5f, 1.0f },
        { frequencyKind, 20.0f, 20000.0f, 0.5f, 632.4555f },
        { frequencyKind, 20.0f, 20000.0f, 1.0f, 20000.0f },
        { gainKind, 0.0f, 4.0f, 0.0f, 0.0f },                    // spanning unity: square law below the middle
        { gainKind, 0.0f, 4.0f, 0.25f, 0.25f },
        { gainKind, 0.0f, 4.0f, 0.5f, 1.0f },                    // unity at the middle
        { gainKind, 0.0f, 4.0f, 0.75f, 2.5f },                   // linear above it
        { gainKind, 0.5f, 4.0f, 0.5f, 1.0f },
        { gainKind, 0.0f, 1.0f, 0.5f, 0.25f },
        { gainKind, 1.0f, 100.0f, 0.5f, 10.0f },
        { quarticFrequencyKind, 20.0f, 20000.0f, 0.5f, 1268.75f },
        { linearKind, -2.0f, 2.0f, 0.75f, 1.0f },
        { squareLawKind, 0.0f, 10.0f, 0.5f, 2.5f },
    };

    for (const auto& c : cases)
    {
        const auto range = createRange (c.kind, c.minValue, c.maxValue);
        EXPECT_NEAR (parameterRange::from0To1 (range, c.normalised), c.plain, 1.0e-4f * std::max (1.0f, c.plain))
            << "kind " << c.kind << " from " << c.normalised;
        EXPECT_NEAR (parameterRange::to0To1 (range, c.plain), c.normalised, 1.0e-4f)
            << "kind " << c.kind << " to " << c.plain;
    }
}

TEST (RangeKind, KindParameterShowsAndParsesThroughItsLaw)
{
    // Only the frequency kind and the 20 to 20000 bounds are relied on; getText takes a normalised
    // value, so 0.5 shows the logarithmic midpoint 632Hz.
    OrrinParameterFloat cutoff ({ "Cutoff", 1 }, 1.0f, nullptr, frequencyKind, 20.0f, 20000.0f, false);

    EXPECT_EQ (cutoff.getText (0.0f, 50), "20Hz");
    EXPECT_EQ (cutoff.getText (0.5f, 50), "632Hz");
    EXPECT_EQ (cutoff.getText (cutoff.getNormalisableRange().convertTo0to1 (999.5f), 50), "1.0kHz");
    EXPECT_EQ (cutoff.getText (1.0f, 50), "20.0kHz");
    EXPECT_FLOAT_EQ (cutoff.getValueForText ("2.5kHz"), cutoff.getValueForText ("2500"));
    // getValueForText returns a normalised value: text without a number gives 0, and 99kHz, above
    // the 20 kHz top, gives 1.
    EXPECT_EQ (cutoff.getValueForText ("no number"), 0.0f);
    EXPECT_EQ (cutoff.getValueForText ("99kHz"), 1.0f);
}
