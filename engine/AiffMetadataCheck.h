#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** Whether the marker and comment chunks of an AIFF stream hold the entries they claim.

    The framework's AIFF reader takes the count of a MARK or COMT chunk (up to 65535) and
    reads that many entries, each turned into a few metadata strings, whatever the chunk
    holds; then it goes back to the chunk's end and reads the next one. Ten bytes claiming
    65535 markers cost the reader about a second, a file of such chunks minutes, and the
    reader cannot be asked to stop. Each entry takes at least 8 bytes, so a chunk too short
    for its count is damaged, and so is the file.

    Streams that are not AIFF pass. The stream is left where it was.
*/
bool aiffMetadataFitsItsChunks (juce::InputStream& stream);

} // namespace orrin
