/*
 * Tests ImageDecoder::decode on valid PNG and JPEG bytes made with JUCE's encoders, and on damaged
 * or misleading bytes it must refuse with a null image. It also covers caller limits checked
 * against a picture's declared size, and a stop query asked while a decode runs. Valid pictures
 * are compared with what juce::ImageFileFormat reads from the same bytes, or with known colours.
 * The limit and stop cases take their bytes from the crafted helpers, and every refusal is checked
 * only as an invalid image.
 */
#include "toolkit/ImageDecoder.h"
#include "tools/fuzzseeds/CraftedFiles.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using orrin::ImageDecoder;

// EXPECT_TRUE makes a failed encode show up in the test that asked for it instead of silently
// handing on empty bytes.
juce::MemoryBlock encode (juce::ImageFileFormat&& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

// A cleared 5 x 3 image with one opaque pixel and one half-transparent one (alpha 0x80), so an
// ARGB encode has real alpha to keep.
juce::Image picture (juce::Image::PixelFormat pixelFormat)
{
    juce::Image image (pixelFormat, 5, 3, true);
    image.setPixelAt (0, 0, juce::Colour (200, 100, 40));
    image.setPixelAt (4, 2, juce::Colour ((juce::uint8) 10, 20, 30, (juce::uint8) 0x80));
    return image;
}

juce::Image decode (const juce::MemoryBlock& bytes) { return ImageDecoder::decode (bytes.getData(), bytes.getSize()); }

// On valid input the framework's own loader is the reference, compared pixel by pixel with the
// coordinates in the failure message.
TEST (ImageDecoder, PngWithAlphaReadsAsTheFrameworkReadsAValidFile)
{
    const auto bytes = encode (juce::PNGImageFormat(), picture (juce::Image::ARGB));
    const auto decoded = decode (bytes);
    const auto original = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

    ASSERT_TRUE (decoded.isARGB());
    ASSERT_EQ (decoded.getBounds(), original.getBounds());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (decoded.getPixelAt (x, y), original.getPixelAt (x, y)) << x << "," << y;
}

// An image with no alpha channel encodes as an opaque PNG, which must come back as RGB with its
// colour intact.
TEST (ImageDecoder, OpaquePngBecomesAnRgbImage)
{
    const auto decoded = decode (encode (juce::PNGImageFormat(), picture (juce::Image::RGB)));
    ASSERT_TRUE (decoded.isRGB());
    EXPECT_EQ (decoded.getPixelAt (0, 0), juce::Colour (200, 100, 40));
}

// JPEG is lossy, so the test uses a flat colour at quality 1.0 and allows each channel of the
// centre pixel to differ by up to 3.
TEST (ImageDecoder, JpegDecodes)
{
    juce::Image flat (juce::Image::RGB, 16, 16, true);
    flat.clear (flat.getBounds(), juce::Colour (90, 160, 220));
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (1.0f);
    const auto decoded = decode (encode (std::move (jpeg), flat));

    ASSERT_EQ (decoded.getWidth(), 16);
    const auto c = decoded.getPixelAt (8, 8);
    EXPECT_NEAR (c.getRed(), 90, 3);
    EXPECT_NEAR (c.getGreen(), 160, 3);
    EXPECT_NEAR (c.getBlue(), 220, 3);
}

struct PictureCase
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
};

std::ostream& operator<< (std::ostream& out, const PictureCase& c) { return out << c.name; }

class ImageDecoderRefuses : public ::testing::TestWithParam<PictureCase> {};

TEST_P (ImageDecoderRefuses, WithANullImage)
{
    EXPECT_FALSE (decode (GetParam().bytes()).isValid());
}

// jmin means a keep longer than the data leaves the bytes unchanged.
juce::MemoryBlock truncated (juce::MemoryBlock bytes, size_t keep)
{
    bytes.setSize (juce::jmin (keep, bytes.getSize()));
    return bytes;
}

// Flips bits of one byte with XOR 0x5a; at must be below the block's size.
juce::MemoryBlock withCorruptedByte (juce::MemoryBlock bytes, size_t at)
{
    static_cast<char*> (bytes.getData())[at] ^= 0x5a;
    return bytes;
}

// Writes a width and height into the IHDR chunk: 8 bytes of signature, a 4-byte length and the
// 4-byte type put them at offsets 16 and 20.
juce::MemoryBlock pngClaimingSize (juce::uint32 width, juce::uint32 height)
{
    auto bytes = encode (juce::PNGImageFormat(), picture (juce::Image::ARGB));
    auto* header = static_cast<juce::uint8*> (bytes.getData()) + 16;   // IHDR width and height, big-endian
    for (int i = 0; i < 4; ++i)
    {
        // Most significant byte first: 100000 = 0x000186A0 is written as 00 01 86 A0.
        header[i] = (juce::uint8) (width >> (24 - 8 * i));
        header[4 + i] = (juce::uint8) (height >> (24 - 8 * i));
    }
    return bytes;
}

// Twenty bytes from the end falls before the 12-byte closing IEND chunk and the 4-byte CRC of the
// chunk before it; keeping 40 bytes cuts the PNG just after its 33-byte signature and header
// chunk; a 100000 x 100000 claim is 10^10 pixels.
INSTANTIATE_TEST_SUITE_P (
    BadInput, ImageDecoderRefuses,
    ::testing::Values (
        PictureCase { "Empty", [] { return juce::MemoryBlock(); } },
        PictureCase { "SignatureOnly", [] { return juce::MemoryBlock ("\x89PNG\r\n\x1a\n", 8); } },
        PictureCase { "BadChunkAfterSignature", [] { const char b[] = "\x89PNG\r\n\x1a\n this is not a picture"; return juce::MemoryBlock (b, sizeof (b)); } },
        PictureCase { "TruncatedPng", [] { return truncated (encode (juce::PNGImageFormat(), picture (juce::Image::ARGB)), 40); } },
        PictureCase { "CorruptedPngData", [] { auto b = encode (juce::PNGImageFormat(), picture (juce::Image::ARGB)); return withCorruptedByte (b, b.getSize() - 20); } },
        PictureCase { "PngClaimingAHugeSize", [] { return pngClaimingSize (100000, 100000); } },
        PictureCase { "TruncatedJpeg", [] { return truncated (encode (juce::JPEGImageFormat(), picture (juce::Image::RGB)), 30); } },
        PictureCase { "JpegMarkerThenNoise", [] { const char b[] = "\xff\xd8\xff\xe0 not really a jpeg at all"; return juce::MemoryBlock (b, sizeof (b)); } },
        PictureCase { "PlainText", [] { return juce::MemoryBlock ("hello", 5); } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A caller's own limits: a bank photo is refused from its header above what it accepts.
struct LimitCase
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
    bool accepted;
};

std::ostream& operator<< (std::ostream& out, const LimitCase& c) { return out << c.name; }

class ImageDecoderLimits : public ::testing::TestWithParam<LimitCase> {};

// A side of 65 is refused even as 65 x 1, whose 65 pixels are far below mostPixels, so both limits
// apply; 64 x 64 is exactly 4096 pixels and is accepted.
TEST_P (ImageDecoderLimits, RefuseLargerPicturesFromTheirHeader)
{
    ImageDecoder::Limits limits;
    limits.longestSide = 64;
    limits.mostPixels = 64 * 64;
    const auto bytes = GetParam().bytes();

    EXPECT_EQ (ImageDecoder::decode (bytes.getData(), bytes.getSize(), limits).isValid(), GetParam().accepted);
}

// The "Declaring" cases put a 12000 x 13000 size on small valid pictures; they must be refused
// from the header, before any data is read.
INSTANTIATE_TEST_SUITE_P (
    PhotoSized, ImageDecoderLimits,
    ::testing::Values (
        LimitCase { "PngAtTheLimit", [] { return murlo::crafted::png (64, 64, true); }, true },
        LimitCase { "PngOneColumnWider", [] { return murlo::crafted::png (65, 1, false); }, false },
        LimitCase { "PngOneRowTaller", [] { return murlo::crafted::png (1, 65, true); }, false },
        LimitCase { "SmallPngDeclaring12000x13000", [] { return murlo::crafted::pngDeclaring (12000, 13000, murlo::crafted::png (8, 8, false)); }, false },
        LimitCase { "JpegAtTheLimit", [] { return murlo::crafted::jpeg (64, 64, false); }, true },
        LimitCase { "ProgressiveJpegOneColumnWider", [] { return murlo::crafted::jpeg (65, 8, true); }, false },
        LimitCase { "SmallProgressiveJpegDeclaring12000x13000",
                    [] { return murlo::crafted::jpegDeclaring (12000, 13000, murlo::crafted::jpeg (8, 8, true)); }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A stop request ends a decode that is under way, not only one that has not started.
class ImageDecoderStop : public ::testing::TestWithParam<PictureCase> {};

// First pass: a query that never says stop counts how often the decoder asks, and must be asked
// more than three times.
TEST_P (ImageDecoderStop, EndsTheDecodeWithANullImage)
{
    const auto bytes = GetParam().bytes();

    int asked = 0;
    ImageDecoder::Limits never;
    never.shouldStop = [&asked] { ++asked; return false; };
    ASSERT_TRUE (ImageDecoder::decode (bytes.getData(), bytes.getSize(), never).isValid());
    ASSERT_GT (asked, 3) << "the decode must ask again and again, not once";

    // Stopping halfway through: the query says yes from its middle call on.
    const auto half = asked / 2;
    int calls = 0;
    ImageDecoder::Limits halfway;
    // Worked example: asked = 10 gives half = 5; calls 1 to 5 answer no, call 6 answers yes, and
    // the decode must end there with calls == 6.
    halfway.shouldStop = [&calls, half] { return ++calls > half; };
    EXPECT_FALSE (ImageDecoder::decode (bytes.getData(), bytes.getSize(), halfway).isValid());
    EXPECT_EQ (calls, half + 1) << "nothing more is asked once the answer was yes";
}

// Each picture must pass the first pass's check of more than three queries for its stop case to be
// tested.
INSTANTIATE_TEST_SUITE_P (
    Pictures, ImageDecoderStop,
    ::testing::Values (
        PictureCase { "Png", [] { return murlo::crafted::png (700, 700, true); } },
        PictureCase { "BaselineJpeg", [] { return murlo::crafted::jpeg (300, 300, false); } },
        PictureCase { "ProgressiveJpeg", [] { return murlo::crafted::jpeg (300, 300, true); } }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace
