// A sounding layer's blocks mostly go on inside the steady stretch the block before read in,
// and then read straight on from where it stopped. Whatever comes between two such blocks,
// and whatever their sizes, they must sound exactly like a layer pulled sample by sample.
#include "PlaybackChangesFixture.h"

#include <cmath>

namespace
{
float texture (int channel, int k)
{
    return 0.4f * (float) std::sin (0.017 * k * (channel + 1)) + 0.003f * (float) (k % 11) - 0.15f * (float) channel;
}

class PlaybackSteadyBlocks : public PlaybackChangeCases<texture> {};

TEST_P (PlaybackSteadyBlocks, GoOnExactlyWhateverComesBetween)
{
    const auto change = GetParam().change;
    const int sizes[] = { 1, 7, 32, 33, 64, 256 };

    for (int round = 0; round < 12; ++round)
    {
        // Heard blocks back to back, through seams and fades, then a run of the usual small
        // ones; a change; heard blocks again.
        for (int i = 0; i < 6; ++i)
            compare (sizes[(size_t) (round + i) % 6]);

        for (int i = 0; i < 4; ++i)
            compare (32);

        apply (change, round);

        for (int i = 0; i < 6; ++i)
            compare (sizes[(size_t) (round * 5 + i) % 6]);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, PlaybackSteadyBlocks, ::testing::Values (
    PlaybackChangeCase { "MonoUnitSpeedNothingBetween", 1, 1.0, 5.0, PlaybackChange::nothing },
    PlaybackChangeCase { "StereoHalfFileFadeNothingBetween", 2, 0.7317, 5000.0, PlaybackChange::nothing },
    PlaybackChangeCase { "StereoUnitSpeedHalfFileFadeNothingBetween", 2, 1.0, 5000.0, PlaybackChange::nothing },
    PlaybackChangeCase { "StereoUnitSpeedNoFadeRestarts", 2, 1.0, 0.0, PlaybackChange::restart },
    PlaybackChangeCase { "MonoFastNoFadeNothingBetween", 1, 2.5, 0.0, PlaybackChange::nothing },
    PlaybackChangeCase { "StereoPitchChanges", 2, 1.0, 5.0, PlaybackChange::pitch },
    PlaybackChangeCase { "MonoForcedPitch", 1, 1.0594630943592953, 3.0, PlaybackChange::forcedPitch },
    PlaybackChangeCase { "StereoCrossfadeChanges", 2, 0.7317, 5.0, PlaybackChange::crossfade },
    PlaybackChangeCase { "MonoCrossfadeChangesNoFadeBefore", 1, 1.37, 0.0, PlaybackChange::crossfade },
    PlaybackChangeCase { "StereoRestarts", 2, 1.37, 10.0, PlaybackChange::restart },
    PlaybackChangeCase { "MonoHostRateChanges", 1, 0.9, 5.0, PlaybackChange::prepare },
    PlaybackChangeCase { "StereoLoads", 2, 1.2, 4.0, PlaybackChange::load },
    PlaybackChangeCase { "MonoBypassAndBack", 1, 1.0, 5.0, PlaybackChange::gain },
    PlaybackChangeCase { "StereoGainSteps", 2, 0.7317, 5.0, PlaybackChange::level },
    PlaybackChangeCase { "StereoHeadsOutOfStep", 2, 0.7317, 5.0, PlaybackChange::oneChannel },
    PlaybackChangeCase { "StereoAdvancedBlocks", 2, 0.013, 10.0, PlaybackChange::advance },
    PlaybackChangeCase { "MonoSkippedBlocks", 1, 1.0594630943592953, 5.0, PlaybackChange::skip },
    PlaybackChangeCase { "StereoLongSilence", 2, 2.5, 3.0, PlaybackChange::longSilence }),
    playbackChangeCaseName);
} // namespace
