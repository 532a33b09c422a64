#include "engine/AiffMetadataCheck.h"

namespace orrin
{
namespace
{
juce::uint32 chunkId (const char* name)
{
    return juce::ByteOrder::littleEndianInt (name);
}

// A marker: id (2), position (4), name as a count byte and text padded to an even length (2
// or more). A comment: time stamp (4), marker id (2), text length (2), text (0 or more).
constexpr juce::int64 smallestEntryBytes = 8;

bool chunksFit (juce::InputStream& in)
{
    if ((juce::uint32) in.readInt() != chunkId ("FORM"))
        return true;

    const auto formEnd = in.getPosition() + (juce::uint32) in.readIntBigEndian();
    const auto formType = (juce::uint32) in.readInt();

    if (formType != chunkId ("AIFF") && formType != chunkId ("AIFC"))
        return true;

    // The same walk as the reader's: each chunk from the end of the one before, at an even
    // position. Every step moves on by 8 bytes or more, and the walk ends with the data.
    while (in.getPosition() < formEnd && ! in.isExhausted())
    {
        const auto type = (juce::uint32) in.readInt();
        const auto length = (juce::int64) (juce::uint32) in.readIntBigEndian();
        const auto chunkEnd = in.getPosition() + length;

        if (in.isExhausted())
            break;

        if (type == chunkId ("MARK") || type == chunkId ("COMT"))
        {
            const auto entries = (juce::int64) (juce::uint16) in.readShortBigEndian();

            if (2 + entries * smallestEntryBytes > length)
                return false;
        }

        if (! in.setPosition (chunkEnd + (chunkEnd & 1)))
            break;
    }

    return true;
}
} // namespace

bool aiffMetadataFitsItsChunks (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto fits = chunksFit (stream);
    stream.setPosition (start);
    return fits;
}

} // namespace orrin
