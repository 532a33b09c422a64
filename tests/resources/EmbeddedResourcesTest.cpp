// Every file the editor reads by name is compiled in under that name, decodes, and has the
// pixel size (and for the filmstrips the frame layout) the layout code relies on. The knob
// filmstrips are compiled in as their frames (NAME_frames), stacked here into the whole strip.
#include <MurloBinaryData.h>

#include "toolkit/CompressedFrames.h"
#include "toolkit/ImageDecoder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{

// An unknown name leaves data null, and this gives an empty block. An image decoded from that
// block is invalid, so a missing resource fails as "missing or does not decode".
juce::MemoryBlock resource (const char* name)
{
    int size = 0;
    const auto* data = MurloBinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

// Rebuilds the whole picture for a resource name. Names ending in "_frames" are separate
// compressed frames that are stacked here into one strip. Every other name is a single image file.
juce::Image decode (const char* name)
{
    const auto bytes = resource (name);

    if (! juce::String (name).endsWith ("_frames"))
        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

    // A frame count of zero means the index could not be read, and it yields an invalid image
    // instead of an empty strip.
    const auto index = orrin::CompressedFrames::index (bytes.getData(), bytes.getSize());
    if (index.getNumFrames() == 0)
        return {};

    const auto w = index.getFrameWidth(), h = index.getFrameHeight();
    // The strip is cleared to transparent and is one frame wide and all frames high. For
    // main_knob_frames that is 200 x (184 * 129) = 200 x 23736.
    juce::Image strip (juce::Image::ARGB, w, h * index.getNumFrames(), true);
    juce::Graphics g (strip);
    for (int i = 0; i < index.getNumFrames(); ++i)
    {
        const auto span = index.span (i);
        const auto frame = orrin::ImageDecoder::decode (static_cast<const char*> (bytes.getData()) + span.offset, span.size);
        // A frame whose size differs from the index's size makes the whole strip invalid, so one
        // bad frame fails the size test.
        if (frame.getWidth() != w || frame.getHeight() != h)
            return {};
        // Frame i starts at row i * h, which is the layout frameOf reads back.
        g.drawImageAt (frame, 0, i * h);
    }
    return strip;
}

// Expected size of a decoded picture. height / frames is the height of one frame, e.g.
// DriveLed_png 1394 / 41 = 34.
struct Picture
{
    const char* name;
    int width, height, frames;
};

// Lets the test framework print a failing parameter by its resource name.
void PrintTo (const Picture& p, std::ostream* os) { *os << p.name; }

const Picture pictures[] = {
    { "background_png", 2060, 1200, 1 },
    { "main_knob_frames", 200, 23736, 129 },
    { "big_knob_frames", 716, 121004, 169 },
    { "small_knob_frames", 134, 17415, 129 },
    { "mini_knob_frames", 60, 7740, 129 },
    { "tiny_knob_frames", 44, 5676, 129 },
    { "knob_1_png", 716, 716, 1 }, { "knob_2_png", 716, 716, 1 }, { "knob_3_png", 716, 716, 1 },
    { "knob_4_png", 716, 716, 1 }, { "knob_5_png", 716, 716, 1 }, { "knob_6_png", 716, 716, 1 },
    { "knob_7_png", 716, 716, 1 },
    { "lock_png", 64, 64, 1 }, { "unlock_png", 64, 64, 1 }, { "lock_on_2x_png", 40, 40, 1 },
    { "bell_off_2x_png", 40, 40, 1 }, { "bell_on_2x_png", 40, 40, 1 },
    { "bypass_off_2x_png", 40, 40, 1 }, { "bypass_on_2x_png", 40, 40, 1 },
    { "delete_off_2x_png", 62, 50, 1 }, { "delete_on_2x_png", 62, 50, 1 },
    { "more_off_2x_png", 40, 40, 1 }, { "more_on_2x_png", 40, 40, 1 },
    { "next_off_2x_png", 42, 24, 1 }, { "next_on_2x_png", 42, 24, 1 },
    { "prev_off_2x_png", 42, 24, 1 }, { "prev_on_2x_png", 42, 24, 1 },
    { "random_off_2x_png", 62, 50, 1 }, { "random_on_2x_png", 62, 50, 1 },
    { "save_off_2x_png", 62, 50, 1 }, { "save_on_2x_png", 62, 50, 1 },
    { "reload_off_png", 40, 40, 1 }, { "reload_on_png", 40, 40, 1 },
    { "bypass_off_png", 40, 40, 1 }, { "bypass_on_png", 40, 40, 1 },
    { "button_off_png", 81, 85, 1 }, { "button_on_png", 81, 85, 1 },
    { "soft_clip_off_png", 81, 85, 1 }, { "soft_clip_on_png", 81, 85, 1 },
    { "sync_off_png", 40, 40, 1 }, { "sync_on_png", 40, 40, 1 },
    { "switch_off_png", 78, 44, 1 }, { "switch_on_png", 78, 44, 1 },
    { "info_off_png", 40, 40, 1 }, { "info_on_png", 40, 40, 1 },
    { "DriveLed_png", 34, 1394, 41 },
    { "sticker_png", 290, 82, 1 },
};

// SVG icons, checked by parsing and drawing instead of by pixel size.
const char* const icons[] = {
    "corner_svg", "locksolid_svg", "unlocksolid_svg", "chevronleft_svg", "chevronright_svg",
    "download_svg", "mehblank_svg", "newspaper_svg", "settings_svg", "korvexlogo_svg",
    "discord_svg", "instagram_svg", "twitter_svg", "facebook_svg", "youtube_svg",
    "key_svg", "envelope_svg",
};

std::unique_ptr<juce::Drawable> parseSvg (const char* name)
{
    const auto bytes = resource (name);
    // The bytes are read as text. Parse failure gives null, which the callers report as missing or
    // unparsable.
    const auto xml = juce::parseXML (bytes.toString());
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

juce::Image frameOf (const juce::Image& strip, int frames, int index)
{
    // Integer division, so the strip's height must be an exact multiple of frames, as
    // DecodesAtItsListedSize checks. Frame 64 of main_knob_frames covers rows 64 * 184 = 11776 up
    // to 11960.
    const auto h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, index * h, strip.getWidth(), h }).createCopy();
}

// Pixels of the frame that are the pointer's near-white, and their centre of mass.
struct Bright
{
    int count = 0;
    juce::Point<float> centre;
};

// Counts the pixels that pass the near-white test and averages their coordinates. The centre stays
// at (0, 0) when none pass, which is why the callers first require a count above 3.
Bright brightPixels (const juce::Image& frame)
{
    Bright b;
    juce::Point<double> sum;
    const juce::Image::BitmapData data (frame, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            if (c.getAlpha() > 200 && c.getRed() > 215 && c.getGreen() > 215 && c.getBlue() > 200)
            {
                ++b.count;
                sum += { (double) x, (double) y };
            }
        }
    if (b.count > 0)
        b.centre = (sum / (double) b.count).toFloat();
    return b;
}

// Each pixel counts its brightness times its alpha, averaged over every pixel. Transparent or
// black areas pull the mean down, and an image with nothing visible gives 0.
float meanBrightness (const juce::Image& image)
{
    double sum = 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            sum += (double) c.getBrightness() * c.getFloatAlpha();
        }
    return (float) (sum / (image.getWidth() * image.getHeight()));
}

// Different sizes count as different. Two invalid images have the same empty bounds and compare as
// equal, so a pair of missing resources fails the tests that expect a difference.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

} // namespace

class EmbeddedPicture : public ::testing::TestWithParam<Picture> {};

TEST_P (EmbeddedPicture, DecodesAtItsListedSize)
{
    const auto& p = GetParam();
    const auto image = decode (p.name);
    ASSERT_TRUE (image.isValid()) << p.name << " is missing or does not decode";
    EXPECT_EQ (image.getWidth(), p.width);
    EXPECT_EQ (image.getHeight(), p.height);
    // Every frame must have the same height; e.g. big_knob_frames 121004 / 169 = 716.
    EXPECT_EQ (image.getHeight() % p.frames, 0) << "frames must stack without a remainder";
    EXPECT_GT (meanBrightness (image), 0.0f) << "a picture that draws nothing";
}

INSTANTIATE_TEST_SUITE_P (Resources, EmbeddedPicture, ::testing::ValuesIn (pictures),
                          [] (const auto& info) { return std::string (info.param.name); });

class EmbeddedIcon : public ::testing::TestWithParam<const char*> {};

TEST_P (EmbeddedIcon, ParsesToAVisibleDrawable)
{
    const auto drawable = parseSvg (GetParam());
    ASSERT_NE (drawable, nullptr) << GetParam() << " is missing or does not parse";
    EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());

    // Drawn into a small image it covers some pixels, in black (the code recolours black).
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    int covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                ++covered;
                EXPECT_LT (image.getPixelAt (x, y).getBrightness(), 0.05f);
            }
    // More than 115 of the 2304 pixels (5%) must be covered, so an icon that draws only a speck
    // still fails.
    EXPECT_GT (covered, 48 * 48 / 20);
}

INSTANTIATE_TEST_SUITE_P (Resources, EmbeddedIcon, ::testing::ValuesIn (icons),
                          [] (const auto& info) { return std::string (info.param); });

TEST (EmbeddedResources, HoldsExactlyTheListedFiles)
{
    // 48 pictures, 17 icons and the two typefaces.
    EXPECT_EQ (MurloBinaryData::namedResourceListSize, 67);
    // Ties the two tables to the generated resource list, so a resource added or removed without
    // updating a table fails here.
    EXPECT_EQ (std::size (pictures) + std::size (icons) + 2, (size_t) MurloBinaryData::namedResourceListSize);
}

TEST (EmbeddedResources, FontsAreOpenSansRegularAndBold)
{
    // Each font is loaded from its embedded bytes and checked by family name and by whether its
    // style names Bold.
    for (auto [name, bold] : { std::pair { "OpenSansRegular_ttf", false }, { "OpenSansBold_ttf", true } })
    {
        const auto bytes = resource (name);
        // The size floor rejects an empty or truncated resource before the typeface is built.
        ASSERT_GT (bytes.getSize(), 10000u) << name;
        const auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
        ASSERT_NE (typeface, nullptr) << name;
        EXPECT_EQ (typeface->getName(), "Open Sans");
        EXPECT_EQ (typeface->getStyle().containsIgnoreCase ("Bold"), bold) << typeface->getStyle();
    }
}

TEST (EmbeddedResources, ResizeCornerIsAThickLInTheLowerRight)
{
    const auto corner = parseSvg ("corner_svg");
    ASSERT_NE (corner, nullptr);
    const auto bounds = corner->getDrawableBounds();
    // The drawable's bounds sit 38 units in from each edge of its 512-unit square, within a unit
    // either way.
    EXPECT_NEAR (bounds.getX(), 38.0f, 1.0f);
    EXPECT_NEAR (bounds.getY(), 38.0f, 1.0f);
    EXPECT_NEAR (bounds.getRight(), 474.0f, 1.0f);
    EXPECT_NEAR (bounds.getBottom(), 474.0f, 1.0f);

    // Drawn at its own 512 x 512: both arms filled, the upper left empty, the corner rounded.
    juce::Image image (juce::Image::ARGB, 512, 512, true);
    {
        juce::Graphics g (image);
        corner->draw (g, 1.0f);
    }
    // A pixel counts as filled when its alpha is above half.
    auto filled = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 128; };
    EXPECT_TRUE (filled (387, 150));  // vertical arm
    EXPECT_TRUE (filled (150, 387));  // horizontal arm
    EXPECT_TRUE (filled (387, 387));  // where they meet
    EXPECT_FALSE (filled (200, 200)); // the open upper left
    EXPECT_FALSE (filled (470, 470)); // outside the rounded outer corner (radius 87)
    EXPECT_FALSE (filled (302, 42));  // outside the vertical arm's round end
}

class EmbeddedFilmstrip : public ::testing::TestWithParam<Picture> {};

TEST_P (EmbeddedFilmstrip, PointerTurnsWithTheValue)
{
    const auto& p = GetParam();
    const auto strip = decode (p.name);
    ASSERT_TRUE (strip.isValid());

    // The first, middle and last frames, e.g. 0, 64 and 128 for a 129-frame strip.
    const auto first = frameOf (strip, p.frames, 0);
    const auto middle = frameOf (strip, p.frames, p.frames / 2);
    const auto last = frameOf (strip, p.frames, p.frames - 1);
    EXPECT_FALSE (samePixels (first, last));
    EXPECT_FALSE (samePixels (first, middle));

    // The pointer is the frame's near-white mark: present in every frame, and it travels clockwise
    // from the lower left through the top to the lower right.
    const auto a = brightPixels (first), b = brightPixels (middle), c = brightPixels (last);
    ASSERT_GT (a.count, 3);
    ASSERT_GT (b.count, 3);
    ASSERT_GT (c.count, 3);
    // Pixel centre of one frame; for main_knob_frames this is (100, 92).
    const auto centre = juce::Point<float> ((float) first.getWidth(), (float) first.getHeight()) * 0.5f;
    EXPECT_LT (a.centre.x, centre.x) << "value 0 points to the left";
    // The 2-pixel allowance lets the value-0 pointer sit level with the centre or slightly above
    // it and still pass.
    EXPECT_GT (a.centre.y, centre.y - 2.0f) << "value 0 points downwards";
    EXPECT_LT (b.centre.y, centre.y) << "the middle value points up";
    // The middle value must point nearly straight up, within 6% of the width, i.e. 12 px for the
    // 200-wide main knob.
    EXPECT_NEAR (b.centre.x, centre.x, (float) first.getWidth() * 0.06f);
    EXPECT_GT (c.centre.x, centre.x) << "the last value points to the right";
    EXPECT_GT (c.centre.y, centre.y - 2.0f);
}

// Chosen by position, so these must stay the five knob filmstrips if the pictures table is
// reordered.
INSTANTIATE_TEST_SUITE_P (Resources, EmbeddedFilmstrip,
                          ::testing::Values (pictures[1], pictures[2], pictures[3], pictures[4], pictures[5]),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (EmbeddedResources, KnobArcGrowsWithTheValue)
{
    // The lit share of the main knob grows frame by frame.
    const auto strip = decode ("main_knob_frames");
    ASSERT_TRUE (strip.isValid());
    // Counts the strongly blue pixels with low red in one frame of the 129-frame strip; the count
    // stands for the arc's lit share.
    auto lit = [&] (int frame)
    {
        const auto image = frameOf (strip, 129, frame);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                count += c.getAlpha() > 200 && c.getBlue() > 150 && c.getRed() < 140 ? 1 : 0;
            }
        return count;
    };
    EXPECT_LT (lit (0), lit (32));
    EXPECT_LT (lit (32), lit (64));
    EXPECT_LT (lit (64), lit (128));
}

TEST (EmbeddedResources, LampBrightensFromOffToFullyLit)
{
    const auto strip = decode ("DriveLed_png");
    ASSERT_TRUE (strip.isValid());
    float previous = -1.0f;
    // Samples frames 0, 8, 16, 24, 32 and 40. Each must be brighter than the one sampled before
    // it, and the -1 start lets frame 0 pass on any brightness.
    for (int frame = 0; frame < 41; frame += 8)
    {
        const auto brightness = meanBrightness (frameOf (strip, 41, frame));
        EXPECT_GT (brightness, previous) << "frame " << frame;
        previous = brightness;
    }
    // The fully lit frame must also be clearly brighter than the off frame, at least 1.5 times its
    // mean.
    EXPECT_GT (meanBrightness (frameOf (strip, 41, 40)), meanBrightness (frameOf (strip, 41, 0)) * 1.5f);
}

TEST (EmbeddedResources, ButtonsLookDifferentOnAndOff)
{
    // The 2x buttons: each stem's off and on images must differ.
    for (auto stem : { "bell", "bypass", "delete", "more", "next", "prev", "random", "save" })
    {
        const auto off = juce::String (stem) + "_off_2x_png", on = juce::String (stem) + "_on_2x_png";
        EXPECT_FALSE (samePixels (decode (off.toRawUTF8()), decode (on.toRawUTF8()))) << stem;
    }
    // The buttons without the 2x suffix; "bypass" appears in both lists because each size has its
    // own pair.
    for (auto stem : { "reload", "bypass", "button", "soft_clip", "sync", "switch", "info" })
    {
        const auto off = juce::String (stem) + "_off_png", on = juce::String (stem) + "_on_png";
        EXPECT_FALSE (samePixels (decode (off.toRawUTF8()), decode (on.toRawUTF8()))) << stem;
    }
}

TEST (EmbeddedResources, BankArtworkIsSevenDifferentDiscsClearOutside)
{
    std::vector<juce::Image> discs;
    for (int n = 1; n <= 7; ++n)
        discs.push_back (decode (("knob_" + juce::String (n) + "_png").toRawUTF8()));

    for (size_t i = 0; i < discs.size(); ++i)
    {
        ASSERT_TRUE (discs[i].isValid());
        // Corners transparent (the selector's ring shows there), centre opaque.
        EXPECT_EQ (discs[i].getPixelAt (5, 5).getAlpha(), 0);
        // (710, 710) lies near the lower right of the 716-pixel square, like (5, 5) at the upper
        // left.
        EXPECT_EQ (discs[i].getPixelAt (710, 710).getAlpha(), 0);
        // 358 is half of 716, the middle of the disc.
        EXPECT_EQ (discs[i].getPixelAt (358, 358).getAlpha(), 255);
        // Comparing only with earlier discs checks each of the 21 pairs once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE (samePixels (discs[i], discs[j])) << "knob_" << i + 1 << " and knob_" << j + 1;
    }
}
