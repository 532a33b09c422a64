#pragma once

#include <juce_core/juce_core.h>

#include "support/PcmWavHeader.h"

#include <sys/types.h>
#include <unistd.h>

namespace murlo::test
{
/** Writes an 8-bit mono WAV file of @p frames frames of silence, mostly as a hole: the header
    is written and the file then stretched to its full size, which costs no disk space on the
    file systems tests run on. Its bytes really hold every frame the header claims, so a
    loader that checks the claim against the file size still sees the full length.
    Returns the file, or an empty one when it could not be made. */
inline juce::File writeSilentWav (const juce::File& file, juce::int64 frames, int rate)
{
    juce::MemoryOutputStream header;
    writePcmWavHeader (header, 1, rate, 8, frames);

    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (header.getData(), header.getDataSize())
        || ::truncate (file.getFullPathName().toRawUTF8(), (off_t) (44 + frames)) != 0)
        return {};

    return file;
}
} // namespace murlo::test
