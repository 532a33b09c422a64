#pragma once

#include "SampleFileFixture.h"

#include <vector>

/** Two layers fed alike: one pulled sample by sample, the other driven a block at a time.
    Whatever the block paths do, they must give exactly the per-sample samples and leave the
    heads where the per-sample pulls leave them. */
class PlaybackPairFixture : public SampleFileFixture
{
protected:
    void pullPerSample (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            perSample.getNextSample (0);
            perSample.getNextSample (1);
        }
    }

    void expectSameHeads()
    {
        for (int c = 0; c < 2; ++c)
        {
            ASSERT_EQ (perBlock.getPosition (c), perSample.getPosition (c)) << "channel " << c;
            ASSERT_EQ (perBlock.getTailPosition (c), perSample.getTailPosition (c)) << "channel " << c;
        }
    }

    /** A block of numSamples from both layers (advance: the block layer only moves on, and
        its samples count only if it says it computed them); rendered tells which it did. */
    void compareBlock (int numSamples, bool advance, bool& rendered)
    {
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        rendered = true;

        if (advance)
            rendered = perBlock.advanceStereo (left.data(), right.data(), numSamples);
        else
            perBlock.renderStereo (left.data(), right.data(), numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto expectedLeft = perSample.getNextSample (0);
            const auto expectedRight = perSample.getNextSample (1);

            if (! rendered)
                continue;

            ASSERT_EQ (left[(size_t) i], expectedLeft) << "left, sample " << i << " of " << numSamples;
            ASSERT_EQ (right[(size_t) i], expectedRight) << "right, sample " << i << " of " << numSamples;
        }

        expectSameHeads();
    }

    /** The block layer skips numSamples silently (it must manage it) while the other pulls
        as many; the heads must land alike. */
    void skipBoth (int numSamples)
    {
        ASSERT_TRUE (perBlock.skipSilently (numSamples));
        pullPerSample (numSamples);
        expectSameHeads();
    }

    orrin::Playback perSample, perBlock;
};
