/*
 * Tests the channel map of AppearanceFormula, which turns a brightness and a contrast setting into
 * a lookup table for 8-bit colour values, and applyTo, which runs an image's pixels through it.
 * The cases fit (v − 128) × factor + 128 + offset, clipped to 0..255: 100 at brightness 0.25
 * (offset 32) and contrast 0.5 (factor about 1.482) gives about 118.5 and is expected as 118.
 */
#include "toolkit/AppearanceFormula.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using orrin::AppearanceFormula;

struct ChannelCase
{
    const char* name;
    float brightness, contrast;
    int value, expected;
};

// Lets gtest print a case by its name instead of its raw bytes.
std::ostream& operator<< (std::ostream& out, const ChannelCase& c) { return out << c.name; }

class AppearanceChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P (AppearanceChannel, MapsTheChannelValue)
{
    const auto& c = GetParam();
    const auto table = AppearanceFormula::table (c.brightness, c.contrast);
    // The cast to int makes a failure print a number even if the table holds bytes.
    EXPECT_EQ ((int) table[(size_t) c.value], c.expected);
}

// The generator names each instance after its case, so names must stay unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P (
    Formula, AppearanceChannel,
    ::testing::Values (
        ChannelCase { "BrightAndContrasty200ClipsTo255", 0.25f, 0.5f, 200, 255 },
        ChannelCase { "BrightAndContrasty100Becomes118", 0.25f, 0.5f, 100, 118 },
        ChannelCase { "MidGreyStaysAtFullContrast", 0.0f, 0.5f, 128, 128 },
        ChannelCase { "MidGreyStaysAtLowestContrast", 0.0f, -0.5f, 128, 128 },
        ChannelCase { "NeutralKeepsDark", 0.0f, 0.0f, 3, 3 },
        ChannelCase { "NeutralKeepsWhite", 0.0f, 0.0f, 255, 255 },
        ChannelCase { "DarkestSettingClipsBlackAtZero", -0.5f, 0.5f, 10, 0 },
        ChannelCase { "LowContrastPullsWhiteIn", 0.0f, -0.5f, 255, 213 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (AppearanceFormula, ContrastFactorAtTheLimits)
{
    EXPECT_NEAR (AppearanceFormula::contrastFactor (0.5f), 1.4822216f, 1.0e-6f);
    EXPECT_NEAR (AppearanceFormula::contrastFactor (-0.5f), 0.6738372f, 1.0e-6f);
    // At zero contrast the factor is exactly 1, so a neutral setting keeps every value.
    EXPECT_EQ (AppearanceFormula::contrastFactor (0.0f), 1.0f);
    EXPECT_EQ (AppearanceFormula::brightnessOffset (0.25f), 32.0f);
}

TEST (AppearanceFormula, KeepsAlphaAndWorksOnStraightColour)
{
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colour ((juce::uint8) 100, 100, 100, (juce::uint8) 0x80));
    image.setPixelAt (1, 0, juce::Colour ((juce::uint8) 200, 100, 0, (juce::uint8) 0xff));
    const auto before = image.getPixelAt (0, 0);

    AppearanceFormula::applyTo (image, 0.25f, 0.5f);

    const auto translucent = image.getPixelAt (0, 0);
    EXPECT_EQ (translucent.getAlpha(), 0x80);
    // ARGB images store premultiplied colour, so at alpha 0x80 the read-back red can be off by
    // rounding; the tolerance of 2 allows for it.
    EXPECT_NEAR (translucent.getRed(), AppearanceFormula::table (0.25f, 0.5f)[before.getRed()], 2);

    const auto opaque = image.getPixelAt (1, 0);
    EXPECT_EQ (opaque, juce::Colour ((juce::uint8) 255, 118, 0, (juce::uint8) 0xff));
}

TEST (AppearanceFormula, RgbImagesAndEmptyImages)
{
    juce::Image rgb (juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt (0, 0, juce::Colour (200, 100, 128));
    AppearanceFormula::applyTo (rgb, 0.25f, 0.5f);
    // Blue 128 sits at mid grey, where contrast adds nothing, so it moves by the offset alone: 128
    // + 32 = 160.
    EXPECT_EQ (rgb.getPixelAt (0, 0), juce::Colour (255, 118, 160));

    juce::Image none;
    // An invalid image must pass through untouched rather than fail.
    AppearanceFormula::applyTo (none, 0.25f, 0.5f);
    EXPECT_FALSE (none.isValid());
}

} // namespace
