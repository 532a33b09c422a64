// Headers the framework's readers would trust to the point of a crash or an endless read are
// refused before a frame is read; odd but honest headers still play.
#include "SampleFileFixture.h"

#include "support/PcmWavHeader.h"
#include "tools/fuzzseeds/CraftedFiles.h"

#include <ostream>

namespace
{
using murlo::crafted::AiffFile;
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
                     [] { return AiffFile().comm (3000, 2, 16, 44100).ssnd (rampBytes (12000)).bytes(); }, Outcome::unreadable, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (
    Accepted, SampleHeaders,
    ::testing::Values (
        HeaderCase { "AiffCommAfterSsndOfEightBits", ".aif",
                     [] { return AiffFile().ssnd (rampBytes (64)).comm (1, 64, 8, 44100).bytes(); }, Outcome::decoded, 64 },
        HeaderCase { "AifcLittleEndianStereo16", ".aif",
                     [] { return AiffFile().comm (2, 16, 16, 48000, "sowt").ssnd (rampBytes (64)).bytes ("AIFC"); }, Outcome::decoded, 16 },
        HeaderCase { "WavOfSixteenChannels", ".wav", [] { return wavOf (16, 24, 16 * 3 * 10); }, Outcome::decoded, 10 }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
