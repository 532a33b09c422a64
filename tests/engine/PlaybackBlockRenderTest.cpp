// A layer rendered a block at a time gives exactly the samples of per-sample pulls.
#include "PlaybackPairFixture.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Uneven content with distinct channels, so a head that reads the wrong place or the wrong
// channel shows at once.
float texture (int channel, int k)
{
    return 0.5f * (float) std::sin (0.013 * k * (channel + 1)) + 0.001f * (float) (k % 7) - 0.2f * (float) channel;
}

class PlaybackBlockRender : public PlaybackPairFixture
{
protected:
    void SetUp() override
    {
        PlaybackPairFixture::SetUp();
        for (auto* layer : { &perSample, &perBlock })
        {
            layer->prepare (rate);
            layer->setCrossfadeTime (5.0);
        }
    }

    void load (const juce::File& file)
    {
        // The same random start for both: a start past the loop end leaves a seam fade
        // running that a rewind does not undo.
        for (auto* layer : { &perSample, &perBlock })
        {
            layer->setRandomSeed (42);
            loadAndRewind (*layer, file);
        }
    }

    /** Pulls numSamples from both layers, one per sample and one as a block; they must match
        bit for bit, gain included. With advance set the block layer only moves on
        (advanceStereo) and its samples are compared only if it says it computed them. */
    void compare (int numSamples, bool advance = false)
    {
        compareBlock (numSamples, advance, lastAdvanceRendered);

        if (! HasFatalFailure())
            ASSERT_EQ (perBlock.getGain(), perSample.getGain());
    }

    /** Skips numSamples on the block layer (which must manage it: gain settled, samples
        bounded) and pulls as many from the per-sample one; the heads must land alike. */
    void compareSkip (int numSamples) { skipBoth (numSamples); }

    /** Blocks of assorted sizes through several seams, with pitch, crossfade and gain changes between them. */
    void runThroughChanges (bool advanceSome = false)
    {
        const int sizes[] = { 1, 256, 17, 64, 500, 3 };

        for (int round = 0; round < 24; ++round)
        {
            if (round == 4)
                for (auto* layer : { &perSample, &perBlock })
                    layer->setPitchRatio (1.37, false);

            if (round == 8)
                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (0.0f);

            if (round == 10)
                for (auto* layer : { &perSample, &perBlock })
                    layer->setCrossfadeTime (1.0);

            if (round == 12)
                for (auto* layer : { &perSample, &perBlock })
                {
                    layer->setGainTarget (1.0f);
                    layer->setPitchRatio (0.61, false);
                }

            if (round == 16)
                for (auto* layer : { &perSample, &perBlock })
                    layer->setCrossfadeTime (0.0);

            if (round == 20)
                for (auto* layer : { &perSample, &perBlock })
                {
                    layer->setCrossfadeTime (30.0);
                    layer->restart();
                }

            compare (sizes[round % 6], advanceSome && round % 3 != 2);
        }
    }

    bool lastAdvanceRendered = false;
};

TEST_F (PlaybackBlockRender, StereoFileMatchesPerSamplePulls)
{
    load (writeWav ("stereo.wav", 2, 1500, rate, texture));
    runThroughChanges();
}

TEST_F (PlaybackBlockRender, MonoFileMatchesPerSamplePulls)
{
    load (writeWav ("mono.wav", 1, 1500, rate, texture));
    runThroughChanges();
}

TEST_F (PlaybackBlockRender, MultichannelFileMatchesPerSamplePulls)
{
    load (writeWav ("three.wav", 3, 1500, rate, texture));
    runThroughChanges();
}

TEST_F (PlaybackBlockRender, HeadsOutOfStepStillMatch)
{
    // Pulling channel 0 alone moves its heads ahead of channel 1's.
    load (writeWav ("stereo.wav", 2, 1500, rate, texture));
    for (int i = 0; i < 5; ++i)
    {
        perSample.getNextSample (0);
        perBlock.getNextSample (0);
    }

    ASSERT_NE (perBlock.getPosition (0), perBlock.getPosition (1));
    runThroughChanges();
}

TEST_F (PlaybackBlockRender, AdvancingWithoutReadsKeepsTheLayerInStep)
{
    // Blocks the mix weights by zero are only moved over; the blocks read after them must
    // come out as if every sample had been read.
    load (writeWav ("stereo.wav", 2, 1500, rate, texture));
    runThroughChanges (true);
    compare (64, true);
    EXPECT_FALSE (lastAdvanceRendered);
}

TEST_F (PlaybackBlockRender, AdvancingHeadsOutOfStepKeepsThemInStep)
{
    load (writeWav ("mono.wav", 1, 1500, rate, texture));
    for (int i = 0; i < 3; ++i)
    {
        perSample.getNextSample (0);
        perBlock.getNextSample (0);
    }

    runThroughChanges (true);
}

TEST_F (PlaybackBlockRender, AdvancingHugeSamplesStillComputesThem)
{
    // Near the top of the float range an interpolated sum could overflow to infinity, and
    // zero times infinity is NaN, so such a layer cannot vouch for its skipped samples.
    load (writeWav ("huge.wav", 2, 1500, rate, [] (int c, int k) { return (k % 2 == c ? 3.0e38f : -3.0e38f); }));
    compare (300, true);
    EXPECT_TRUE (lastAdvanceRendered);
}

TEST_F (PlaybackBlockRender, SignsOfZeroMatchPerSamplePullsBitForBit)
{
    // A read between a -0 and a positive neighbour is -0 x 1 + x x 0 = +0, not -0; the block
    // paths must give the same bits (== cannot tell the two zeros apart), in a file at the
    // host's rate (whole-sample steps) and pitched, mono and stereo.
    auto signedZeros = [] (int channel, int k) { return (k + channel) % 3 == 0 ? -0.0f : ((k % 5 == 1) ? 0.25f : -0.0f); };

    for (const auto channels : { 1, 2 })
        for (const auto pitch : { 1.0, 0.7317 })
        {
            load (writeWav ("zeros" + juce::String (channels) + ".wav", channels, 1500, rate, signedZeros));

            for (auto* layer : { &perSample, &perBlock })
                layer->setPitchRatio (pitch, false);

            const int sizes[] = { 1, 7, 32, 33, 64, 256, 32, 32 };

            for (int round = 0; round < 24; ++round)
            {
                const auto n = sizes[round % 8];
                std::vector<float> left ((size_t) n), right ((size_t) n);
                perBlock.renderStereo (left.data(), right.data(), n);

                for (int i = 0; i < n; ++i)
                {
                    const float expected[] = { perSample.getNextSample (0), perSample.getNextSample (1) };
                    ASSERT_EQ (std::signbit (left[(size_t) i]), std::signbit (expected[0])) << channels << " channels, pitch " << pitch << ", round " << round << ", sample " << i;
                    ASSERT_EQ (std::signbit (right[(size_t) i]), std::signbit (expected[1])) << channels << " channels, pitch " << pitch << ", round " << round << ", sample " << i;
                    ASSERT_EQ (left[(size_t) i], expected[0]);
                    ASSERT_EQ (right[(size_t) i], expected[1]);
                }
            }
        }
}

TEST_F (PlaybackBlockRender, TinyFileAtHighSpeedMatches)
{
    load (writeWav ("tiny.wav", 1, 40, rate, texture));
    for (auto* layer : { &perSample, &perBlock })
        layer->setPitchRatio (23.0, false);

    compare (300);
}

TEST_F (PlaybackBlockRender, SilentBeforeAnyLoad)
{
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    perBlock.renderStereo (left.data(), right.data(), 64);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (left[(size_t) i], 0.0f);
        EXPECT_EQ (right[(size_t) i], 0.0f);
    }
}

// Long steady stretches, read many samples at once, against per-sample pulls: loops whose
// seam crossfade spans half the file (so a fade-in and the tail run almost always), pitches
// that give steps of every kind (whole, fractional, tiny, above one), blocks of odd sizes.
struct SteadyCase
{
    const char* name;
    int channels;
    double pitch;
    double crossfadeMs;
};

std::ostream& operator<< (std::ostream& os, const SteadyCase& c) { return os << c.name; }

class PlaybackSteadyStretches : public PlaybackBlockRender,
                                public ::testing::WithParamInterface<SteadyCase> {};

TEST_P (PlaybackSteadyStretches, MatchPerSamplePulls)
{
    const auto& c = GetParam();
    load (writeWav ("steady.wav", c.channels, 1500, rate, texture));

    for (auto* layer : { &perSample, &perBlock })
    {
        layer->setCrossfadeTime (c.crossfadeMs);
        layer->setPitchRatio (c.pitch, false);
    }

    const int sizes[] = { 1, 7, 33, 256, 64, 500, 32, 32 };

    for (int round = 0; round < 30; ++round)
        compare (sizes[round % 8]);
}

// Small blocks that alternate reads and skips (a layer the mix weights by zero now and then)
// pick a stretch up where the previous block left it; they must still land on every sample.
TEST_P (PlaybackSteadyStretches, MatchPerSamplePullsWhenReadsAndSkipsAlternate)
{
    const auto& c = GetParam();
    load (writeWav ("steady.wav", c.channels, 1500, rate, texture));

    for (auto* layer : { &perSample, &perBlock })
    {
        layer->setCrossfadeTime (c.crossfadeMs);
        layer->setPitchRatio (c.pitch, false);
    }

    const int sizes[] = { 32, 32, 7, 32, 1, 300, 32, 64, 33 };

    for (int round = 0; round < 90; ++round)
        compare (sizes[round % 9], round % 3 != 0);
}

// Silent skips of whole blocks (a layer the mix weights by zero for a block), among reads.
TEST_P (PlaybackSteadyStretches, SilentSkipsLandWherePerSamplePullsDo)
{
    const auto& c = GetParam();
    load (writeWav ("steady.wav", c.channels, 1500, rate, texture));

    for (auto* layer : { &perSample, &perBlock })
    {
        layer->setCrossfadeTime (c.crossfadeMs);
        layer->setPitchRatio (c.pitch, false);
    }

    // Past the switch fade of the load, after which a layer can skip.
    compare (600);

    const int sizes[] = { 32, 32, 7, 256, 1, 300, 32, 64, 33, 32 };

    for (int round = 0; round < 100; ++round)
    {
        if (round % 4 == 3)
            compare (sizes[round % 10]);
        else
            compareSkip (sizes[round % 10]);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, PlaybackSteadyStretches, ::testing::Values (
    SteadyCase { "MonoUnitSpeedHalfFileFade", 1, 1.0, 5000.0 },
    SteadyCase { "StereoUnitSpeedShortFade", 2, 1.0, 5.0 },
    SteadyCase { "StereoFractionalHalfFileFade", 2, 0.7317, 5000.0 },
    SteadyCase { "MonoFastShortFade", 1, 2.5, 3.0 },
    SteadyCase { "StereoSlowMediumFade", 2, 0.013, 10.0 },
    SteadyCase { "StereoOddRatioNoFade", 2, 1.37, 0.0 },
    SteadyCase { "MonoOddRatioTenthFade", 1, 1.0594630943592953, 3.0 }),
    [] (const ::testing::TestParamInfo<SteadyCase>& info) { return std::string (info.param.name); });
} // namespace
