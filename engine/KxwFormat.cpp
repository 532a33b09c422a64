#include "engine/KxwFormat.h"

#include "engine/MappedMemory.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace orrin::kxw
{
namespace
{
    // The keystream only has to make our files unreadable as plain audio; it is not a
    // secret. A fixed seed mixed with the payload length makes equal-length files share a
    // keystream, which is fine for that purpose.
    constexpr std::uint64_t keystreamSeed = 0x4b6f727665784d75ull;

    std::uint64_t splitMix64 (std::uint64_t& state) noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** XOR is its own inverse, so the same call scrambles and unscrambles. Works on a run
        of bytes that starts at a multiple of 8 in the payload, carrying the keystream state
        from run to run. */
    void applyKeystream (std::uint8_t* bytes, size_t numBytes, std::uint64_t& state) noexcept
    {
        size_t i = 0;

        for (; i + 8 <= numBytes; i += 8)
        {
            const auto key = splitMix64 (state);
            std::uint64_t word;
            std::memcpy (&word, bytes + i, 8);
            word ^= key;
            std::memcpy (bytes + i, &word, 8);
        }

        if (i < numBytes)
        {
            auto key = splitMix64 (state);

            for (; i < numBytes; ++i, key >>= 8)
                bytes[i] ^= (std::uint8_t) (key & 0xff);
        }
    }

    std::uint64_t keystreamStart (size_t payloadBytes) noexcept
    {
        return keystreamSeed ^ (std::uint64_t) payloadBytes;
    }

    void applyKeystream (std::uint8_t* bytes, size_t numBytes) noexcept
    {
        auto state = keystreamStart (numBytes);
        applyKeystream (bytes, numBytes, state);
    }

    std::uint32_t crc32Of (const std::uint8_t* bytes, size_t numBytes) noexcept
    {
        // zlib takes a 32-bit length; feed it in slices so any payload size is covered.
        uLong crc = crc32 (0L, Z_NULL, 0);

        while (numBytes > 0)
        {
            const auto slice = (uInt) std::min<size_t> (numBytes, 1u << 30);
            crc = crc32 (crc, bytes, slice);
            bytes += slice;
            numBytes -= slice;
        }

        return (std::uint32_t) crc;
    }

    void putU16 (std::uint8_t* at, std::uint16_t v) noexcept
    {
        at[0] = (std::uint8_t) v;
        at[1] = (std::uint8_t) (v >> 8);
    }

    void putU32 (std::uint8_t* at, std::uint32_t v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            at[i] = (std::uint8_t) (v >> (8 * i));
    }

    std::uint16_t getU16 (const std::uint8_t* at) noexcept
    {
        return (std::uint16_t) (at[0] | (at[1] << 8));
    }

    std::uint32_t getU32 (const std::uint8_t* at) noexcept
    {
        return (std::uint32_t) at[0] | ((std::uint32_t) at[1] << 8)
             | ((std::uint32_t) at[2] << 16) | ((std::uint32_t) at[3] << 24);
    }

    struct Header
    {
        std::uint32_t payloadLength = 0;
        std::uint32_t checksum = 0;
    };

    /** Validates everything the header promises against the bytes actually present. */
    bool readHeader (const std::uint8_t* bytes, size_t numBytes, Header& header) noexcept
    {
        if (bytes == nullptr || numBytes < (size_t) headerSize)
            return false;

        if (std::memcmp (bytes, magic, sizeof (magic)) != 0)
            return false;

        if (getU16 (bytes + 4) != currentVersion)
            return false;

        header.payloadLength = getU32 (bytes + 8);
        header.checksum = getU32 (bytes + 12);

        if (header.payloadLength == 0 || header.payloadLength > maxPayloadBytes)
            return false;

        // Exactly header + payload: a truncated file and one with junk appended are both damaged.
        return numBytes - (size_t) headerSize == (size_t) header.payloadLength;
    }

    /** Owns a decoded image, ahead of the stream over its payload. */
    struct ImageHolder
    {
        MappedMemory image;
    };

    /** A stream over the plain payload of a decoded image, which it owns: the reader made
        from it frees the image with the stream. */
    class ImageStream final : private ImageHolder, public juce::MemoryInputStream
    {
    public:
        ImageStream (MappedMemory&& decodedImage, size_t payloadBytes)
            : ImageHolder { std::move (decodedImage) },
              juce::MemoryInputStream (static_cast<const char*> (image.getData()) + headerSize, payloadBytes, false)
        {
        }
    };
} // namespace

juce::MemoryBlock encode (const void* audioFileBytes, size_t numBytes, PayloadKind kind)
{
    if (audioFileBytes == nullptr || numBytes == 0 || numBytes > maxPayloadBytes)
        return {};

    juce::MemoryBlock image (headerSize + numBytes);
    auto* out = static_cast<std::uint8_t*> (image.getData());
    auto* payload = out + headerSize;

    std::memcpy (out, magic, sizeof (magic));
    putU16 (out + 4, currentVersion);
    putU16 (out + 6, (std::uint16_t) kind);
    putU32 (out + 8, (std::uint32_t) numBytes);
    putU32 (out + 12, crc32Of (static_cast<const std::uint8_t*> (audioFileBytes), numBytes));

    std::memcpy (payload, audioFileBytes, numBytes);
    applyKeystream (payload, numBytes);
    return image;
}

juce::MemoryBlock decode (const void* kxwBytes, size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*> (kxwBytes);
    Header header;

    if (! readHeader (bytes, numBytes, header))
        return {};

    juce::MemoryBlock plain (bytes + headerSize, header.payloadLength);
    auto* payload = static_cast<std::uint8_t*> (plain.getData());
    applyKeystream (payload, header.payloadLength);

    if (crc32Of (payload, header.payloadLength) != header.checksum)
        return {};

    return plain;
}

bool decodeInPlace (void* kxwBytes, size_t numBytes, size_t& payloadBytes, const std::function<bool()>& shouldStop)
{
    auto* bytes = static_cast<std::uint8_t*> (kxwBytes);
    Header header;

    if (! readHeader (bytes, numBytes, header))
        return false;

    // Unscrambled and checked a slice at a time: half a gigabyte takes about a second, too
    // long for a stop request to wait for.
    constexpr size_t sliceBytes = 1u << 20;   // a multiple of the keystream's 8-byte words
    auto* payload = bytes + headerSize;
    auto state = keystreamStart (header.payloadLength);
    uLong crc = crc32 (0L, Z_NULL, 0);

    for (size_t done = 0; done < header.payloadLength; done += sliceBytes)
    {
        if (shouldStop != nullptr && shouldStop())
            return false;

        const auto n = std::min (sliceBytes, (size_t) header.payloadLength - done);
        applyKeystream (payload + done, n, state);
        crc = crc32 (crc, payload + done, (uInt) n);
    }

    if ((std::uint32_t) crc != header.checksum)
        return false;

    payloadBytes = header.payloadLength;
    return true;
}

std::unique_ptr<juce::InputStream> openDecodedStream (const juce::File& kxwFile,
                                                      const std::function<bool()>& shouldStop)
{
    juce::FileInputStream in (kxwFile);

    if (! in.openedOk())
        return nullptr;

    // Read at most one byte more than the largest valid image, so an oversized file is
    // refused without being loaded whole.
    constexpr auto maxImageBytes = (size_t) headerSize + maxPayloadBytes;
    const auto fileSize = in.getTotalLength();

    if (fileSize < headerSize || (juce::uint64) fileSize > maxImageBytes)
        return nullptr;

    // Mapped, so that the image leaves the process as soon as its sample is decoded.
    MappedMemory image;

    try
    {
        image = MappedMemory ((size_t) fileSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }

    // A few hundred megabytes from a slow disk take seconds: slices keep a stop request
    // (a newer load, or the plug-in closing) from waiting for all of it.
    constexpr size_t sliceBytes = 1u << 20;
    auto* bytes = static_cast<char*> (image.getData());

    for (size_t done = 0; done < (size_t) fileSize;)
    {
        if (shouldStop != nullptr && shouldStop())
            return nullptr;

        const auto wanted = (int) std::min (sliceBytes, (size_t) fileSize - done);
        const auto got = in.read (bytes + done, wanted);

        if (got <= 0)
            return nullptr;   // the file shrank under us: damaged

        done += (size_t) got;
    }

    size_t payloadBytes = 0;

    if (! decodeInPlace (image.getData(), image.getSize(), payloadBytes, shouldStop))
        return nullptr;

    return std::make_unique<ImageStream> (std::move (image), payloadBytes);
}

std::unique_ptr<juce::InputStream> openDecodedStream (const juce::File& kxwFile)
{
    return openDecodedStream (kxwFile, nullptr);
}

} // namespace orrin::kxw
