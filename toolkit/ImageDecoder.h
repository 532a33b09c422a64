#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace orrin
{

/** Turns PNG or JPEG bytes into an image without trusting them.

    The framework's readers, built against the system's libpng and libjpeg, return from the
    libraries' fatal-error handlers, which those libraries do not allow: a damaged PNG takes
    the whole process down. Both formats are therefore read here with errors that end the
    decode and give a null image. A PNG is read straight into the image's own pixels (no
    second full-size buffer, which matters for the big filmstrips). Pictures claiming more
    pixels than any picture we draw are refused before anything is allocated.
*/
struct ImageDecoder
{
    /** The most pixels (width x height) a decoded picture may have. */
    static constexpr long long maxPixels = 160LL * 1024 * 1024;
    /** The longest side accepted. */
    static constexpr int maxSide = 1 << 17;

    /** Asked now and then while a picture is read and decoded; true ends it with a null image. */
    using StopQuery = std::function<bool()>;

    /** What one caller accepts: pictures larger than this are refused from their header,
        before anything is allocated or decoded. */
    struct Limits
    {
        int longestSide = maxSide;
        long long mostPixels = maxPixels;
        StopQuery shouldStop;
    };

    /** A null image when the data is empty, damaged, too large or in another format. */
    static juce::Image decode (const void* data, size_t size);

    /** The same within the caller's limits; a null image too when shouldStop said so. */
    static juce::Image decode (const void* data, size_t size, const Limits& limits);

    /** True when the bytes start with the PNG signature. */
    static bool isPng (const void* data, size_t size);

    /** True when the bytes start like a JPEG file. */
    static bool isJpeg (const void* data, size_t size);

    /** Reads and decodes a picture file of at most maxFileBytes; null when it is not one.
        Only a regular file is read (RegularFile): a FIFO, a device, a folder or a socket
        under a picture's name gives a null image at once. */
    static juce::Image decodeFile (const juce::File& file, const Limits& limits);

    /** The largest picture file read. */
    static constexpr int maxFileBytes = 64 * 1024 * 1024;
};

} // namespace orrin
