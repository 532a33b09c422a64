/*
 * Looks up resources compiled into the binary by name and turns their bytes into images, SVG
 * drawables or typefaces. Each lookup first checks for null data or a non-positive size and
 * returns an empty result, so a missing resource yields a null image, no drawable or a null
 * typeface. Only images go through a Reader, so another byte source can be passed in.
 */
#include "toolkit/EmbeddedResources.h"

#include "toolkit/ImageDecoder.h"

#include "MurloBinaryData.h"

namespace orrin
{

EmbeddedResources::Reader EmbeddedResources::compiledIn()
{
    return [] (const char* name, int& size) { return MurloBinaryData::getNamedResource (name, size); };
}

juce::Image EmbeddedResources::image (const Reader& reader, const char* name)
{
    int size = 0;
    // An empty reader is treated like a missing resource: the result is a null image and the
    // reader is never called.
    const auto* data = reader != nullptr ? reader (name, size) : nullptr;

    if (data == nullptr || size <= 0)
        return {};

    // Straight from the bytes: the framework's image cache would keep a second copy of the
    // large filmstrips alive for as long as the process runs.
    return ImageDecoder::decode (data, (size_t) size);
}

std::unique_ptr<juce::Drawable> EmbeddedResources::drawable (const char* name)
{
    int size = 0;
    const auto* data = MurloBinaryData::getNamedResource (name, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::Drawable::createFromImageData (data, (size_t) size);
}

std::unique_ptr<juce::Drawable> EmbeddedResources::drawableInColour (const char* name, juce::Colour colour)
{
    auto result = drawable (name);

    // Only parts filled or stroked in exact black take the new colour; every other colour in the
    // SVG keeps its value.
    if (result != nullptr)
        result->replaceColour (juce::Colours::black, colour);

    return result;
}

juce::Typeface::Ptr EmbeddedResources::typeface (const char* name)
{
    int size = 0;
    const auto* data = MurloBinaryData::getNamedResource (name, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

} // namespace orrin
