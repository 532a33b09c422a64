#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace orrin
{

/** What a sample file's header must promise before a single frame is read from it.

    The framework's readers trust their headers. The WAV and AIFF readers step through the
    data a whole frame at a time and divide by the frame's size in bytes, which they work out
    as (channels x bits per sample) / 8: an AIFF file whose COMM chunk follows its SSND chunk
    and declares one channel of 4 bits gets a frame of 0 bytes, and the first read kills the
    process with a division by zero. They also copy frames through a buffer of 5760 bytes and
    make no progress on a frame larger than that, so a header claiming thousands of channels
    makes the first read spin for ever.

    A header is accepted only when its bits per sample, rounded up to whole bytes, are 8, 16,
    24 or 32, it has at least one and at most maximumChannels channels, an uncompressed frame
    is at least one byte, and its sample rate lies in (0, SampleDecoder::maximumFileRate].
    The length is cut to what the file's bytes can hold, so no read goes past the data.
*/
struct SampleHeader
{
    double rate = 0.0;
    int channels = 0;
    juce::int64 frames = 0;   // the claim, cut to what the data can hold

    /** More channels than any recording a bank holds (only the first two are played); at 32
        bits a frame of them still fits the framework's copy buffer many times over. */
    static constexpr int maximumChannels = 256;

    /** The checked header of an opened reader, or nothing when the file must not be read. */
    static std::optional<SampleHeader> of (const juce::AudioFormatReader& reader);
};

} // namespace orrin
