#pragma once

#include "clap/abi/stream.h"

#include <juce_core/juce_core.h>

namespace murlo::clap
{

/** Writes all of data to the host's stream, however few bytes each write takes. False when
    the stream reports an error or stops accepting bytes. */
bool writeWholeStream (const clap_ostream_t& stream, const void* data, size_t size);

/** Reads the host's stream in 4096-byte chunks until it reports the end. False on an error
    return, on a stream claiming more bytes than asked for, or past maximumBytes. */
bool readWholeStream (const clap_istream_t& stream, juce::MemoryBlock& destination, size_t maximumBytes);

constexpr size_t stateChunkBytes = 4096;
/** Far above any state the product writes; a stream that never ends must not eat all memory. */
constexpr size_t largestAcceptedState = 64u * 1024u * 1024u;

} // namespace murlo::clap
