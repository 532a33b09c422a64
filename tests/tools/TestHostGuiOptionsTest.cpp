/*
 * Checks the parser's GUI options: a screenshot with size, seconds and a path to wait for is read
 * as given, a screenshot alone leaves no size, 1.0 seconds and no path, and missing values, sizes
 * not of the form WIDTHxHEIGHT, zero, negative or very large sizes, and seconds that are not a
 * number, negative or very large are all refused with an error.
 */
#include <gtest/gtest.h>

#include "tools/testhost/CommandLine.h"

using namespace murlo::testhost;

TEST (TestHostGuiOptions, ParsesAScreenshotWithSizeAndTime)
{
    CommandLine c;
    std::string error;
    ASSERT_TRUE (parseCommandLine ({ "x.clap", "--gui-screenshot", "o.png", "--gui-size", "1287x750", "--gui-seconds", "0.25",
                                     "--gui-until-written", "settings.kxs" },
                                   c, error)) << error;
    EXPECT_EQ (c.guiScreenshotPath.value_or (""), "o.png");
    EXPECT_EQ (c.guiSize, std::make_pair (1287u, 750u));
    EXPECT_DOUBLE_EQ (c.guiSeconds, 0.25);
    EXPECT_EQ (c.guiUntilWrittenPath.value_or (""), "settings.kxs");

    CommandLine plain;
    ASSERT_TRUE (parseCommandLine ({ "x.clap", "--gui-screenshot", "o.png" }, plain, error)) << error;
    EXPECT_FALSE (plain.guiSize.has_value());
    EXPECT_DOUBLE_EQ (plain.guiSeconds, 1.0);
    EXPECT_FALSE (plain.guiUntilWrittenPath.has_value());
}

TEST (TestHostGuiOptions, RefusesSizesAndTimesItCannotUse)
{
    const std::vector<std::vector<std::string>> bad = {
        { "x.clap", "--gui-screenshot" },
        { "x.clap", "--gui-size", "1030" },
        { "x.clap", "--gui-size", "0x600" },
        { "x.clap", "--gui-size", "1030x600x2" },
        { "x.clap", "--gui-size", "99999x600" },
        { "x.clap", "--gui-size", "-5x600" },
        { "x.clap", "--gui-seconds", "nan" },
        { "x.clap", "--gui-seconds", "-1" },
        { "x.clap", "--gui-seconds", "1e9" },
        { "x.clap", "--gui-until-written" },
    };

    for (const auto& args : bad)
    {
        CommandLine c;
        std::string error;
        EXPECT_FALSE (parseCommandLine (args, c, error)) << args[1] << ' ' << (args.size() > 2 ? args[2] : "");
        EXPECT_FALSE (error.empty());
    }
}
