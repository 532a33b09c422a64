#include "engine/SampleHeader.h"

#include "engine/SampleDecoder.h"

namespace orrin
{
namespace
{
// The most frames a compressed file may decode to per byte it holds. Long digital silence
// packs densest: a FLAC frame of 65535 constant frames still takes a dozen bytes (about 5500
// frames per byte), an Ogg Vorbis packet of silence a byte or two per few thousand frames.
constexpr juce::int64 maximumFramesPerCompressedByte = 16384;

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format == "WAV file" || format == "AIFF file";
}

/** The size of one frame as the WAV and AIFF readers work it out. */
juce::int64 uncompressedBytesPerFrame (const juce::AudioFormatReader& reader)
{
    return ((juce::int64) reader.numChannels * (juce::int64) reader.bitsPerSample) / 8;
}

/** The claimed length cut to what the reader's bytes can hold, so a header that claims
    millions of frames over a few bytes of data is not trusted with an allocation that size.
    Compressed files get a ratio no real file reaches. */
juce::int64 lengthTheDataCanHold (const juce::AudioFormatReader& reader)
{
    const auto claimed = reader.lengthInSamples;
    const auto bytes = reader.input != nullptr ? reader.input->getTotalLength() : juce::int64 (-1);

    // A stream of unknown size (none of ours) keeps the claim; the length cap still holds.
    if (bytes < 0)
        return claimed;

    if (isUncompressed (reader))
        return juce::jmin (claimed, bytes / uncompressedBytesPerFrame (reader));

    return juce::jmin (claimed, bytes * maximumFramesPerCompressedByte);
}
} // namespace

std::optional<SampleHeader> SampleHeader::of (const juce::AudioFormatReader& reader)
{
    // Wide enough that a header's 0xffff... cannot wrap around into a small size.
    const auto bits = (juce::int64) reader.bitsPerSample;
    const auto bitsInWholeBytes = (bits + 7) / 8 * 8;

    if (bits == 0 || bitsInWholeBytes > 32)
        return std::nullopt;

    if (reader.numChannels < 1 || reader.numChannels > (unsigned int) maximumChannels)
        return std::nullopt;

    if (isUncompressed (reader) && uncompressedBytesPerFrame (reader) <= 0)
        return std::nullopt;

    SampleHeader header;
    header.rate = reader.sampleRate;
    header.channels = (int) reader.numChannels;
    header.frames = lengthTheDataCanHold (reader);

    if (! (header.rate > 0.0 && header.rate <= SampleDecoder::maximumFileRate))
        return std::nullopt;

    return header;
}

} // namespace orrin
