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

struct SteadyBlocksCase
{
    const char* name;
    int channels;
    double pitch;
    double crossfadeMs;
    PlaybackChange change;
};

std::ostream& operator<< (std::ostream& os, const SteadyBlocksCase& c) { return os << c.name; }

class PlaybackSteadyBlocks : public PlaybackChangesFixture,
                             public ::testing::WithParamInterface<SteadyBlocksCase>
{
protected:
    void SetUp() override
    {
        PlaybackChangesFixture::SetUp();
        const auto& c = GetParam();
        loadBoth (c.channels, c.pitch, c.crossfadeMs, texture);
    }
};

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
    SteadyBlocksCase { "MonoUnitSpeedNothingBetween", 1, 1.0, 5.0, PlaybackChange::nothing },
    SteadyBlocksCase { "StereoHalfFileFadeNothingBetween", 2, 0.7317, 5000.0, PlaybackChange::nothing },
    SteadyBlocksCase { "StereoUnitSpeedHalfFileFadeNothingBetween", 2, 1.0, 5000.0, PlaybackChange::nothing },
    SteadyBlocksCase { "StereoUnitSpeedNoFadeRestarts", 2, 1.0, 0.0, PlaybackChange::restart },
    SteadyBlocksCase { "MonoFastNoFadeNothingBetween", 1, 2.5, 0.0, PlaybackChange::nothing },
    SteadyBlocksCase { "StereoPitchChanges", 2, 1.0, 5.0, PlaybackChange::pitch },
    SteadyBlocksCase { "MonoForcedPitch", 1, 1.0594630943592953, 3.0, PlaybackChange::forcedPitch },
    SteadyBlocksCase { "StereoCrossfadeChanges", 2, 0.7317, 5.0, PlaybackChange::crossfade },
    SteadyBlocksCase { "MonoCrossfadeChangesNoFadeBefore", 1, 1.37, 0.0, PlaybackChange::crossfade },
    SteadyBlocksCase { "StereoRestarts", 2, 1.37, 10.0, PlaybackChange::restart },
    SteadyBlocksCase { "MonoHostRateChanges", 1, 0.9, 5.0, PlaybackChange::prepare },
    SteadyBlocksCase { "StereoLoads", 2, 1.2, 4.0, PlaybackChange::load },
    SteadyBlocksCase { "MonoBypassAndBack", 1, 1.0, 5.0, PlaybackChange::gain },
    SteadyBlocksCase { "StereoGainSteps", 2, 0.7317, 5.0, PlaybackChange::level },
    SteadyBlocksCase { "StereoHeadsOutOfStep", 2, 0.7317, 5.0, PlaybackChange::oneChannel },
    SteadyBlocksCase { "StereoAdvancedBlocks", 2, 0.013, 10.0, PlaybackChange::advance },
    SteadyBlocksCase { "MonoSkippedBlocks", 1, 1.0594630943592953, 5.0, PlaybackChange::skip },
    SteadyBlocksCase { "StereoLongSilence", 2, 2.5, 3.0, PlaybackChange::longSilence }),
    [] (const ::testing::TestParamInfo<SteadyBlocksCase>& info) { return std::string (info.param.name); });
} // namespace
