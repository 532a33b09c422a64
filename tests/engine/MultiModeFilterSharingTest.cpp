// A second stage that borrows the first stage's coefficients gives exactly the samples it
// would give computing its own, when both get the same targets.
#include "engine/MultiModeFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using orrin::MultiModeFilter;

constexpr double rate = 48000.0;

struct StagePair
{
    StagePair()
    {
        for (auto* stage : { &first, &second })
        {
            stage->prepare (rate);
            stage->setType (MultiModeFilter::lowPass);
            stage->setCutoff (900.0f);
            stage->setResonance (0.3f);
        }
    }

    // Moves both stages' targets every frame, the way "Trip" does.
    void setTargets (int frame, bool bothStages)
    {
        const auto hz = 300.0f + 2000.0f * (float) (0.5 + 0.5 * std::sin (0.01 * frame));
        const auto resonance = 0.2f + 0.7f * (float) (frame % 50) / 50.0f;
        first.setCutoff (hz);
        first.setResonance (resonance);

        if (bothStages)
        {
            second.setCutoff (hz);
            second.setResonance (resonance);
        }
    }

    MultiModeFilter first, second;
};

float input (int frame, int channel)
{
    return (float) std::sin (0.07 * frame + channel) * 0.8f;
}
} // namespace

TEST (MultiModeFilterSharing, BorrowedCoefficientsGiveTheSameSamplesAndEndInTheSameState)
{
    StagePair own, borrowed;
    ASSERT_TRUE (borrowed.second.controlsMatch (borrowed.first));

    for (int frame = 0; frame < 2000; ++frame)
    {
        own.setTargets (frame, true);
        borrowed.setTargets (frame, false);

        auto l = own.first.processSample (input (frame, 0), 0);
        auto r = own.first.processSample (input (frame, 1), 1);
        l = own.second.processSample (l, 0);
        r = own.second.processSample (r, 1);

        auto bl = borrowed.first.processSample (input (frame, 0), 0);
        auto br = borrowed.first.processSample (input (frame, 1), 1);
        bl = borrowed.second.filterSample (bl, 0, borrowed.first.getG(), borrowed.first.getR());
        br = borrowed.second.filterSample (br, 1, borrowed.first.getG(), borrowed.first.getR());

        ASSERT_EQ (bl, l) << frame;
        ASSERT_EQ (br, r) << frame;
    }

    borrowed.second.copyControlsFrom (borrowed.first);
    EXPECT_TRUE (borrowed.second.controlsMatch (own.second));
    EXPECT_EQ (borrowed.second.getG(), own.second.getG());
    EXPECT_EQ (borrowed.second.getCutoffTarget(), own.second.getCutoffTarget());
    EXPECT_EQ (borrowed.second.getResonanceTarget(), own.second.getResonanceTarget());

    // Carrying on with their own coefficients, both second stages stay the same.
    for (int frame = 0; frame < 100; ++frame)
    {
        own.setTargets (frame, true);
        borrowed.setTargets (frame, true);
        ASSERT_EQ (borrowed.second.processSample (input (frame, 0), 0), own.second.processSample (input (frame, 0), 0));
    }
}

TEST (MultiModeFilterSharing, StagesThatMovedApartDoNotMatch)
{
    StagePair pair;

    // Only the first stage advances its ramps, as while the 2-pole types run.
    for (int frame = 0; frame < 10; ++frame)
        pair.first.processSample (0.1f, 0);

    EXPECT_FALSE (pair.second.controlsMatch (pair.first));

    pair.second.setCutoff (1200.0f);
    EXPECT_FALSE (pair.second.controlsMatch (pair.first));
}

TEST (MultiModeFilterSharing, SettledStagesWithTheSameTargetsMatch)
{
    StagePair pair;

    // The second stage takes a detour the first never saw; once both have settled on the
    // same targets they compute the same coefficients again, whatever steps got them there.
    for (int frame = 0; frame < 1000; ++frame)
        pair.first.processSample (0.1f, 0);

    pair.second.setCutoff (5000.0f);
    for (int frame = 0; frame < 100; ++frame)
        pair.second.processSample (0.1f, 0);

    pair.second.setCutoff (900.0f);
    for (int frame = 0; frame < 1000; ++frame)
        pair.second.processSample (0.1f, 0);

    EXPECT_TRUE (pair.second.controlsMatch (pair.first));
}
