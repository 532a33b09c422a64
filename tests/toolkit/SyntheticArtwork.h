#pragma once

#include "toolkit/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace murlo::test
{

/** Resources made in memory for stores under test: tiny pictures of known pixels under the
    real resource names, so the store's rules can be checked without the real artwork. */
class SyntheticArtwork
{
public:
    /** Every picture the store decodes, each a 4 x 2 PNG: opaque grey 200 and 100 on the top
        row, a translucent grey and a coloured pixel on the bottom row. */
    SyntheticArtwork()
    {
        for (auto* name : { "background_png", "main_knob_png", "big_knob_png", "small_knob_png",
                            "mini_knob_png", "tiny_knob_png", "knob_1_png", "knob_2_png", "knob_3_png",
                            "knob_4_png", "knob_5_png", "knob_6_png", "knob_7_png" })
            setImage (name, samplePicture());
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

    void setImage (const std::string& name, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        setBytes (name, out.getMemoryBlock());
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
