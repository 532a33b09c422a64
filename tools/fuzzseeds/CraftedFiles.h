#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

/** Sample and picture files written byte by byte, with any header values and chunks in any
    order: the files the framework's own writers never produce, but a bank folder may hold.
    The fuzz seeds start from them, and the tests of the header checks use them. */
namespace murlo::crafted
{

//==============================================================================
/** Chunks back to back, as RIFF and AIFF files hold them: a type, a length (little-endian in
    a RIFF file, big-endian in an AIFF one) and the body, padded to an even length. */
template <typename File>
class ChunkedFile
{
public:
    /** Any chunk, its length that of its body. */
    File& chunk (const char* type, const juce::MemoryBlock& body)
    {
        return chunkClaiming (type, (juce::uint32) body.getSize(), body);
    }

    /** Any chunk, with the length a damaged or hostile file claims for the body it holds. */
    File& chunkClaiming (const char* type, juce::uint32 claimedLength, const juce::MemoryBlock& body)
    {
        chunks.write (type, 4);
        writeLength (chunks, claimedLength);
        chunks.write (body.getData(), body.getSize());

        if ((body.getSize() & 1) != 0)
            chunks.writeByte (0);

        return static_cast<File&> (*this);
    }

protected:
    /** The chunks inside a form ("FORM" or "RIFF" and its type); an RF64 form claims no
        length of its own. */
    juce::MemoryBlock form (const char* container, const char* formType) const
    {
        juce::MemoryOutputStream out;
        out.write (container, 4);
        writeLength (out, std::strncmp (container, "RF64", 4) == 0 ? 0xffffffffu
                                                                    : (juce::uint32) (4 + chunks.getDataSize()));
        out.write (formType, 4);
        out.write (chunks.getData(), chunks.getDataSize());
        return out.getMemoryBlock();
    }

private:
    static void writeLength (juce::OutputStream& out, juce::uint32 length)
    {
        if (File::bigEndian)
            out.writeIntBigEndian ((int) length);
        else
            out.writeInt ((int) length);
    }

    juce::MemoryOutputStream chunks;
};

/** An AIFF file put together chunk by chunk, in the order the calls come. */
class AiffFile : public ChunkedFile<AiffFile>
{
public:
    static constexpr bool bigEndian = true;

    /** The COMM chunk; a compression type ("NONE", "sowt", "fl32") makes it an AIFC one. */
    AiffFile& comm (int channels, juce::uint32 frames, int bitsPerSample, double rate, const char* compression = nullptr)
    {
        juce::MemoryOutputStream body;
        body.writeShortBigEndian ((short) channels);
        body.writeIntBigEndian ((int) frames);
        body.writeShortBigEndian ((short) bitsPerSample);
        writeExtended (body, rate);

        if (compression != nullptr)
        {
            body.write (compression, 4);
            body.writeByte (0);   // an empty name, padded to an even length
            body.writeByte (0);
        }

        return chunk ("COMM", body.getMemoryBlock());
    }

    /** The SSND chunk: offset and block size 0, then the sample bytes. */
    AiffFile& ssnd (const juce::MemoryBlock& sampleBytes)
    {
        juce::MemoryOutputStream body;
        body.writeIntBigEndian (0);
        body.writeIntBigEndian (0);
        body.write (sampleBytes.getData(), sampleBytes.getSize());
        return chunk ("SSND", body.getMemoryBlock());
    }

    juce::MemoryBlock bytes (const char* formType = "AIFF") const
    {
        return form ("FORM", formType);
    }

private:
    /** The 80-bit extended float AIFF keeps its rate in (integer rates only). */
    static void writeExtended (juce::OutputStream& out, double rate)
    {
        auto mantissa = (juce::uint64) rate;
        int exponent = 16383 + 63;

        while (mantissa != 0 && (mantissa & (juce::uint64 (1) << 63)) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }

        out.writeShortBigEndian ((short) (mantissa != 0 ? exponent : 0));
        out.writeInt64BigEndian ((juce::int64) mantissa);
    }
};

/** A WAV file put together chunk by chunk, in the order the calls come. */
class WavFile : public ChunkedFile<WavFile>
{
public:
    static constexpr bool bigEndian = false;

    /** The "fmt " chunk of integer PCM. */
    WavFile& fmt (int channels, int bitsPerSample, int rate)
    {
        const auto frameBytes = channels * bitsPerSample / 8;
        juce::MemoryOutputStream body;
        body.writeShort (1);
        body.writeShort ((short) channels);
        body.writeInt (rate);
        body.writeInt (rate * frameBytes);
        body.writeShort ((short) frameBytes);
        body.writeShort ((short) bitsPerSample);
        return chunk ("fmt ", body.getMemoryBlock());
    }

    /** The "ds64" chunk an RF64 file starts with: the sizes its 32-bit fields cannot hold. */
    WavFile& ds64 (juce::int64 riffBytes, juce::int64 dataBytes)
    {
        juce::MemoryOutputStream body;
        body.writeInt64 (riffBytes);
        body.writeInt64 (dataBytes);
        body.writeInt64 (0);   // frames of a "fact" chunk: none
        body.writeInt (0);     // no table of other sizes
        return chunk ("ds64", body.getMemoryBlock());
    }

    WavFile& data (const juce::MemoryBlock& sampleBytes) { return chunk ("data", sampleBytes); }

    /** "RIFF", or "RF64" after a ds64() first. */
    juce::MemoryBlock bytes (const char* container = "RIFF") const
    {
        return form (container, "WAVE");
    }
};

/** Bytes of a ramp, as sample data of no particular format. */
inline juce::MemoryBlock rampBytes (size_t n)
{
    juce::MemoryBlock bytes (n);

    for (size_t i = 0; i < n; ++i)
        static_cast<juce::uint8*> (bytes.getData())[i] = (juce::uint8) (i * 37);

    return bytes;
}

//==============================================================================
/** A PNG of width x height in grey noise, with or without alpha, written by libpng. */
inline juce::MemoryBlock png (int width, int height, bool alpha)
{
    png_image image;
    std::memset (&image, 0, sizeof (image));
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) width;
    image.height = (png_uint_32) height;
    image.format = alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;

    const auto channels = alpha ? 2 : 1;
    std::vector<png_byte> pixels ((size_t) width * (size_t) height * (size_t) channels);

    // Noise, so the compressed data is about as large as the picture.
    juce::uint32 state = 12345;

    for (auto& p : pixels)
    {
        state = state * 1664525u + 1013904223u;
        p = (png_byte) (state >> 24);
    }

    png_alloc_size_t size = 0;
    png_image_write_to_memory (&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    juce::MemoryBlock bytes ((size_t) size);

    if (png_image_write_to_memory (&image, bytes.getData(), &size, 0, pixels.data(), 0, nullptr) == 0)
        return {};

    bytes.setSize ((size_t) size);
    return bytes;
}

/** A PNG whose header is changed to declare width x height, the data staying that of the
    small picture given, as in a file made to look huge. */
inline juce::MemoryBlock pngDeclaring (juce::uint32 width, juce::uint32 height, const juce::MemoryBlock& smallPng)
{
    auto bytes = smallPng;
    auto* b = static_cast<juce::uint8*> (bytes.getData());

    // Signature (8), IHDR length (4) and type (4), then width and height, big-endian.
    if (bytes.getSize() < 33 || std::memcmp (b + 12, "IHDR", 4) != 0)
        return bytes;

    for (int i = 0; i < 4; ++i)
    {
        b[16 + i] = (juce::uint8) (width >> (24 - 8 * i));
        b[20 + i] = (juce::uint8) (height >> (24 - 8 * i));
    }

    // libpng checks the header chunk's CRC (over type and data).
    const auto crc = (juce::uint32) crc32 (0, b + 12, 17);

    for (int i = 0; i < 4; ++i)
        b[29 + i] = (juce::uint8) (crc >> (24 - 8 * i));

    return bytes;
}

/** A JPEG of width x height in one grey, baseline or progressive, written by libjpeg. */
inline juce::MemoryBlock jpeg (int width, int height, bool progressive, int quality = 90)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);

    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest (&info, &out, &outSize);

    info.image_width = (JDIMENSION) width;
    info.image_height = (JDIMENSION) height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, quality, TRUE);

    if (progressive)
        jpeg_simple_progression (&info);

    jpeg_start_compress (&info, TRUE);
    std::vector<JSAMPLE> row ((size_t) width * 3);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width * 3; ++x)
            row[(size_t) x] = (JSAMPLE) ((x / 3 + y) & 0xff);

        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines (&info, rows, 1);
    }

    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);

    juce::MemoryBlock bytes (out, outSize);
    std::free (out);
    return bytes;
}

/** A JPEG whose frame header (SOF0 or SOF2) is changed to declare width x height. */
inline juce::MemoryBlock jpegDeclaring (juce::uint16 width, juce::uint16 height, const juce::MemoryBlock& smallJpeg)
{
    auto bytes = smallJpeg;
    auto* b = static_cast<juce::uint8*> (bytes.getData());

    // Markers after the start: FF xx, then a big-endian length that counts itself.
    for (size_t at = 2; at + 9 < bytes.getSize() && b[at] == 0xff;)
    {
        const auto marker = b[at + 1];

        if (marker == 0xc0 || marker == 0xc2)
        {
            b[at + 5] = (juce::uint8) (height >> 8);
            b[at + 6] = (juce::uint8) height;
            b[at + 7] = (juce::uint8) (width >> 8);
            b[at + 8] = (juce::uint8) width;
            break;
        }

        at += 2 + (size_t) ((b[at + 2] << 8) | b[at + 3]);
    }

    return bytes;
}

} // namespace murlo::crafted
