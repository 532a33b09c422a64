#pragma once

#include "engine/DecodedSample.h"
#include "engine/SampleHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace orrin
{

/** Reads one sample file (WAV, AIFF, FLAC, Ogg Vorbis, or our ".kxw" container around one
    of them) whole into a DecodedSample. Runs on a loader thread.

    A load can be asked to stop at any time (the layer got a newer request, or the plug-in is
    being destroyed): the decoder asks shouldStop between slices of at most about a megabyte
    read or 65536 frames decoded, so it ends within milliseconds however large the file.

    Only regular files are opened. A FIFO or a device node would block the open or the read
    for as long as nobody writes to it, and is not a sample file anyway.
*/
class SampleDecoder
{
public:
    enum class Outcome
    {
        decoded,      // sample holds the data
        missing,      // no file at that path (the layer keeps its previous sound)
        unreadable,   // not a file we can decode, damaged, empty or absurd
        tooLong,      // longer than maximumLength frames: refused rather than allocated
        stopped       // shouldStop said so before the end
    };

    struct Result
    {
        Outcome outcome = Outcome::unreadable;
        std::shared_ptr<const DecodedSample> sample;
        double fileRate = 0.0;   // with tooLong: the file's own rate, to tell the user the limit
    };

    using StopQuery = std::function<bool()>;

    /** Files longer than this (frames per channel, about 46 minutes at 48 kHz) are refused. */
    static constexpr juce::int64 maximumLength = juce::int64 (1) << 27;

    /** Files claiming a rate outside (0, maximumFileRate] are refused. */
    static constexpr double maximumFileRate = SampleHeader::maximumRate;

    SampleDecoder();

    /** Decodes a file; frames beyond lengthLimit (at most maximumLength) count as tooLong. */
    Result decode (const juce::File& file, const StopQuery& shouldStop,
                   juce::int64 lengthLimit = maximumLength);

    /** True for a name ending in ".kxw", in any case: the bank scan lists "X.KXW" too. */
    static bool isContainerFile (const juce::File& file);

    /** True when the path names an existing regular file (links followed). */
    static bool isRegularFile (const juce::File& file);

private:
    std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file, const StopQuery& shouldStop);

    juce::AudioFormatManager formats;

    JUCE_DECLARE_NON_COPYABLE (SampleDecoder)
};

} // namespace orrin
