// The stereo block operation gives exactly the samples of per-frame processing, settled or
// gliding, and carries both channels' states from one block to the next.
#include "engine/MultiModeFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using orrin::MultiModeFilter;

float input (int frame, int channel)
{
    return (float) std::sin (0.05 * frame * (channel + 1)) * 0.7f + (channel == 0 ? 0.1f : -0.2f);
}

void expectBlocksMatchFrames (bool glide)
{
    MultiModeFilter perFrame, perBlock;

    for (auto* stage : { &perFrame, &perBlock })
    {
        stage->prepare (48000.0);
        stage->setType (MultiModeFilter::lowPass);
        stage->setCutoff (700.0f);
        stage->setResonance (0.6f);
    }

    // Settle both glides unless this run is about gliding.
    if (! glide)
        for (auto* stage : { &perFrame, &perBlock })
            for (int i = 0; i < 1000; ++i)
                stage->processSample (0.0f, 0);

    int frame = 0;

    for (int block : { 100, 1, 256, 37, 300 })
    {
        std::vector<float> left ((size_t) block), right ((size_t) block);

        for (int i = 0; i < block; ++i)
        {
            left[(size_t) i] = input (frame + i, 0);
            right[(size_t) i] = input (frame + i, 1);
        }

        perBlock.processStereo (left.data(), right.data(), block);

        for (int i = 0; i < block; ++i, ++frame)
        {
            ASSERT_EQ (left[(size_t) i], perFrame.processSample (input (frame, 0), 0)) << "frame " << frame;
            ASSERT_EQ (right[(size_t) i], perFrame.processSample (input (frame, 1), 1)) << "frame " << frame;
        }
    }
}
} // namespace

TEST (MultiModeFilterBlock, SettledBlocksMatchPerFrameProcessing)
{
    expectBlocksMatchFrames (false);
}

TEST (MultiModeFilterBlock, GlidingBlocksMatchPerFrameProcessing)
{
    expectBlocksMatchFrames (true);
}
