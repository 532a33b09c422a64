// A layer rendered a block at a time gives exactly the samples of per-sample pulls.
#include "SampleFileFixture.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

// Uneven content with distinct channels, so a head that reads the wrong place or the wrong
// channel shows at once.
float texture (int channel, int k)
{
    return 0.5f * (float) std::sin (0.013 * k * (channel + 1)) + 0.001f * (float) (k % 7) - 0.2f * (float) channel;
}

class PlaybackBlockRender : public SampleFileFixture
{
protected:
    void SetUp() override
    {
        SampleFileFixture::SetUp();
        for (auto* layer : { &perSample, &perBlock })
        {
            layer->prepare (rate);
            layer->setCrossfadeTime (5.0);
        }
    }

    void load (const juce::File& file)
    {
        for (auto* layer : { &perSample, &perBlock })
            loadAndRewind (*layer, file);
    }

    /** Pulls numSamples from both layers, one per sample and one as a block; they must match bit for bit. */
    void compare (int numSamples)
    {
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        perBlock.renderStereo (left.data(), right.data(), numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto expectedLeft = perSample.getNextSample (0);
            const auto expectedRight = perSample.getNextSample (1);
            ASSERT_EQ (left[(size_t) i], expectedLeft) << "left, sample " << i << " of " << numSamples;
            ASSERT_EQ (right[(size_t) i], expectedRight) << "right, sample " << i << " of " << numSamples;
        }

        for (int c = 0; c < 2; ++c)
        {
            ASSERT_EQ (perBlock.getPosition (c), perSample.getPosition (c));
            ASSERT_EQ (perBlock.getTailPosition (c), perSample.getTailPosition (c));
        }

        ASSERT_EQ (perBlock.getGain(), perSample.getGain());
    }

    /** Blocks of assorted sizes through several seams, with pitch, crossfade and gain changes between them. */
    void runThroughChanges()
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

            compare (sizes[round % 6]);
        }
    }

    orrin::Playback perSample, perBlock;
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
} // namespace
