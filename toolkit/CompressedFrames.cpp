/*
 * Splits a block of bytes into back-to-back PNG files without decoding them. index repeatedly
 * calls walkPng from the current offset. walkPng checks the signature, steps over each chunk by
 * its length, reads the size from the IHDR chunk and stops after IEND. index then records each
 * frame's span and requires every frame to match the first one's size. Any malformed frame, size
 * mismatch or stray trailing bytes makes the whole index empty.
 */
#include "toolkit/CompressedFrames.h"

#include "toolkit/ImageDecoder.h"

#include <cstdint>
#include <string_view>

namespace orrin
{

namespace
{
    std::uint32_t bigEndian (const unsigned char* p)
    {
        // PNG stores chunk lengths and image sizes as 32-bit big-endian values.
        return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
    }

    struct PngExtent
    {
        size_t end = 0;          // one past the IEND chunk
        int width = 0, height = 0;
    };

    /** Walks one PNG's chunks from `start`; false when they run past the data or lack the
        header or the end chunk. */
    bool walkPng (const unsigned char* bytes, size_t size, size_t start, PngExtent& extent)
    {
        // A chunk is a 4-byte length, a 4-byte type, the data, then a 4-byte CRC, which gives 12
        // bytes of overhead.
        constexpr size_t signatureSize = 8, chunkOverhead = 12;   // length, type, CRC

        if (! ImageDecoder::isPng (bytes + start, size - start))
            return false;

        auto at = start + signatureSize;
        bool first = true;

        while (size - at >= chunkOverhead)
        {
            const auto length = (size_t) bigEndian (bytes + at);
            const auto* type = bytes + at + 4;

            // The check is written as a subtraction so that a huge length cannot overflow `at +
            // length`; passing it keeps `at` at or below `size` after the step below.
            if (length > size - at - chunkOverhead)
                return false;

            if (first)
            {
                if (std::string_view ((const char*) type, 4) != "IHDR" || length < 8)
                    return false;

                // IHDR data starts after the type, with the width at offset 0 and the height at
                // offset 4; clamping keeps the int cast from going negative.
                extent.width = (int) juce::jmin<std::uint32_t> (bigEndian (type + 4), 0x7fffffff);
                extent.height = (int) juce::jmin<std::uint32_t> (bigEndian (type + 8), 0x7fffffff);
                first = false;
            }

            at += chunkOverhead + length;

            // `type` still points at the chunk just passed, so IEND is recognised after `at` has
            // moved past its CRC, and `end` lands one past it.
            if (std::string_view ((const char*) type, 4) == "IEND")
            {
                extent.end = at;
                return true;
            }
        }

        return false;
    }
}

CompressedFrames CompressedFrames::index (const void* data, size_t size)
{
    CompressedFrames result;

    if (data == nullptr || size == 0)
        return result;

    const auto* bytes = static_cast<const unsigned char*> (data);
    size_t at = 0;

    // The loop ends only when a frame ends exactly at `size`; leftover bytes that do not form a
    // PNG fail walkPng and empty the index.
    while (at < size)
    {
        PngExtent extent;

        if (! walkPng (bytes, size, at, extent) || extent.width <= 0 || extent.height <= 0
            || extent.width > ImageDecoder::maxSide || extent.height > ImageDecoder::maxSide)
            return {};

        // Every frame of a strip has the size of the first.
        if (result.frames.empty())
        {
            result.frameWidth = extent.width;
            result.frameHeight = extent.height;
        }
        else if (extent.width != result.frameWidth || extent.height != result.frameHeight)
        {
            return {};
        }

        // Two 1000-byte PNGs give the spans {0, 1000} and {1000, 1000}.
        result.frames.push_back ({ at, extent.end - at });
        at = extent.end;
    }

    result.dataSize = size;
    return result;
}

} // namespace orrin
