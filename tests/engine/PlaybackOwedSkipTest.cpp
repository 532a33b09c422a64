// A layer weighted by zero over many small blocks only notes the frames it skips and moves
// its heads on later, at once. Whatever comes between the skips, it must sound exactly like
// a layer pulled sample by sample.
#include "PlaybackChangesFixture.h"

#include <cmath>

namespace
{
float texture (int channel, int k)
{
    return 0.5f * (float) std::sin (0.011 * k * (channel + 2)) + 0.002f * (float) (k % 5) - 0.1f * (float) channel;
}

class PlaybackOwedSkips : public PlaybackChangeCases<texture> {};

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
    PlaybackChangeCase { "StereoNothingBetween", 2, 1.0594630943592953, 5.0, PlaybackChange::nothing },
    PlaybackChangeCase { "MonoHalfFileFadeNothingBetween", 1, 0.7317, 5000.0, PlaybackChange::nothing },
    PlaybackChangeCase { "StereoPitchChanges", 2, 1.0, 5.0, PlaybackChange::pitch },
    PlaybackChangeCase { "MonoForcedPitch", 1, 2.5, 3.0, PlaybackChange::forcedPitch },
    PlaybackChangeCase { "StereoCrossfadeChanges", 2, 0.7317, 5.0, PlaybackChange::crossfade },
    PlaybackChangeCase { "MonoCrossfadeChangesNoFadeBefore", 1, 1.37, 0.0, PlaybackChange::crossfade },
    PlaybackChangeCase { "StereoRestarts", 2, 1.37, 10.0, PlaybackChange::restart },
    PlaybackChangeCase { "StereoHostRateChanges", 2, 0.9, 5.0, PlaybackChange::prepare },
    PlaybackChangeCase { "StereoLoads", 2, 1.2, 4.0, PlaybackChange::load },
    PlaybackChangeCase { "MonoBypassAndBack", 1, 1.0, 5.0, PlaybackChange::gain },
    PlaybackChangeCase { "StereoHeadsOutOfStep", 2, 0.7317, 5.0, PlaybackChange::oneChannel },
    PlaybackChangeCase { "MonoRenderedBlocks", 1, 2.5, 3.0, PlaybackChange::render },
    PlaybackChangeCase { "StereoAdvancedBlocks", 2, 0.013, 10.0, PlaybackChange::advance },
    PlaybackChangeCase { "StereoLongSilence", 2, 1.0594630943592953, 5.0, PlaybackChange::longSilence },
    PlaybackChangeCase { "MonoLongSilenceSlow", 1, 0.013, 5000.0, PlaybackChange::longSilence }),
    playbackChangeCaseName);
} // namespace
