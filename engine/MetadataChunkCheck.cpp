#include "engine/MetadataChunkCheck.h"

#include <limits>

namespace orrin
{
namespace
{
juce::uint32 chunkId (const char* name)
{
    return juce::ByteOrder::littleEndianInt (name);
}

/** A chunk header as the readers meet it. */
struct Chunk
{
    juce::uint32 type = 0;
    juce::int64 length = 0;      // as claimed
    juce::int64 bodyStart = 0;
    juce::int64 end = 0;         // where the next chunk starts, before the padding to an even position
};

bool claimFitsTheFile (const Chunk& chunk, juce::InputStream& in)
{
    return chunk.length <= in.getTotalLength() - chunk.bodyStart;
}

/** Walks the chunks from the stream's position up to formEnd the way both readers do: each
    chunk from the end of the one before, at an even position, until the end of the form or
    of the stream. Every step moves on by 8 bytes or more. `fits` judges each chunk with the
    stream at its body, and may move the chunk's end. */
template <typename Fits>
bool everyChunkFits (juce::InputStream& in, juce::int64 formEnd, bool bigEndian, Fits&& fits)
{
    for (int count = 0; in.getPosition() < formEnd && ! in.isExhausted(); ++count)
    {
        if (count == maximumChunks)
            return false;

        Chunk chunk;
        chunk.type = (juce::uint32) in.readInt();
        chunk.length = (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt());
        chunk.bodyStart = in.getPosition();
        chunk.end = chunk.bodyStart + chunk.length;

        // A header at the very end of the file still counts: the readers act on its claim.
        if (! fits (chunk))
            return false;

        if (! in.setPosition (chunk.end + (chunk.end & 1)))
            break;
    }

    return true;
}

// The chunks the WAV reader copies whole into a block of the size they claim.
bool copiedWholeByTheWavReader (juce::uint32 type)
{
    for (auto* name : { "bext", "smpl", "inst", "INST", "cue " })
        if (type == chunkId (name))
            return true;

    return false;
}

/** After "RIFF" or "RF64". The form's end and an RF64 file's data length come from where the
    reader takes them. */
bool wavChunksFit (juce::InputStream& in, bool rf64)
{
    const auto riffLength = (juce::uint32) in.readInt();   // -1 in an RF64 file
    const auto riffStart = in.getPosition();
    auto formEnd = riffStart + (juce::int64) riffLength;
    juce::int64 rf64DataLength = 0;

    if ((juce::uint32) in.readInt() != chunkId ("WAVE"))
        return true;

    if (rf64)
    {
        // Without a whole "ds64" chunk first the reader finds nothing, and reads no further.
        if ((juce::uint32) in.readInt() != chunkId ("ds64"))
            return true;

        const auto length = (juce::uint32) in.readInt();

        if (length < 28)
            return true;

        const auto ds64End = in.getPosition() + length + (length & 1);
        const auto riffEnd = (juce::uint64) in.readInt64() + (juce::uint64) riffStart;
        formEnd = (juce::int64) juce::jmin (riffEnd, (juce::uint64) std::numeric_limits<juce::int64>::max());
        rf64DataLength = in.readInt64();
        in.setPosition (ds64End);
    }

    return everyChunkFits (in, formEnd, false, [&] (Chunk& chunk)
    {
        if (chunk.type == chunkId ("data") && rf64DataLength > 0)
            chunk.end = chunk.bodyStart + juce::jmin (rf64DataLength, in.getTotalLength());

        if (chunk.type == chunkId ("LIST"))
            return (juce::uint32) in.readInt() != chunkId ("adtl") || claimFitsTheFile (chunk, in);

        return ! copiedWholeByTheWavReader (chunk.type) || claimFitsTheFile (chunk, in);
    });
}

// A marker: id (2), position (4), name as a count byte and text padded to an even length (2
// or more). A comment: time stamp (4), marker id (2), text length (2), text (0 or more).
constexpr juce::int64 smallestEntryBytes = 8;

/** After "FORM". */
bool aiffChunksFit (juce::InputStream& in)
{
    const auto formLength = (juce::uint32) in.readIntBigEndian();
    const auto formEnd = in.getPosition() + (juce::int64) formLength;
    const auto formType = (juce::uint32) in.readInt();

    if (formType != chunkId ("AIFF") && formType != chunkId ("AIFC"))
        return true;

    return everyChunkFits (in, formEnd, true, [&] (const Chunk& chunk)
    {
        if (chunk.type == chunkId ("MARK") || chunk.type == chunkId ("COMT"))
        {
            const auto entries = (juce::int64) (juce::uint16) in.readShortBigEndian();
            return 2 + entries * smallestEntryBytes <= chunk.length;
        }

        return chunk.type != chunkId ("INST") || claimFitsTheFile (chunk, in);
    });
}

bool chunksFit (juce::InputStream& in)
{
    const auto first = (juce::uint32) in.readInt();

    if (first == chunkId ("FORM"))
        return aiffChunksFit (in);

    if (first == chunkId ("RIFF") || first == chunkId ("RF64"))
        return wavChunksFit (in, first == chunkId ("RF64"));

    return true;
}
} // namespace

bool metadataFitsItsChunks (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto fits = chunksFit (stream);
    stream.setPosition (start);
    return fits;
}

} // namespace orrin
