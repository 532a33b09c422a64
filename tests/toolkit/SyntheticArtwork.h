#pragma once

#include "toolkit/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace murlo::test
{

/** Resources made in memory for stores under test: tiny pictures of known pixels under the
    real resource names, so the store's rules can be checked without the real artwork. */
class SyntheticArtwork
{
public:
    /** The knob filmstrips, which the plug-in embeds as their frames. */
    static constexpr const char* strips[] = { "main_knob_frames", "big_knob_frames", "small_knob_frames",
                                              "mini_knob_frames", "tiny_knob_frames" };

    /** Every picture the store decodes, each a 4 x 2 picture (one frame for a filmstrip):
        opaque grey 200 and 100 on the top row, a translucent grey and a coloured pixel on the
        bottom row. */
    SyntheticArtwork()
    {
        for (auto* name : { "background_png", "knob_1_png", "knob_2_png", "knob_3_png",
                            "knob_4_png", "knob_5_png", "knob_6_png", "knob_7_png" })
            setImage (name, samplePicture());

        for (auto* name : strips)
            setFrames (name, { samplePicture() });
    }

    static juce::Image samplePicture()
    {
        juce::Image image (juce::Image::ARGB, 4, 2, true);
        image.setPixelAt (0, 0, juce::Colour (200, 200, 200));
        image.setPixelAt (1, 0, juce::Colour (100, 100, 100));
        image.setPixelAt (2, 0, juce::Colour (128, 128, 128));
        image.setPixelAt (3, 0, juce::Colour (200, 100, 40));
        image.setPixelAt (0, 1, juce::Colour ((juce::uint8) 200, 200, 200, (juce::uint8) 0x80));
        image.setPixelAt (1, 1, juce::Colour (10, 20, 30));
        return image;
    }

    static juce::MemoryBlock png (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    void setImage (const std::string& name, const juce::Image& image) { setBytes (name, png (image)); }

    /** A filmstrip as the plug-in embeds it: one PNG per frame, back to back. */
    void setFrames (const std::string& name, const std::vector<juce::Image>& frames)
    {
        juce::MemoryBlock joined;
        for (const auto& frame : frames)
        {
            const auto bytes = png (frame);
            joined.append (bytes.getData(), bytes.getSize());
        }
        setBytes (name, joined);
    }

    void setBytes (const std::string& name, const juce::MemoryBlock& bytes) { files[name] = bytes; }

    /** The reader a store is given; it counts how many pictures were read. */
    orrin::EmbeddedResources::Reader reader()
    {
        return [this] (const char* name, int& size) -> const char*
        {
            const auto found = files.find (name);
            if (found == files.end())
            {
                size = 0;
                return nullptr;
            }

            ++reads;
            size = (int) found->second.getSize();
            return static_cast<const char*> (found->second.getData());
        };
    }

    std::map<std::string, juce::MemoryBlock> files;
    std::atomic<int> reads { 0 };
};

} // namespace murlo::test
