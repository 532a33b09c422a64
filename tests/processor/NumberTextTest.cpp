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
    EXPECT_EQ (truncated (std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ (fixed (std::numeric_limits<double>::quiet_NaN(), 1), "0.0");
    EXPECT_FALSE (truncated (1.0e300).isEmpty());
    EXPECT_TRUE (truncated (-1.0e300).startsWith ("-"));
    EXPECT_FALSE (fixed (std::numeric_limits<double>::infinity(), 2).isEmpty());
}

TEST (NumberText, RoundingTiesGoToEven)
{
    struct Case { float x; float rounded; };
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
    const Case cases[] = {
        { "2.5kHz", 2.5f }, { "-30", -30.0f }, { "+18st", 18.0f }, { "  7", 7.0f },
        { "abc", 0.0f }, { "", 0.0f }, { "1/4", 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (read (c.text), c.number) << c.text;

    EXPECT_TRUE (std::isfinite (read ("1e999")));
    EXPECT_GT (read ("1e999"), 1.0e30f);
}

TEST (NumberText, LimitSendsNaNToTheLowerEnd)
{
    EXPECT_EQ (limit (0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (limit (0.0f, 1.0f, 1.2f), 1.0f);
    EXPECT_EQ (limit (0.0f, 1.0f, -0.2f), 0.0f);
    EXPECT_EQ (limit (-100.0f, 100.0f, 3.0f), 3.0f);
}
