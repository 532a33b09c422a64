/*
 * Tests the numberText helpers that turn numbers into text and back. The fixed-decimal formatter
 * rounds halves away from zero and keeps a minus sign on any negative value, and truncation cuts
 * towards zero without a sign for results that reach zero. roundHalfEven sends exact halves to the
 * even integer, and limit sends NaN to the lower end. The readers take the leading number of a
 * text, saturate at the ends of the int or double range instead of overflowing, and the XML
 * attribute readers return the given default only when the attribute is missing.
 */
#include <gtest/gtest.h>

#include "processor/NumberText.h"

#include <cmath>
#include <limits>

using namespace orrin::numberText;

TEST (NumberText, FixedDecimalsRoundHalvesAwayFromZeroAndKeepTheSign)
{
    struct Case { double y; int decimals; const char* text; };
    const Case cases[] = {
        { 0.25, 1, "0.3" },      // exact half: away from zero (printf would give 0.2)
        { -0.25, 1, "-0.3" },
        { 0.125, 2, "0.13" },
        { 2.5, 0, "3" },
        { -2.5, 0, "-3" },
        { 1.04, 1, "1.0" },
        { 20.0, 1, "20.0" },
        { -0.01, 1, "-0.0" },    // a minus sign for any negative value, even when all digits are 0
        { -0.0004, 3, "-0.000" },
        { 0.0, 2, "0.00" },
        { 0.001, 3, "0.001" },
        { 123.456, 2, "123.46" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fixed (c.y, c.decimals), c.text) << c.y << " with " << c.decimals;
}

// Unlike fixed, a negative value that truncates to zero loses its sign: -0.7 gives "0".
TEST (NumberText, TruncationGoesTowardZero)
{
    struct Case { double y; const char* text; };
    const Case cases[] = {
        { 12.9, "12" }, { -12.9, "-12" }, { -0.7, "0" }, { 0.0, "0" }, { 99.9999, "99" }, { 100.0, "100" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (truncated (c.y), c.text) << c.y;
}

TEST (NumberText, NumbersNoTextCanShowStillGiveATextWithoutUndefinedBehaviour)
{
    // NaN is formatted as zero, and infinities and huge values still give non-empty text.
    EXPECT_EQ (truncated (std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ (fixed (std::numeric_limits<double>::quiet_NaN(), 1), "0.0");
    EXPECT_FALSE (truncated (1.0e300).isEmpty());
    EXPECT_TRUE (truncated (-1.0e300).startsWith ("-"));
    EXPECT_FALSE (fixed (std::numeric_limits<double>::infinity(), 2).isEmpty());
}

TEST (NumberText, RoundingTiesGoToEven)
{
    struct Case { float x; float rounded; };
    // 5.4999 is not a half and rounds normally; only exact halves go to the even neighbour, so 2.5
    // gives 2 and -1.5 gives -2.
    const Case cases[] = {
        { 0.5f, 0.0f }, { 1.5f, 2.0f }, { 2.5f, 2.0f }, { 4.5f, 4.0f }, { 5.4999f, 5.0f },
        { 4.6f, 5.0f }, { -1.5f, -2.0f }, { -2.5f, -2.0f }, { 7.0f, 7.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (roundHalfEven (c.x), c.rounded) << c.x;
}

TEST (NumberText, ReadingTakesTheLeadingNumberAndNeverYieldsNaN)
{
    struct Case { const char* text; float number; };
    // Only the leading number counts: "2.5kHz" gives 2.5 and "1/4" gives 1; text with no leading
    // number gives 0.
    const Case cases[] = {
        { "2.5kHz", 2.5f }, { "-30", -30.0f }, { "+18st", 18.0f }, { "  7", 7.0f },
        { "abc", 0.0f }, { "", 0.0f }, { "1/4", 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (read (c.text), c.number) << c.text;

    EXPECT_TRUE (std::isfinite (read ("1e999")));
    // The result is held to a large finite float instead of infinity.
    EXPECT_GT (read ("1e999"), 1.0e30f);
}

TEST (NumberText, LimitSendsNaNToTheLowerEnd)
{
    // The argument order is lower, upper, value.
    EXPECT_EQ (limit (0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (limit (0.0f, 1.0f, 1.2f), 1.0f);
    EXPECT_EQ (limit (0.0f, 1.0f, -0.2f), 0.0f);
    EXPECT_EQ (limit (-100.0f, 100.0f, 3.0f), 3.0f);
}

TEST (NumberTextOutsideText, ReadsWhatTheFrameworkReadsWithoutItsOverflows)
{
    struct Case { const char* text; double expected; };
    // The exponent's size is tracked without overflow: a huge positive exponent gives signed
    // infinity, a huge negative one gives 0, and "1e" with no digits keeps just the mantissa.
    const Case cases[] = {
        { "2.5kHz", 2.5 },
        { "  -12.25 dB", -12.25 },
        { "1e3", 1000.0 },
        { "1.5E-2", 0.015 },
        { "junk", 0.0 },
        { "1e", 1.0 },
        { "1e00000000000000000002", 100.0 },                         // leading zeros do not count
        { "66813366666818E53666366666817z", std::numeric_limits<double>::infinity() },
        { "-7e999999999999", -std::numeric_limits<double>::infinity() },
        { "3e-999999999999", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orrin::numberText::readDouble (c.text), c.expected) << c.text;

    // Unlike read, readDouble lets "nan" through as NaN.
    EXPECT_TRUE (std::isnan (orrin::numberText::readDouble ("nan")));
}

TEST (NumberTextOutsideText, IntegersStopAtTheEndsOfTheIntRange)
{
    struct Case { const char* text; int expected; };
    // Values beyond the int range saturate at INT_MAX or INT_MIN instead of wrapping.
    const Case cases[] = {
        { "24Bit", 24 },
        { "  -3", -3 },
        { "+5", 0 },                       // the framework's integer reader takes no plus sign
        { "2147483647", 2147483647 },
        { "2147483648", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "-99999999999999999999999", std::numeric_limits<int>::min() },
        { "4294967296", 2147483647 },      // wrapped round to 0 before, which read as "off"
        { "x", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orrin::numberText::readInt (c.text), c.expected) << c.text;

    juce::XmlElement xml ("X");
    // Attribute values use the same saturating readers.
    xml.setAttribute ("CrossFadeMs", "-2147483648");
    EXPECT_EQ (orrin::numberText::readIntAttribute (xml, "CrossFadeMs", 5000), std::numeric_limits<int>::min());
    EXPECT_EQ (orrin::numberText::readIntAttribute (xml, "Missing", 5000), 5000);
    xml.setAttribute ("WindowSize", "1e99999999999");
    EXPECT_EQ (orrin::numberText::readDoubleAttribute (xml, "WindowSize", 1.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ (orrin::numberText::readDoubleAttribute (xml, "Missing", 1.0), 1.0);
}
