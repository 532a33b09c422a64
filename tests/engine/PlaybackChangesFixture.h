#pragma once

#include "PlaybackPairFixture.h"

/** What happens to both layers between runs of blocks. */
enum class PlaybackChange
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
    longSilence,    // more frames owed than any one call may carry out
    skip,           // a block weighted by zero, skipped silently
    level           // a new gain target, with no block in between: the next blocks ramp
};

/** A pair of layers loaded alike, and the changes that can come between their blocks: a
    change must leave the block layer exactly where the per-sample one is. */
class PlaybackChangesFixture : public PlaybackPairFixture
{
protected:
    static constexpr double rate = 48000.0;

    /** Two files of the given shape (the second longer, with other content), the first
        loaded into both layers at the given pitch and crossfade. */
    void loadBoth (int channels, double pitch, double crossfadeMs, const SampleValue& value)
    {
        files[0] = writeWav ("first.wav", channels, 1500, rate, value);
        files[1] = writeWav ("second.wav", channels, 2300, rate, [value] (int ch, int k) { return value (ch, 3 * k + 11); });

        for (auto* layer : { &perSample, &perBlock })
        {
            layer->prepare (rate);
            layer->setCrossfadeTime (crossfadeMs);
            layer->setRandomSeed (42);
            loadAndRewind (*layer, files[0]);
            layer->setPitchRatio (pitch, false);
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

    void apply (PlaybackChange change, int round)
    {
        switch (change)
        {
            case PlaybackChange::nothing:
                break;

            case PlaybackChange::pitch:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setPitchRatio (round % 2 == 0 ? 1.37 : 0.61, false);
                break;

            case PlaybackChange::forcedPitch:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setPitchRatio (layer->getPitchRatio(), true);
                break;

            case PlaybackChange::crossfade:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setCrossfadeTime (round % 2 == 0 ? 2.0 : 9.0);
                break;

            case PlaybackChange::restart:
                for (auto* layer : { &perSample, &perBlock })
                    layer->restart();
                break;

            case PlaybackChange::prepare:
                for (auto* layer : { &perSample, &perBlock })
                    layer->prepare (round % 2 == 0 ? 44100.0 : rate);
                break;

            case PlaybackChange::load:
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

            case PlaybackChange::gain:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (0.0f);

                compare (600);
                skip (32);

                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (1.0f);

                ASSERT_FALSE (perBlock.canSkipSilently());
                compare (600);
                break;

            case PlaybackChange::oneChannel:
                perSample.getNextSample (0);
                perBlock.getNextSample (0);
                break;

            case PlaybackChange::render:
                compare (round % 2 == 0 ? 32 : 7);
                break;

            case PlaybackChange::advance:
                compare (33, true);
                break;

            case PlaybackChange::level:
                for (auto* layer : { &perSample, &perBlock })
                    layer->setGainTarget (round % 2 == 0 ? 0.5f : 1.0f);
                break;

            case PlaybackChange::skip:
                skip (round % 2 == 0 ? 32 : 7);
                break;

            case PlaybackChange::longSilence:
                for (int i = 0; i < 40; ++i)
                    skip (2000);   // past Playback::maximumOwedFrames
                break;
        }
    }

    juce::File files[2];
};

/** One case of a table of changes: two layers of the given shape, and what comes between
    their runs of blocks. */
struct PlaybackChangeCase
{
    const char* name;
    int channels;
    double pitch;
    double crossfadeMs;
    PlaybackChange change;
};

inline std::ostream& operator<< (std::ostream& os, const PlaybackChangeCase& c) { return os << c.name; }

/** PlaybackChangesFixture for a table of PlaybackChangeCase, both layers loaded with files
    whose samples texture gives. */
template <float (*texture) (int channel, int index)>
class PlaybackChangeCases : public PlaybackChangesFixture,
                            public ::testing::WithParamInterface<PlaybackChangeCase>
{
protected:
    void SetUp() override
    {
        PlaybackChangesFixture::SetUp();
        const auto& c = GetParam();
        loadBoth (c.channels, c.pitch, c.crossfadeMs, texture);
    }
};

inline std::string playbackChangeCaseName (const ::testing::TestParamInfo<PlaybackChangeCase>& info)
{
    return info.param.name;
}
