// Headers the framework's readers would trust to the point of a crash or an endless read are
// refused before a frame is read; odd but honest headers still play.
#include "SampleFileFixture.h"

#include "engine/MetadataChunkCheck.h"
#include "support/PcmWavHeader.h"
#include "support/SanitizerAllocator.h"
#include "tools/fuzzseeds/CraftedFiles.h"

#include <csignal>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using murlo::crafted::AiffFile;
using murlo::crafted::WavFile;
using murlo::crafted::rampBytes;
using Outcome = orrin::SampleDecoder::Outcome;

/** A PCM WAV header followed by the given number of data bytes. */
juce::MemoryBlock wavOf (int channels, int bitsPerSample, size_t dataBytes)
{
    juce::MemoryOutputStream out;
    const auto frameBytes = juce::jmax (1, channels * bitsPerSample / 8);
    murlo::test::writePcmWavHeader (out, channels, 44100, bitsPerSample, (juce::int64) (dataBytes / (size_t) frameBytes));
    const auto data = rampBytes (dataBytes);
    out.write (data.getData(), data.getSize());
    return out.getMemoryBlock();
}

struct HeaderCase
{
    const char* name;
    const char* extension;
    std::function<juce::MemoryBlock()> bytes;
    Outcome outcome;
    int frames;   // with decoded: the length the layer gets
};

std::ostream& operator<< (std::ostream& out, const HeaderCase& c) { return out << c.name; }

class SampleHeaders : public SampleFileFixture,
                      public ::testing::WithParamInterface<HeaderCase> {};

TEST_P (SampleHeaders, AreCheckedBeforeAnyRead)
{
    const auto& c = GetParam();
    const auto file = writeFile (juce::String ("layer") + c.extension, c.bytes());

    orrin::SampleDecoder decoder;
    const auto result = decoder.decode (file, [] { return false; });

    ASSERT_EQ (result.outcome, c.outcome);

    if (c.outcome == Outcome::decoded)
        EXPECT_EQ (result.sample->length, c.frames);
    else
        EXPECT_EQ (result.sample, nullptr);
}

// The case the fuzzer found: 118 bytes, the sample data first, then a COMM chunk declaring one
// channel of 4 bits, which makes the framework's AIFF reader divide by a frame of 0 bytes.
juce::MemoryBlock aiffWithFourBitFramesAfterTheData()
{
    return AiffFile().ssnd (rampBytes (64)).comm (1, 64, 4, 44100).bytes();
}

/** A MARK or COMT chunk body: the entry count, then the entries' bytes. */
juce::MemoryBlock countedEntries (int count, const juce::MemoryBlock& entries)
{
    juce::MemoryOutputStream body;
    body.writeShortBigEndian ((short) count);
    body.write (entries.getData(), entries.getSize());
    return body.getMemoryBlock();
}

/** Markers as a sampler writes them: id, position, a name of one letter (count byte, letter). */
juce::MemoryBlock markers (int count)
{
    juce::MemoryOutputStream entries;

    for (int i = 0; i < count; ++i)
    {
        entries.writeShortBigEndian ((short) (i + 1));
        entries.writeIntBigEndian (i * 4);
        entries.writeByte (1);
        entries.writeByte ('A');
    }

    return countedEntries (count, entries.getMemoryBlock());
}

/** A playable file, then the chunk: the reader reads its metadata after the sound's chunks. */
juce::MemoryBlock aiffWith (const char* type, const juce::MemoryBlock& body)
{
    return AiffFile().comm (1, 16, 16, 44100).ssnd (rampBytes (32)).chunk (type, body).bytes();
}

// Metadata chunks as samplers and recorders write them, in the layouts the readers expect.

/** A "smpl" chunk body: the sampler's fields (unity note 60), the loop count it claims, then
    the loops it holds. */
juce::MemoryBlock samplerLoops (juce::uint32 claimedLoops, int heldLoops)
{
    juce::MemoryOutputStream body;

    for (int field = 0; field < 7; ++field)
        body.writeInt (field == 3 ? 60 : 0);

    body.writeInt ((int) claimedLoops);
    body.writeInt (0);   // no sampler-specific data

    for (int i = 0; i < heldLoops; ++i)
        for (auto value : { i, 0, 0, 31, 0, 0 })   // id, forward loop, frames 0 to 31, endless
            body.writeInt (value);

    return body.getMemoryBlock();
}

/** A "cue " chunk body: that many cue points into the data chunk, eight frames apart. */
juce::MemoryBlock cuePoints (int count)
{
    juce::MemoryOutputStream body;
    body.writeInt (count);

    for (int i = 0; i < count; ++i)
    {
        body.writeInt (i + 1);
        body.writeInt (i * 8);
        body.write ("data", 4);
        body.writeInt (0);
        body.writeInt (0);
        body.writeInt (i * 8);
    }

    return body.getMemoryBlock();
}

/** A "bext" chunk body: the broadcast fields with a description, no coding history. */
juce::MemoryBlock broadcastExtension()
{
    juce::MemoryBlock body (602, true);
    body.copyFrom ("rain on a roof", 0, 14);
    return body;
}

/** An "inst" chunk body: unity note 60 across the whole keyboard and all velocities. */
juce::MemoryBlock instrument()
{
    const juce::uint8 fields[] = { 60, 0, 0, 0, 127, 1, 127 };
    return juce::MemoryBlock (fields, sizeof (fields));
}

/** An AIFF "INST" chunk body: the same, then gain and two loops, all off. */
juce::MemoryBlock aiffInstrument()
{
    const juce::uint8 notes[] = { 60, 0, 0, 127, 1, 127 };
    juce::MemoryBlock body (20, true);
    body.copyFrom (notes, 0, sizeof (notes));
    return body;
}

/** An SSND chunk body: offset and block size 0, then the sample bytes. */
juce::MemoryBlock soundData (size_t sampleBytes)
{
    juce::MemoryOutputStream body;
    body.writeInt (0);
    body.writeInt (0);
    body << rampBytes (sampleBytes);
    return body.getMemoryBlock();
}

/** A "LIST" chunk body of the given type: "adtl" holds a label for cue 1, "INFO" a name. */
juce::MemoryBlock list (const char* type)
{
    juce::MemoryOutputStream body;
    body.write (type, 4);
    body.write (juce::String (type) == "adtl" ? "labl" : "INAM", 4);
    body.writeInt (6);
    body.writeInt (1);
    body.write ("ab", 2);
    return body.getMemoryBlock();
}

/** A claim of nearly 4 GiB, as a damaged or hostile chunk header may make. */
constexpr juce::uint32 fourGiB = 0xfffffff0;

/** A playable 16-bit mono WAV of 32 frames, then the chunk: metadata mostly follows the sound. */
juce::MemoryBlock wavWithAfterTheData (const char* type, juce::uint32 claimedLength, const juce::MemoryBlock& body)
{
    return WavFile().fmt (1, 16, 44100).data (rampBytes (64)).chunkClaiming (type, claimedLength, body).bytes();
}

/** The same as an RF64 file: its data chunk's own length field says 0xffffffff, the "ds64"
    chunk holds the real one; its form length claims more than the file holds, as the walk
    ends with the file. */
juce::MemoryBlock rf64WithAfterTheData (const char* type, juce::uint32 claimedLength, const juce::MemoryBlock& body)
{
    return WavFile().ds64 (1 << 20, 64).fmt (1, 16, 44100).chunkClaiming ("data", 0xffffffff, rampBytes (64))
                    .chunkClaiming (type, claimedLength, body).bytes ("RF64");
}

/** A playable WAV of 32 frames among `count` chunks in all: padding chunks after the data. */
juce::MemoryBlock wavOfChunks (int count)
{
    WavFile wav;
    wav.fmt (1, 16, 44100).data (rampBytes (64));

    for (int i = 2; i < count; ++i)
        wav.chunk ("JUNK", rampBytes (2));

    return wav.bytes();
}

// Chunks the readers copy whole into a block of the size they claim, or walk to the end they
// claim: a failed allocation of the claim crashed the host, a walk past the end of the file
// never ended, a claim of 2 GiB of loops held a loader for minutes.
const HeaderCase chunksClaimingMoreThanTheFileHolds[] = {
    { "WavSmplChunkAfterTheData", ".wav", [] { return wavWithAfterTheData ("smpl", fourGiB, samplerLoops (1, 1)); }, Outcome::unreadable, 0 },
    { "WavSmplChunkBeforeTheData", ".wav",
      [] { return WavFile().fmt (1, 16, 44100).chunkClaiming ("smpl", fourGiB, samplerLoops (1, 1)).data (rampBytes (64)).bytes(); },
      Outcome::unreadable, 0 },
    { "WavSmplChunkOfTwoGiBOfLoops", ".wav",
      [] { return wavWithAfterTheData ("smpl", 0x7ffffff0, samplerLoops (0x7fffffff, 0)); }, Outcome::unreadable, 0 },
    { "WavSmplHeaderAloneAtTheEnd", ".wav", [] { return wavWithAfterTheData ("smpl", fourGiB, {}); }, Outcome::unreadable, 0 },
    { "WavCueChunk", ".wav", [] { return wavWithAfterTheData ("cue ", fourGiB, cuePoints (2)); }, Outcome::unreadable, 0 },
    { "WavBextChunk", ".wav", [] { return wavWithAfterTheData ("bext", fourGiB, broadcastExtension()); }, Outcome::unreadable, 0 },
    { "WavInstChunk", ".wav", [] { return wavWithAfterTheData ("inst", fourGiB, instrument()); }, Outcome::unreadable, 0 },
    { "WavUpperCaseInstChunk", ".wav", [] { return wavWithAfterTheData ("INST", fourGiB, instrument()); }, Outcome::unreadable, 0 },
    { "WavCueLabelsTwoBytesPastTheEnd", ".wav",
      [] { return wavWithAfterTheData ("LIST", (juce::uint32) list ("adtl").getSize() + 2, list ("adtl")); }, Outcome::unreadable, 0 },
    { "Rf64SmplChunkAfterTheData", ".wav", [] { return rf64WithAfterTheData ("smpl", fourGiB, samplerLoops (1, 1)); }, Outcome::unreadable, 0 },
    { "AiffInstChunkAfterTheSound", ".aif",
      [] { return AiffFile().comm (1, 16, 16, 44100).ssnd (rampBytes (32)).chunkClaiming ("INST", fourGiB, aiffInstrument()).bytes(); },
      Outcome::unreadable, 0 },
    { "AifcInstChunkBeforeTheSound", ".aif",
      [] { return AiffFile().comm (1, 16, 16, 44100, "NONE").chunkClaiming ("INST", fourGiB, aiffInstrument()).ssnd (rampBytes (32)).bytes ("AIFC"); },
      Outcome::unreadable, 0 },
};

INSTANTIATE_TEST_SUITE_P (
    Refused, SampleHeaders,
    ::testing::Values (
        HeaderCase { "AiffCommAfterSsndWithFrameOfZeroBytes", ".aif", aiffWithFourBitFramesAfterTheData, Outcome::unreadable, 0 },
        HeaderCase { "AiffCommAfterSsndWithTwoChannelsOfThreeBits", ".aif",
                     [] { return AiffFile().ssnd (rampBytes (64)).comm (2, 64, 3, 44100).bytes(); }, Outcome::unreadable, 0 },
        HeaderCase { "AiffFortyBitSamples", ".aiff",
                     [] { return AiffFile().comm (1, 10, 40, 44100).ssnd (rampBytes (50)).bytes(); }, Outcome::unreadable, 0 },
        HeaderCase { "AiffNegativeSampleSize", ".aif",
                     [] { return AiffFile().comm (1, 10, -16, 44100).ssnd (rampBytes (40)).bytes(); }, Outcome::unreadable, 0 },
        HeaderCase { "AiffNegativeChannelCount", ".aif",
                     [] { return AiffFile().comm (-1, 10, 16, 44100).ssnd (rampBytes (40)).bytes(); }, Outcome::unreadable, 0 },
        // A frame larger than the readers' 5760-byte copy buffer made the first read spin for ever.
        HeaderCase { "WavOfThreeThousandChannels", ".wav", [] { return wavOf (3000, 16, 12000); }, Outcome::unreadable, 0 },
        HeaderCase { "AiffOfThreeThousandChannels", ".aif",
                     [] { return AiffFile().comm (3000, 2, 16, 44100).ssnd (rampBytes (12000)).bytes(); }, Outcome::unreadable, 0 },
        // The reader turns every claimed marker or comment into metadata, whatever the chunk
        // holds: a few bytes held a loader for seconds, a file of such chunks for minutes.
        HeaderCase { "AiffMarkerChunkClaimingMoreMarkersThanItHolds", ".aif",
                     [] { return aiffWith ("MARK", countedEntries (0xffff, {})); }, Outcome::unreadable, 0 },
        HeaderCase { "AiffCommentChunkClaimingMoreCommentsThanItHolds", ".aiff",
                     [] { return aiffWith ("COMT", countedEntries (0xffff, rampBytes (64))); }, Outcome::unreadable, 0 },
        // The reader walks every chunk on an unbuffered stream, and cannot be asked to stop.
        HeaderCase { "WavOfMoreChunksThanAnySampleFile", ".wav", [] { return wavOfChunks (orrin::maximumChunks + 1); }, Outcome::unreadable, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (
    Accepted, SampleHeaders,
    ::testing::Values (
        HeaderCase { "AiffCommAfterSsndOfEightBits", ".aif",
                     [] { return AiffFile().ssnd (rampBytes (64)).comm (1, 64, 8, 44100).bytes(); }, Outcome::decoded, 64 },
        HeaderCase { "AifcLittleEndianStereo16", ".aif",
                     [] { return AiffFile().comm (2, 16, 16, 48000, "sowt").ssnd (rampBytes (64)).bytes ("AIFC"); }, Outcome::decoded, 16 },
        HeaderCase { "WavOfSixteenChannels", ".wav", [] { return wavOf (16, 24, 16 * 3 * 10); }, Outcome::decoded, 10 },
        HeaderCase { "AiffWithMarkersThatFitTheirChunk", ".aif", [] { return aiffWith ("MARK", markers (3)); }, Outcome::decoded, 16 },
        HeaderCase { "AiffWithAnInstrumentChunk", ".aif", [] { return aiffWith ("INST", aiffInstrument()); }, Outcome::decoded, 16 },
        HeaderCase { "WavWithEveryMetadataChunk", ".wav",
                     [] { return WavFile().fmt (1, 16, 44100).chunk ("bext", broadcastExtension()).data (rampBytes (64))
                                          .chunk ("smpl", samplerLoops (1, 1)).chunk ("inst", instrument()).chunk ("cue ", cuePoints (2))
                                          .chunk ("LIST", list ("adtl")).chunk ("LIST", list ("INFO")).bytes(); },
                     Outcome::decoded, 32 },
        HeaderCase { "Rf64WithLoops", ".wav", [] { return rf64WithAfterTheData ("smpl", 60, samplerLoops (1, 1)); }, Outcome::decoded, 32 },
        HeaderCase { "WavOfAsManyChunksAsAllowed", ".wav", [] { return wavOfChunks (orrin::maximumChunks); }, Outcome::decoded, 32 },
        // A recording cut short plays what it holds; the layer's length is cut to what the
        // file's bytes could hold (108 bytes of 16-bit frames), the frames missing are silent.
        HeaderCase { "WavWithItsDataCutShort", ".wav",
                     [] { return WavFile().fmt (1, 16, 44100).chunkClaiming ("data", 128, rampBytes (64)).bytes(); }, Outcome::decoded, 54 },
        HeaderCase { "AiffWithItsSoundCutShort", ".aif",
                     [] { return AiffFile().comm (1, 32, 16, 44100).chunkClaiming ("SSND", 8 + 64, soundData (32)).bytes(); },
                     Outcome::decoded, 32 },
        // The reader reads names from an "INFO" list only while they lie inside the file.
        HeaderCase { "WavWithNamesCutShort", ".wav", [] { return wavWithAfterTheData ("LIST", fourGiB, list ("INFO")); }, Outcome::decoded, 32 }),
    [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (ClaimingMoreThanTheFileHolds, SampleHeaders, ::testing::ValuesIn (chunksClaimingMoreThanTheFileHolds),
                          [] (const auto& info) { return std::string (info.param.name); });

/** Decodes the file in a child process whose address space is limited to what this one
    uses plus 1 GiB: there, as on a machine without memory to spare, an allocation of the
    2 or 4 GiB a chunk claims fails. The child's outcome, or nothing when it crashed or did
    not end within a minute. */
std::optional<Outcome> outcomeWithLittleMemory (const juce::File& file)
{
    const auto pagesInUse = juce::File ("/proc/self/statm").loadFileAsString().getLargeIntValue();
    const auto limit = (rlim_t) pagesInUse * (rlim_t) sysconf (_SC_PAGESIZE) + ((rlim_t) 1 << 30);

    const auto child = fork();

    if (child == 0)
    {
        const rlimit addressSpace { limit, limit };
        setrlimit (RLIMIT_AS, &addressSpace);
        orrin::SampleDecoder decoder;
        _exit ((int) decoder.decode (file, [] { return false; }).outcome);
    }

    for (int waitedMs = 0; waitedMs < 60000; waitedMs += 10)
    {
        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
            return WIFEXITED (status) ? std::optional<Outcome> ((Outcome) WEXITSTATUS (status)) : std::nullopt;

        usleep (10000);
    }

    kill (child, SIGKILL);
    waitpid (child, nullptr, 0);
    return std::nullopt;
}

class SampleHeadersInLittleMemory : public SampleHeaders {};

TEST_P (SampleHeadersInLittleMemory, AreRefusedBeforeTheirClaimIsAllocated)
{
    if (MURLO_ALLOCATOR_OWNED_BY_SANITIZER)
        GTEST_SKIP() << "the sanitizer runtime reserves terabytes of address space: no limit on it can be set in this build";

    const auto& c = GetParam();
    const auto file = writeFile (juce::String ("layer") + c.extension, c.bytes());

    EXPECT_EQ (outcomeWithLittleMemory (file), std::optional<Outcome> (c.outcome))
        << "the decoder crashed, hung or decoded the file";
}

INSTANTIATE_TEST_SUITE_P (ClaimingMoreThanTheFileHolds, SampleHeadersInLittleMemory, ::testing::ValuesIn (chunksClaimingMoreThanTheFileHolds),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
