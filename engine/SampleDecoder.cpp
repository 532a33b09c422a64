#include "engine/SampleDecoder.h"

#include "engine/MetadataChunkCheck.h"
#include "engine/KxwFormat.h"
#include "engine/SampleHeader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace orrin
{
namespace
{
// Decoding in slices lets a stop request end a long load within milliseconds.
constexpr int readSliceFrames = 1 << 16;
} // namespace

SampleDecoder::SampleDecoder()
{
    formats.registerBasicFormats();
}

bool SampleDecoder::isContainerFile (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".kxw");
}

bool SampleDecoder::isRegularFile (const juce::File& file)
{
    struct stat info;
    return file.getFullPathName().isNotEmpty()
        && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
        && S_ISREG (info.st_mode);
}

std::unique_ptr<juce::AudioFormatReader> SampleDecoder::openReader (const juce::File& file, const StopQuery& shouldStop)
{
    if (isContainerFile (file))
    {
        auto stream = kxw::openDecodedStream (file, shouldStop);

        if (stream == nullptr || ! metadataFitsItsChunks (*stream))
            return nullptr;

        // The reader owns the stream, and with it the decoded file image; both go when the
        // caller drops the reader after decoding, so no image outlives its load.
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (stream)));
    }

    {
        juce::BufferedInputStream chunks (new juce::FileInputStream (file), 4096, true);

        if (! metadataFitsItsChunks (chunks))
            return nullptr;
    }

    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

SampleDecoder::Result SampleDecoder::decode (const juce::File& file, const StopQuery& shouldStop,
                                             juce::int64 lengthLimit)
{
    Result result;

    if (! file.existsAsFile())
    {
        result.outcome = Outcome::missing;
        return result;
    }

    if (! isRegularFile (file))
        return result;   // unreadable

    auto reader = openReader (file, shouldStop);

    if (shouldStop())
    {
        result.outcome = Outcome::stopped;
        return result;
    }

    if (reader == nullptr)
        return result;

    // A header that claims nonsense is treated as unreadable rather than trusted with a read
    // or an allocation; so is an empty file, which has nothing to loop.
    const auto header = SampleHeader::of (*reader);

    if (! header || header->frames <= 0)
        return result;

    const auto rate = header->rate;
    const auto frames = header->frames;
    const auto channels = header->channels;

    if (frames > std::min (lengthLimit, maximumLength))
    {
        result.outcome = Outcome::tooLong;
        result.fileRate = rate;
        return result;
    }

    auto sample = std::make_shared<DecodedSample>();
    const auto length = (int) frames;

    // Only the first two channels are ever played, so only they are kept. The memory comes
    // zeroed: frames a damaged file fails to deliver stay silent.
    try
    {
        sample->allocate (std::min (channels, 2), length);
    }
    catch (const std::bad_alloc&)
    {
        return result;
    }

    for (int start = 0; start < length; start += readSliceFrames)
    {
        if (shouldStop())
        {
            result.outcome = Outcome::stopped;
            return result;
        }

        const auto n = std::min (readSliceFrames, length - start);
        reader->read (&sample->data, start, n, start, true, true);
    }

    reader.reset();   // the file (or the decoded ".kxw" image) is not needed any more

    // A damaged floating-point file can hold NaN or infinite samples; one of them would
    // poison the filters and the host's mix for good. They are silence instead. Samples of
    // at most 2^100 in size keep every read finite (two interpolations and a gain, none
    // above 2), which lets a layer skip reads whose weight is zero.
    auto bounded = true;

    for (int c = 0; c < sample->data.getNumChannels(); ++c)
        for (auto* s = sample->data.getWritePointer (c), *end = s + length; s != end; ++s)
        {
            if (! std::isfinite (*s))
                *s = 0.0f;

            bounded = bounded && std::abs (*s) <= 0x1p100f;
        }

    sample->fileRate = rate;
    sample->numChannels = channels;
    sample->length = length;
    sample->samplesBounded = bounded;

    result.outcome = Outcome::decoded;
    result.sample = std::move (sample);
    return result;
}

} // namespace orrin
