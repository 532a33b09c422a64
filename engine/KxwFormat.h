#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace orrin::kxw
{

/** ".kxw" is the container our factory samples ship in.

    Layout (all integers little-endian):

        offset  size  field
        0       4     magic "KXW" 0x1A
        4       2     format version (currently 1)
        6       2     payload kind (1 FLAC, 2 WAV); informative, the decoder sniffs the payload
        8       4     payload length in bytes
        12      4     CRC-32 of the plain (unscrambled) payload
        16      n     payload, XOR-scrambled with a keystream from a fixed-seed PRNG

    The payload is an ordinary audio file that the layer's format manager reads from memory.
    The checksum is taken over the plain bytes, so it catches both damage in transit and a
    file scrambled with another key. Anything that does not match exactly decodes to nothing:
    the layer then stays silent instead of reading garbage.
*/

inline constexpr std::uint8_t magic[4] = { 'K', 'X', 'W', 0x1A };
inline constexpr std::uint16_t currentVersion = 1;
inline constexpr int headerSize = 16;

/** Largest payload we accept: well above an hour of stereo 48 kHz FLAC, far below what a
    bogus header could make us allocate. */
inline constexpr std::uint32_t maxPayloadBytes = 512u * 1024u * 1024u;

enum class PayloadKind : std::uint16_t
{
    flac = 1,
    wav  = 2
};

/** Wraps an audio file's bytes into a ".kxw" container. Returns an empty block when the
    payload is empty or larger than maxPayloadBytes. */
juce::MemoryBlock encode (const void* audioFileBytes, size_t numBytes, PayloadKind kind);

/** Turns a ".kxw" image into the plain audio file bytes, or an empty block when the image
    is damaged, truncated, of another version or too large. Never reads outside the input. */
juce::MemoryBlock decode (const void* kxwBytes, size_t numBytes);

/** Same as decode(), working in place on an image read from disk: on success the plain
    payload, payloadBytes long, stands at kxwBytes + headerSize and true is returned. Asks
    shouldStop (when given) between slices of a megabyte; a stop returns false. */
bool decodeInPlace (void* kxwBytes, size_t numBytes, size_t& payloadBytes,
                    const std::function<bool()>& shouldStop = nullptr);

/** Reads a ".kxw" file (refusing files larger than a sane cap) and returns a stream over the
    decoded audio file, ready for juce::AudioFormatManager::createReaderFor(); null on failure.
    The file is read in slices of a megabyte; when shouldStop returns true between two of
    them the read ends there and null is returned. */
std::unique_ptr<juce::InputStream> openDecodedStream (const juce::File& kxwFile,
                                                      const std::function<bool()>& shouldStop);

/** The same, read to the end whatever happens. */
std::unique_ptr<juce::InputStream> openDecodedStream (const juce::File& kxwFile);

} // namespace orrin::kxw
