#pragma once

#include <cstddef>
#include <vector>

namespace orrin
{

/** Where each frame of a picture lies in its bytes, found without decoding anything.

    The artwork generator writes each knob filmstrip as PNG files back to back, one per frame,
    so that a frame decodes on its own when it is first drawn instead of the whole strip at
    once; an ordinary PNG is a picture of one frame. Indexing walks the chunk headers only.
*/
class CompressedFrames
{
public:
    /** The bytes of one frame: a complete PNG file. */
    struct Span
    {
        size_t offset = 0, size = 0;
    };

    /** Indexes the data; an index without frames when it is not PNGs of one size that end
        where the data ends. */
    static CompressedFrames index (const void* data, size_t size);

    int getNumFrames() const noexcept       { return (int) frames.size(); }
    int getFrameWidth() const noexcept      { return frameWidth; }
    int getFrameHeight() const noexcept     { return frameHeight; }

    /** Frame i's bytes, i in 0..getNumFrames() - 1. */
    Span span (int i) const                 { return frames[(size_t) i]; }

    /** The size of the data indexed: data read again later must be the same. */
    size_t getDataSize() const noexcept     { return dataSize; }

private:
    std::vector<Span> frames;
    int frameWidth = 0, frameHeight = 0;
    size_t dataSize = 0;
};

} // namespace orrin
