/*
 * Moves state blobs through the host's CLAP streams, looping because each read or write call may
 * move fewer bytes than asked.
 */
#include "clap/wrapper/StateStreams.h"

namespace murlo::clap
{

bool writeWholeStream (const clap_ostream_t& stream, const void* data, size_t size)
{
    if (stream.write == nullptr)
        return false;

    auto* bytes = static_cast<const uint8_t*> (data);
    size_t written = 0;

    while (written < size)
    {
        const auto result = stream.write (&stream, bytes + written, (uint64_t) (size - written));
        // A write of 0 bytes counts as failure, so a stream that stops accepting cannot loop
        // forever.
        if (result <= 0 || (uint64_t) result > size - written)
            return false;

        written += (size_t) result;
    }

    return true;
}

bool readWholeStream (const clap_istream_t& stream, juce::MemoryBlock& destination, size_t maximumBytes)
{
    if (stream.read == nullptr)
        return false;

    // With false, the blob is overwritten from its start rather than appended to.
    juce::MemoryOutputStream collected (destination, false);
    uint8_t chunk[stateChunkBytes];

    for (;;)
    {
        const auto result = stream.read (&stream, chunk, sizeof (chunk));

        // A read of 0 marks the end of the stream.
        if (result == 0)
            break;

        if (result < 0 || (uint64_t) result > sizeof (chunk))
            return false;

        // Checked before writing, so destination never grows past maximumBytes.
        if (collected.getDataSize() + (size_t) result > maximumBytes)
            return false;

        collected.write (chunk, (size_t) result);
    }

    // Flushing trims destination to exactly the bytes collected.
    collected.flush();
    return true;
}

} // namespace murlo::clap
