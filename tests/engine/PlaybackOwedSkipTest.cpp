// A layer weighted by zero over many small blocks only notes the frames it skips and moves
// its heads on later, at once. Whatever comes between the skips, it must sound exactly like
// a layer pulled sample by sample.
#include "PlaybackPairFixture.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

float texture (int channel, int k)
{
    return 0.5f * (float) std::sin (0.011 * k * (channel + 2)) + 0.002f * (float) (k % 5) - 0.1f * (float) channel;
}

// What happens to both layers between runs of skips.
enum class Change
{
    nothing,
    pitch,          // a new pitch ratio: a new speed
    forcedPitch,    // the same ratio, forced (a bank switch): a re-time
    crossfade,      // a new crossfade time, applied by the next skip
    restart,        // the trigger's restart
    prepare,        // a new host rate
    load,           // a new file: request, hand-over, switch fades
    gain,           // "Bypass" and back: the gain ramps, so blocks render meanwhile
    oneChannel,     // channel 0 pulled alone: the heads go out of step
    render,         // a block that is heard
    advance,        // a block weighted by zero that cannot be skipped
    longSilence     // more frames owed than any one call may carry out
};

struct OwedCase
{
    const char* name;
    int channels;
    double pitch;
    double crossfadeMs;
    Change change;
};

std::ostream& operator<< (std::ostream& os, const OwedCase& c) { return os << c.name; }

class PlaybackOwedSkips : public PlaybackPairFixture,
                          public ::testing::WithParamInterface<OwedCase>
{
protected:
    void SetUp() override
    {
        PlaybackPairFixture::SetUp();
        const auto& c = GetParam();
        files[0] = writeWav ("first.wav", c.channels, 1500, rate, texture);
        files[1] = writeWav ("second.wav", c.channels, 2300, rate, [] (int ch, int k) { return texture (ch, 3 * k + 11); });

        for (auto* layer : { &perSample, &perBlock })
        {
            layer->prepare (rate);
            layer->setCrossfadeTime (c.crossfadeMs);
            layer->setRandomSeed (42);
            loadAndRewind (*layer, files[0]);
            layer->setPitchRatio (c.pitch, false);
        }
    }

    /** A block the block layer skips silently and the other pulls sample by sample. */
    void skip (int numSamples) { skipBoth (numSamples); }

    /** A block both give out (advance: the block layer only moves on); the samples must match. */
    void compare (int numSamples, bool advance = false)
    {
        bool rendered;
        compareBlock (numSamples, advance, rendered);
    }

    /** Both layers pulled sample by sample; they must give the same samples. */
    void pullBoth (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (perBlock.getNextSample (c), perSample.getNextSample (c)) << "channel " << c << ", sample " << i;

        expectSameHeads();
    }

    void apply (Change change, int round)
    {
        switch (change)
        {
            case Change::nothing:
                break;

            case Change::pitch:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setPitchRatio (round % 2 == 0 ? 1.37 : 0.61, false);
                break;

            case Change::forcedPitch:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setPitchRatio (layer->getPitchRatio(), true);
                break;

            case Change::crossfade:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setCrossfadeTime (round % 2 == 0 ? 2.0 : 9.0);
                break;

            case Change::restart:
                for (auto* layer : { &perSample, &perBlock })
                    layer->restart();
                break;

            case Change::prepare:
                for (auto* layer : { &perSample, &perBlock })
                    layer->prepare (round % 2 == 0 ? 44100.0 : rate);
                break;

            case Change::load:
            {
                for (auto* layer : { &perSample, &perBlock })
                {
                    layer->setRandomSeed (round);
                    layer->requestLoad (files[(size_t) (round + 1) % 2]);
                }

                // The request goes to the loaders with the next sample; with both results
                // in, both take them over on the same sample. Both go through the switch
                // sample by sample: a block cuts the switch a little differently (it takes
                // the new sound over on the sample after the fade-out, for both channels).
                pullBoth (1);

                for (int i = 0; i < 20000 && ! (perSample.hasLoadResult() && perBlock.hasLoadResult()); ++i)
                {
                    perSample.wakeLoader();
                    perBlock.wakeLoader();
                    juce::Thread::sleep (1);
                }

                ASSERT_TRUE (perSample.hasLoadResult() && perBlock.hasLoadResult());

                // The old sound fades out, the new one in.
                pullBoth (1200);

                break;
            }

            case Change::gain:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (0.0f);

                compare (600);
                skip (32);

                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (1.0f);

                ASSERT_FALSE (perBlock.canSkipSilently());
                compare (600);
                break;

            case Change::oneChannel:
                perSample.getNextSample (0);
                perBlock.getNextSample (0);
                break;

            case Change::render:
                compare (round % 2 == 0 ? 32 : 7);
                break;

            case Change::advance:
                compare (33, true);
                break;

            case Change::longSilence:
                for (int i = 0; i < 40; ++i)
                    skip (2000);   // past Playback::maximumOwedFrames
                break;
        }
    }

    juce::File files[2];
};

TEST_P (PlaybackOwedSkips, LandOnPerSamplePullsWhateverComesBetween)
{
    const auto change = GetParam().change;
    const int sizes[] = { 32, 32, 7, 1, 33, 32, 256, 32 };

    for (int round = 0; round < 12; ++round)
    {
        // Small blocks skipped, a change, more skips, then a block that is heard: the
        // samples tell whether the heads were where they should be.
        for (int i = 0; i < 8; ++i)
            skip (sizes[(size_t) (round + i) % 8]);

        apply (change, round);

        for (int i = 0; i < 5; ++i)
            skip (sizes[(size_t) (round * 3 + i) % 8]);

        if (round % 3 == 2)
            compare (64);
    }

    compare (300);
}

INSTANTIATE_TEST_SUITE_P (Cases, PlaybackOwedSkips, ::testing::Values (
    OwedCase { "StereoNothingBetween", 2, 1.0594630943592953, 5.0, Change::nothing },
    OwedCase { "MonoHalfFileFadeNothingBetween", 1, 0.7317, 5000.0, Change::nothing },
    OwedCase { "StereoPitchChanges", 2, 1.0, 5.0, Change::pitch },
    OwedCase { "MonoForcedPitch", 1, 2.5, 3.0, Change::forcedPitch },
    OwedCase { "StereoCrossfadeChanges", 2, 0.7317, 5.0, Change::crossfade },
    OwedCase { "MonoCrossfadeChangesNoFadeBefore", 1, 1.37, 0.0, Change::crossfade },
    OwedCase { "StereoRestarts", 2, 1.37, 10.0, Change::restart },
    OwedCase { "StereoHostRateChanges", 2, 0.9, 5.0, Change::prepare },
    OwedCase { "StereoLoads", 2, 1.2, 4.0, Change::load },
    OwedCase { "MonoBypassAndBack", 1, 1.0, 5.0, Change::gain },
    OwedCase { "StereoHeadsOutOfStep", 2, 0.7317, 5.0, Change::oneChannel },
    OwedCase { "MonoRenderedBlocks", 1, 2.5, 3.0, Change::render },
    OwedCase { "StereoAdvancedBlocks", 2, 0.013, 10.0, Change::advance },
    OwedCase { "StereoLongSilence", 2, 1.0594630943592953, 5.0, Change::longSilence },
    OwedCase { "MonoLongSilenceSlow", 1, 0.013, 5000.0, Change::longSilence }),
    [] (const ::testing::TestParamInfo<OwedCase>& info) { return std::string (info.param.name); });
} // namespace
