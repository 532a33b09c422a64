#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** Sample files hold a handful of chunks; one of more than this many is refused, so that a
    file of millions of tiny chunks holds neither the check nor the reader, which walks them
    all on an unbuffered stream. */
constexpr int maximumChunks = 1024;

/** Whether the metadata chunks of a WAV (RIFF or RF64) or AIFF (AIFF or AIFC) stream hold
    what they claim, as far as the framework's readers trust the claims.

    - The WAV reader copies a "bext", "smpl", "inst", "INST" or "cue " chunk whole into a
      block of the size the chunk claims (up to 4 GiB), and the AIFF reader an "INST" chunk;
      when that allocation fails the reader reads through a null pointer and takes the host
      down. A claim of 2 GiB can also make it turn hundreds of millions of zeroed loop or cue
      entries into metadata strings.
    - The WAV reader walks the entries of a "LIST" "adtl" chunk until the chunk's end; when
      that end lies beyond the file's, it stands at the end of the file for ever.
    - The AIFF reader takes the count of a MARK or COMT chunk (up to 65535) and reads that
      many entries, each turned into a few metadata strings, whatever the chunk holds. Ten
      bytes claiming 65535 markers cost it about a second, a file of such chunks minutes.
      Each entry takes at least 8 bytes, so a chunk too short for its count is damaged.

    None of these readers can be asked to stop, so a chunk claiming more than the file holds
    makes the file damaged. The data chunks ("data", "SSND") may be cut short: a truncated
    recording plays what it has. A file of more chunks than any sample file has
    (maximumChunks) is refused without walking it to the end.

    Streams that are neither WAV nor AIFF pass. The stream is left where it was.
*/
bool metadataFitsItsChunks (juce::InputStream& stream);

} // namespace orrin
