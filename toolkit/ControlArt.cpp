/*
 * Finds embedded resources by their original file names and turns them into raw bytes, a decoded
 * image, a square icon, or a drawable whose black is recoloured. Each step builds on data() and
 * yields an empty result when the bytes are missing or cannot be decoded.
 */
#include "toolkit/ControlArt.h"

#include <MurloBinaryData.h>

namespace orrin
{

juce::MemoryBlock ControlArt::data (const juce::String& fileName)
{
    // The resource generator mangles file names into identifiers; looking the name up in its
    // list of original names keeps that rule in one place (the generator's).
    for (int i = 0; i < MurloBinaryData::namedResourceListSize; ++i)
    {
        if (fileName == MurloBinaryData::originalFilenames[i])
        {
            int size = 0;

            // An entry with no bytes or zero size is skipped and the search goes on, so with
            // duplicate names the first non-empty entry wins.
            if (const auto* bytes = MurloBinaryData::getNamedResource (MurloBinaryData::namedResourceList[i], size))
                if (size > 0)
                    return { bytes, (size_t) size };
        }
    }

    return {};
}

juce::Image ControlArt::image (const juce::String& fileName)
{
    const auto bytes = data (fileName);

    if (bytes.isEmpty())
        return {};

    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

juce::Image ControlArt::icon (const juce::String& fileName, int size)
{
    const auto full = image (fileName);

    if (! full.isValid())
        return {};

    // Both sides are set to `size`, so a picture that is not square gets stretched to a square.
    return full.rescaled (size, size, juce::Graphics::mediumResamplingQuality);
}

std::unique_ptr<juce::Drawable> ControlArt::drawable (const juce::String& fileName, juce::Colour replacingBlack)
{
    const auto bytes = data (fileName);

    if (bytes.isEmpty())
        return {};

    auto drawing = juce::Drawable::createFromImageData (bytes.getData(), bytes.getSize());

    // Only exact black is swapped; other shades keep their colours.
    if (drawing != nullptr)
        drawing->replaceColour (juce::Colours::black, replacingBlack);

    return drawing;
}

} // namespace orrin
