// Position, seam and speed arithmetic of one layer on small synthetic files.
#include "SampleFileFixture.h"
#include "support/CaseNames.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

// A ramp makes every output sample name the source position it was read from.
float ramp (int, int k) { return 0.001f * (float) k; }

class PlaybackLoop : public SampleFileFixture
{
protected:
    void SetUp() override
    {
        SampleFileFixture::SetUp();
        layer.prepare (rate);
    }

    std::vector<float> pull (int numSamples, int channel = 0)
    {
        std::vector<float> out;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto left = layer.getNextSample (0);
            const auto right = layer.getNextSample (1);
            out.push_back (channel == 0 ? left : right);
        }

        return out;
    }

    void takeOverOnChannelZero()
    {
        for (int i = 0; i < 200000 && layer.getLoadState() != 0; ++i)
            if (layer.getNextSample (0), layer.getLoadState() == 2 && ! layer.hasLoadResult())
            {
                layer.wakeLoader();
                juce::Thread::sleep (1);
            }

        ASSERT_EQ (layer.getLoadState(), 0);
    }

    orrin::Playback layer;
};

TEST_F (PlaybackLoop, SilentBeforeAnyLoad)
{
    EXPECT_EQ (layer.getLoadState(), -1);

    for (auto s : pull (64))
        EXPECT_EQ (s, 0.0f);
}

TEST_F (PlaybackLoop, ZeroCrossfadeLoopsAsPlainSpliceAtFullLevel)
{
    layer.setCrossfadeTime (0.0);
    loadAndRewind (layer, writeWav ("ramp.wav", 1, 400, rate, ramp));

    EXPECT_EQ (layer.getFadeLength(), 0);
    EXPECT_EQ (layer.getLoopEnd(), 400);

    const auto out = pull (802);

    for (int k = 0; k < 802; ++k)
        ASSERT_FLOAT_EQ (out[(size_t) k], ramp (0, k % 400)) << "output sample " << k;
}

struct CrossfadeCase
{
    double crossfadeMs;
    double pitch;
    int length;
    int expectedFadeLength;
    int expectedLoopEnd;
    float expectedFadeOutputSamples;   // the fade lasts this many output samples
};

std::ostream& operator<< (std::ostream& os, const CrossfadeCase& c)
{
    return os << c.crossfadeMs << " ms at speed " << c.pitch << " over " << c.length << " samples";
}

class PlaybackCrossfade : public PlaybackLoop,
                          public ::testing::WithParamInterface<CrossfadeCase>
{
};

TEST_P (PlaybackCrossfade, FadeLengthLoopEndAndStep)
{
    const auto c = GetParam();
    layer.setPitchRatio (c.pitch, true);
    layer.setCrossfadeTime (c.crossfadeMs);
    loadAndRewind (layer, writeWav ("ramp.wav", 1, c.length, rate, ramp));

    EXPECT_EQ (layer.getFadeLength(), c.expectedFadeLength);
    EXPECT_EQ (layer.getLoopEnd(), c.expectedLoopEnd);
    EXPECT_FLOAT_EQ (layer.getFadeStep(), 1.0f / c.expectedFadeOutputSamples);
}

INSTANTIATE_TEST_SUITE_P (Cases, PlaybackCrossfade, ::testing::Values (
    // 10 ms at 48 kHz is 480 source samples; the fade lasts 10 ms of output at speed <= 1
    CrossfadeCase { 10.0, 1.0, 2000, 480, 1520, 480.0f },
    CrossfadeCase { 10.0, 0.5, 2000, 480, 1520, 480.0f },
    // speed 2: the tail crosses the 480 samples in 5 ms of output
    CrossfadeCase { 10.0, 2.0, 2000, 480, 1520, 240.0f },
    // as long as the file or longer: half the file
    CrossfadeCase { 100.0, 1.0, 2000, 1000, 1000, 4800.0f },
    CrossfadeCase { 2000.0 / 48.0, 1.0, 2000, 1000, 1000, 2000.0f },
    CrossfadeCase { 1.0e12, 1.0, 2001, 1000, 1001, 4.8e13f }), murlo::test::NameFromDescription {});

TEST_F (PlaybackLoop, SeamCrossfadesTailOfDataIntoItsStart)
{
    layer.setCrossfadeTime (10.0);   // 480 samples at speed 1
    loadAndRewind (layer, writeWav ("ramp.wav", 1, 2000, rate, ramp));
    ASSERT_EQ (layer.getLoopEnd(), 1520);

    const auto out = pull (1519 + 600);

    for (int k = 0; k < 1519; ++k)
        ASSERT_FLOAT_EQ (out[(size_t) k], ramp (0, k));

    // The wrapping sample: the restarted head has weight 0, the tail is read at 1520.
    EXPECT_FLOAT_EQ (out[1519], ramp (0, 1520));

    // Then the head fades in over 480 samples from the start while the tail fades out
    // through the rest of the data.
    for (int m = 1; m < 480; ++m)
    {
        const auto w = (float) m / 480.0f;
        const auto expected = ramp (0, m - 1) * w + ramp (0, 1520 + m) * (1.0f - w);
        // The fade weights accumulate their step in single precision.
        ASSERT_NEAR (out[(size_t) (1519 + m)], expected, 1.0e-4f) << "fade sample " << m;
    }

    for (int m = 480; m < 600; ++m)
        ASSERT_FLOAT_EQ (out[(size_t) (1519 + m)], ramp (0, m - 1)) << "after the fade " << m;
}

TEST_F (PlaybackLoop, UnchangedPitchKeepsRunningSeamButForcedOrNewCrossfadeCutsIt)
{
    layer.setCrossfadeTime (10.0);
    loadAndRewind (layer, writeWav ("ramp.wav", 1, 2000, rate, ramp));
    pull (1519 + 100);   // the next sample is the 100th of the seam fade

    layer.setPitchRatio (1.0, false);   // same ratio: no re-time
    const auto w = 100.0f / 480.0f;
    EXPECT_NEAR (pull (1)[0], ramp (0, 99) * w + ramp (0, 1620) * (1.0f - w), 1.0e-4f);

    layer.setPitchRatio (1.0, true);    // forced: main head at full level, tail silent
    EXPECT_FLOAT_EQ (pull (1)[0], ramp (0, 100));

    loadAndRewind (layer, writeWav ("ramp2.wav", 1, 2000, rate, ramp));
    pull (1519 + 100);
    layer.setCrossfadeTime (10.0);      // applied on the next sample, same cut
    EXPECT_FLOAT_EQ (pull (1)[0], ramp (0, 99));
}

TEST_F (PlaybackLoop, HalfSpeedInterpolatesBetweenSourceSamples)
{
    loadAndRewind (layer, writeWav ("ramp.wav", 2, 500, rate / 2, ramp));
    EXPECT_DOUBLE_EQ (layer.getSpeed(), 0.5);

    const auto out = pull (200);

    for (int m = 0; m < 100; ++m)
    {
        ASSERT_NEAR (out[(size_t) (2 * m)], ramp (0, m), 1.0e-6f);
        ASSERT_NEAR (out[(size_t) (2 * m + 1)], 0.5f * (ramp (0, m) + ramp (0, m + 1)), 1.0e-6f);
    }
}

TEST_F (PlaybackLoop, SpeedFollowsRatesAndPitchWithFloor)
{
    struct Case { double fileRate; double hostRate; double pitch; double expected; };
    const Case cases[] = {
        { 48000.0, 48000.0, 1.0, 1.0 },
        { 48000.0, 96000.0, 1.0, 0.5 },
        { 44100.0, 88200.0, 4.0, 2.0 },
        { 8000.0, 48000.0, 0.005, 0.001 },   // 0.00083 is below the floor
        { 48000.0, 48000.0, 1.0e-9, 0.001 },
        { 48000.0, 48000.0, 0.0, 0.001 },
        { 48000.0, 48000.0, std::nan (""), 0.001 },
    };

    for (const auto& c : cases)
    {
        orrin::Playback fresh;
        fresh.prepare (c.hostRate);
        loadAndRewind (fresh, writeWav ("r.wav", 1, 300, c.fileRate, ramp));
        fresh.setPitchRatio (c.pitch, true);
        EXPECT_NEAR (fresh.getSpeed(), c.expected, 1.0e-12)
            << c.fileRate << " -> " << c.hostRate << " x " << c.pitch;
    }
}

TEST_F (PlaybackLoop, ShortFileAtHighSpeedStaysInsideTheData)
{
    layer.setCrossfadeTime (10.0);
    loadAndRewind (layer, writeWav ("tiny.wav", 1, 3, rate, ramp));
    layer.setPitchRatio (64.0, true);

    for (int i = 0; i < 1000; ++i)
    {
        const auto s = layer.getNextSample (0);
        layer.getNextSample (1);
        ASSERT_TRUE (std::isfinite (s));
        ASSERT_GE (layer.getPosition (0), 0.0);
        ASSERT_LT (layer.getPosition (0), (double) layer.getLoopEnd());
    }
}

TEST_F (PlaybackLoop, MonoFeedsBothChannelsAndMultichannelPlaysFirstTwo)
{
    loadAndRewind (layer, writeWav ("mono.wav", 1, 300, rate, ramp));

    for (int k = 0; k < 200; ++k)
        ASSERT_EQ (layer.getNextSample (0), layer.getNextSample (1));

    auto perChannel = [] (int c, int k) { return c == 0 ? 0.001f * k : (c == 1 ? -0.001f * k : 0.9f); };
    loadAndRewind (layer, writeWav ("three.wav", 3, 300, rate, perChannel));
    EXPECT_EQ (layer.getNumChannels(), 3);

    for (int k = 0; k < 200; ++k)
    {
        ASSERT_FLOAT_EQ (layer.getNextSample (0), perChannel (0, k));
        ASSERT_FLOAT_EQ (layer.getNextSample (1), perChannel (1, k));
    }
}

TEST_F (PlaybackLoop, RandomStartIsSharedByBothChannelsWithinRange)
{
    const auto file = writeWav ("r.wav", 2, 1000, rate, ramp);
    int lowest = 1000, highest = -1;

    for (int seed = 1; seed <= 40; ++seed)
    {
        layer.setRandomSeed (seed);
        layer.requestLoad (file);
        takeOverOnChannelZero();

        // The take-over call has already read one sample of channel 0.
        const auto start = layer.getPosition (1);
        EXPECT_EQ (start, std::floor (start));
        EXPECT_DOUBLE_EQ (layer.getPosition (0), start + layer.getSpeed());
        lowest = std::min (lowest, (int) start);
        highest = std::max (highest, (int) start);
    }

    EXPECT_GE (lowest, 1);
    EXPECT_LE (highest, 1000 - 101);
    EXPECT_LT (lowest, highest);

    // 100 samples or fewer: taken over at position 0.
    layer.requestLoad (writeWav ("short.wav", 2, 100, rate, ramp));
    takeOverOnChannelZero();
    EXPECT_EQ (layer.getPosition (1), 0.0);
}

TEST_F (PlaybackLoop, RandomStartPastTheLoopEndWrapsWithTheSeamCrossfade)
{
    // 2000 samples with an 800-sample crossfade: the loop ends at 1200, so about a third of
    // the random starts (1 .. 1899) lie past it.
    layer.setCrossfadeTime (800.0 / rate * 1000.0);
    const auto file = writeWav ("r.wav", 2, 2000, rate, ramp);
    int wrapped = 0;

    for (int seed = 1; seed <= 40; ++seed)
    {
        // Spread seeds: small ones all give a first draw near the bottom of the range.
        layer.setRandomSeed ((juce::int64) seed * 0x9e3779b97f4aLL);
        layer.requestLoad (file);
        takeOverOnChannelZero();
        ASSERT_EQ (layer.getLoopEnd(), 1200);

        // Channel 0 has read one sample since the take-over; channel 1 shows the start.
        const auto start = layer.getTailPosition (1);

        if (layer.getPosition (1) == start)
            continue;   // a start before the loop end: the tail runs along at weight 0

        ++wrapped;
        EXPECT_GE (start, 1200.0);
        EXPECT_DOUBLE_EQ (layer.getPosition (1), start - 1200.0);

        // The tail carries on from the start at full weight while the restarted head fades
        // in from nothing: the first sample is the data at the start itself (here under the
        // first step of the switch's fade-in).
        const auto fadeIn = 1.0f / 480.0f;
        EXPECT_NEAR (layer.getNextSample (1) / fadeIn, ramp (1, (int) start), 1.0e-4f) << "seed " << seed;
    }

    EXPECT_GT (wrapped, 5);
}

TEST_F (PlaybackLoop, GainRampsOverTenMilliseconds)
{
    loadAndRewind (layer, writeWav ("flat.wav", 1, 4000, rate, [] (int, int) { return 0.5f; }));
    layer.setGainTarget (0.0f);

    const auto out = pull (600);
    EXPECT_NEAR (out[0], 0.5f * (1.0f - 1.0f / 480.0f), 1.0e-6f);
    EXPECT_NEAR (out[239], 0.25f, 1.0e-5f);
    EXPECT_GT (out[478], 0.0f);
    EXPECT_EQ (out[479], 0.0f);
    EXPECT_EQ (out[599], 0.0f);
}

TEST_F (PlaybackLoop, PrepareRetimesForTheNewHostRate)
{
    layer.setCrossfadeTime (10.0);
    loadAndRewind (layer, writeWav ("r.wav", 1, 4000, rate, ramp));
    layer.prepare (96000.0);

    EXPECT_DOUBLE_EQ (layer.getSpeed(), 0.5);
    EXPECT_EQ (layer.getFadeLength(), 960);
    EXPECT_EQ (layer.getLoopEnd(), 3040);
    EXPECT_FLOAT_EQ (layer.getFadeStep(), 1.0f / 960.0f);
}

} // namespace
