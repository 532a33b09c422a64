// The knob filmstrips are embedded as their frames, one PNG each, found without decoding and
// decoded one at a time. A frame from the image store must be the very frame cut from the
// whole strip the generator draws beside them, in any look, and a knob must draw it the same.

#include "toolkit/AppearanceFormula.h"
#include "toolkit/CompressedFrames.h"
#include "toolkit/ImageDecoder.h"
#include "toolkit/OrrinKnob.h"
#include "toolkit/SharedData.h"
#include "toolkit/SyntheticArtwork.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using murlo::test::SyntheticArtwork;

//==============================================================================
juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    // Concatenates the parts in order, so frames sit back to back as they would in embedded data.
    juce::MemoryBlock all;
    for (const auto& part : parts)
        all.append (part.getData(), part.getSize());
    return all;
}

// A transparent frame of the given size encoded as a PNG.
juce::MemoryBlock framePng (int width, int height)
{
    return SyntheticArtwork::png (juce::Image (juce::Image::ARGB, width, height, true));
}

// frames is the count the index must report; 0 means the whole data is refused.
struct IndexCase
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
    int frames;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo (const IndexCase& c, std::ostream* os) { *os << c.name; }

// The index is all or nothing: a cut last chunk, trailing bytes, a length past the end, frames of
// two sizes or a first chunk that is not the header leaves no frames at all, even when earlier
// frames are intact.
const IndexCase indexCases[] = {
    { "NoData", [] { return juce::MemoryBlock(); }, 0 },
    { "OnePicture", [] { return framePng (3, 2); }, 1 },
    { "ThreeFramesBackToBack", [] { return joined ({ framePng (3, 2), framePng (3, 2), framePng (3, 2) }); }, 3 },
    { "NotAPicture", [] { return juce::MemoryBlock ("GIF89a and then some", 20); }, 0 },
    { "CutInTheLastChunk", []
        {
            auto bytes = joined ({ framePng (3, 2), framePng (3, 2) });
            // Dropping 5 bytes cuts into the second picture's closing chunk while the first stays
            // whole.
            bytes.setSize (bytes.getSize() - 5);
            return bytes;
        }, 0 },
    { "ChunkLongerThanTheData", []
        {
            auto bytes = framePng (3, 2);
            // After the 8-byte signature comes the first chunk's big-endian length; a top byte of
            // 0x7f makes it at least 0x7f000000, far past the data.
            auto* length = static_cast<unsigned char*> (bytes.getData()) + 8;   // the header chunk's length
            length[0] = 0x7f;
            return bytes;
        }, 0 },
    { "BytesAfterTheLastPicture", [] { return joined ({ framePng (3, 2), juce::MemoryBlock ("xyz", 3) }); }, 0 },
    { "FramesOfTwoSizes", [] { return joined ({ framePng (3, 2), framePng (2, 3) }); }, 0 },
    { "NoHeaderChunkFirst", []
        {
            auto bytes = framePng (3, 2);
            // Offset 12 is the first chunk's type, so the header chunk is renamed to a data chunk.
            std::memcpy (static_cast<char*> (bytes.getData()) + 12, "IDAT", 4);
            return bytes;
        }, 0 },
};

class CompressedFramesIndex : public ::testing::TestWithParam<IndexCase> {};

// Each span must start where the previous one ended, starting at 0, and the last must end at the
// data's size, so no byte is skipped or shared; with no frames the loop and the size check are
// both skipped.
TEST_P (CompressedFramesIndex, FindsEveryFrameOrNoneAtAll)
{
    const auto bytes = GetParam().bytes();
    const auto index = orrin::CompressedFrames::index (bytes.getData(), bytes.getSize());
    ASSERT_EQ (index.getNumFrames(), GetParam().frames);

    // The frames tile the data exactly, and each one decodes at the index's size.
    size_t next = 0;
    for (int i = 0; i < index.getNumFrames(); ++i)
    {
        const auto span = index.span (i);
        EXPECT_EQ (span.offset, next);
        next = span.offset + span.size;

        // Each span is decoded alone, which shows a frame is a complete picture by itself.
        const auto frame = orrin::ImageDecoder::decode (static_cast<const char*> (bytes.getData()) + span.offset, span.size);
        EXPECT_EQ (frame.getWidth(), index.getFrameWidth());
        EXPECT_EQ (frame.getHeight(), index.getFrameHeight());
    }

    if (index.getNumFrames() > 0)
    {
        EXPECT_EQ (next, bytes.getSize());
    }
}

INSTANTIATE_TEST_SUITE_P (Data, CompressedFramesIndex, ::testing::ValuesIn (indexCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
#if defined(MURLO_ARTWORK_FOLDER)
struct Strip
{
    // file is the whole strip in the artwork folder, picture selects the store's frames for it,
    // and frames is its frame count.
    const char* file;
    SharedImageSet::Picture SharedImageSet::* picture;
    int frames;
};

struct IdentityCase
{
    Strip strip;
    float brightness, contrast;
    std::string name;
};

void PrintTo (const IdentityCase& c, std::ostream* os) { *os << c.name; }

// Big knob strips have 169 frames, the others 129.
const Strip strips[] = {
    { "main_knob.png", &SharedImageSet::mainKnob, 129 },
    { "big_knob.png", &SharedImageSet::bigKnob, 169 },
    { "small_knob.png", &SharedImageSet::smallKnob, 129 },
    { "mini_knob.png", &SharedImageSet::miniKnob, 129 },
    { "tiny_knob.png", &SharedImageSet::tinyKnob, 129 },
};

/** Every strip as drawn, and in a second look. */
std::vector<IdentityCase> identityCases()
{
    // Kept in the same order as strips, giving each case its readable name.
    const char* names[] = { "Main", "Big", "Small", "Mini", "Tiny" };
    std::vector<IdentityCase> cases;
    for (size_t i = 0; i < std::size (strips); ++i)
    {
        cases.push_back ({ strips[i], 0.0f, 0.0f, std::string (names[i]) + "AsDrawn" });
        cases.push_back ({ strips[i], 0.2f, 0.5f, std::string (names[i]) + "Brighter20Contrast50" });
    }
    return cases;
}

// Compares format, bounds and each row's pixel bytes; bytes beyond width times pixelStride in a
// row are not compared.
bool sameBytes (const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

/** A knob at the panel's half size, painted with the given frame showing. */
juce::Image drawnBy (orrin::OrrinKnob& knob, int frame, int frames)
{
    knob.setImageDivisor (2);
    knob.setKnobBounds (0, 0);
    // For frame 0 of 129 this sets 0.5 / 128, about 0.0039.
    knob.setValue ((frame + 0.5) / (frames - 1), juce::dontSendNotification);
    // The canvas takes the knob's size after setKnobBounds, so both knobs paint onto same-sized
    // images.
    juce::Image canvas (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    juce::Graphics g (canvas);
    knob.paintEntireComponent (g, false);
    return canvas;
}

class EmbeddedKnobFrames : public ::testing::TestWithParam<IdentityCase> {};

TEST_P (EmbeddedKnobFrames, AreTheFramesOfTheWholeStripInEveryLook)
{
    const auto& c = GetParam();
    // Empty limits ({}) are passed for the strip file.
    auto strip = orrin::ImageDecoder::decodeFile (juce::File (MURLO_ARTWORK_FOLDER).getChildFile (c.strip.file), {});
    ASSERT_TRUE (strip.isValid()) << "the whole strip is drawn into the build's artwork folder";

    // What the store used to do with the whole strip: the look over every pixel.
    if (c.brightness != 0.0f || c.contrast != 0.0f)
        orrin::AppearanceFormula::applyTo (strip, c.brightness, c.contrast);

    // The store gets the same brightness and contrast, so its frames must match the whole strip
    // after the look is applied to it.
    SharedData store;
    store.applyStoredAppearance (c.brightness, c.contrast);
    // The member pointer picks this strip's Picture out of the store's image set.
    const auto frames = (*store.images()).*c.strip.picture;
    ASSERT_EQ (frames->getNumFrames(), c.strip.frames);
    // Frame height is the strip's height divided by its frame count.
    const auto height = strip.getHeight() / c.strip.frames;
    ASSERT_EQ (frames->getFrameWidth(), strip.getWidth());
    ASSERT_EQ (frames->getFrameHeight(), height);

    orrin::OrrinKnob fromStore ("store"), fromStrip ("strip");
    fromStore.attachToParameter (nullptr, frames, 0, 0);
    // The second knob draws from the whole strip with its frame count, the reference for the one
    // drawing stored frames.
    fromStrip.attachToParameter (nullptr, strip, c.strip.frames, 0, 0);

    // First, middle and last frames: 0, 64 and 128 for 129 frames, 0, 84 and 168 for 169.
    for (const auto i : { 0, c.strip.frames / 2, c.strip.frames - 1 })
    {
        // Puts the frame number in any failure message from this loop.
        SCOPED_TRACE (i);
        // createCopy gives the cut its own pixels at (0, 0), so sameBytes compares it like a
        // standalone frame.
        const auto cut = strip.getClippedImage ({ 0, i * height, strip.getWidth(), height }).createCopy();
        EXPECT_TRUE (sameBytes (frames->frame (i), cut));
        EXPECT_TRUE (sameBytes (drawnBy (fromStore, i, c.strip.frames), drawnBy (fromStrip, i, c.strip.frames)));
    }
}

// Names come from the built case names such as "MainAsDrawn" and "BigBrighter20Contrast50".
INSTANTIATE_TEST_SUITE_P (Artwork, EmbeddedKnobFrames, ::testing::ValuesIn (identityCases()),
                          [] (const auto& info) { return info.param.name; });
#endif

} // namespace
