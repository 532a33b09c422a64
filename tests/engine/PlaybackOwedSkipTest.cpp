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

struct OwedCase
{
    const char* name;
    int channels;
    double pitch;
    double crossfadeMs;
    PlaybackChange change;
};

std::ostream& operator<< (std::ostream& os, const OwedCase& c) { return os << c.name; }

class PlaybackOwedSkips : public PlaybackChangesFixture,
                          public ::testing::WithParamInterface<OwedCase>
{
protected:
    void SetUp() override
    {
        PlaybackChangesFixture::SetUp();
        const auto& c = GetParam();
        loadBoth (c.channels, c.pitch, c.crossfadeMs, texture);
    }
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
    OwedCase { "StereoNothingBetween", 2, 1.0594630943592953, 5.0, PlaybackChange::nothing },
    OwedCase { "MonoHalfFileFadeNothingBetween", 1, 0.7317, 5000.0, PlaybackChange::nothing },
    OwedCase { "StereoPitchChanges", 2, 1.0, 5.0, PlaybackChange::pitch },
    OwedCase { "MonoForcedPitch", 1, 2.5, 3.0, PlaybackChange::forcedPitch },
    OwedCase { "StereoCrossfadeChanges", 2, 0.7317, 5.0, PlaybackChange::crossfade },
    OwedCase { "MonoCrossfadeChangesNoFadeBefore", 1, 1.37, 0.0, PlaybackChange::crossfade },
    OwedCase { "StereoRestarts", 2, 1.37, 10.0, PlaybackChange::restart },
    OwedCase { "StereoHostRateChanges", 2, 0.9, 5.0, PlaybackChange::prepare },
    OwedCase { "StereoLoads", 2, 1.2, 4.0, PlaybackChange::load },
    OwedCase { "MonoBypassAndBack", 1, 1.0, 5.0, PlaybackChange::gain },
    OwedCase { "StereoHeadsOutOfStep", 2, 0.7317, 5.0, PlaybackChange::oneChannel },
    OwedCase { "MonoRenderedBlocks", 1, 2.5, 3.0, PlaybackChange::render },
    OwedCase { "StereoAdvancedBlocks", 2, 0.013, 10.0, PlaybackChange::advance },
    OwedCase { "StereoLongSilence", 2, 1.0594630943592953, 5.0, PlaybackChange::longSilence },
    OwedCase { "MonoLongSilenceSlow", 1, 0.013, 5000.0, PlaybackChange::longSilence }),
    [] (const ::testing::TestParamInfo<OwedCase>& info) { return std::string (info.param.name); });
} // namespace
