// Small host blocks work the drift gains out inside the selector sweep's loop, ahead of the
// drift itself, and the delay applies them as it writes its ring. That must sound exactly
// like working them out in the drift and applying them in a pass of their own: at every
// small block length, for the full patch (whose sweep works them out) and the default one
// (whose drift does), and across silence (which leaves the drift where it is, so a block
// that may go silent must not have moved it ahead).
#include <gtest/gtest.h>

#include "EnginePatches.h"
#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using murlo::test::EngineRig;
namespace P = murlo::param;

constexpr double rate = 48000.0;

struct DriftCase
{
    const char* name;
    int hostBlock;
    bool throughSilence;
    void (*patch) (EngineRig&) = murlo::test::patches::full;
};

std::ostream& operator<< (std::ostream& os, const DriftCase& c)
{
    return os << c.name;
}

std::vector<float> render (const DriftCase& c, bool besideSweep, bool intoDelay)
{
    EngineRig rig (murlo::test::patches::eightTones, rate, 64);
    c.patch (rig);
    rig.processor->driftBesideSweep = besideSweep;
    rig.processor->driftGainsIntoDelay = intoDelay;
    std::vector<float> out;

    auto renderFor = [&] (double seconds)
    {
        for (int done = 0; done < (int) (seconds * rate); done += c.hostBlock)
        {
            auto& b = rig.process ({}, c.hostBlock);

            for (int i = 0; i < c.hostBlock; ++i)
            {
                out.push_back (b.getSample (0, i));
                out.push_back (b.getSample (1, i));
            }
        }
    };

    renderFor (0.25);

    if (c.throughSilence)
    {
        // Every layer at level 0: the sweep goes on, the sum falls silent, the tails run out
        // and the engine rests; then the layers come back.
        for (int k = 0; k < murlo::numLayers; ++k)
            rig.set (P::layerLevelOf (k), 0.0f);

        renderFor (6.0);

        for (int k = 0; k < murlo::numLayers; ++k)
            rig.set (P::layerLevelOf (k), 1.0f);
    }

    renderFor (0.25);
    return out;
}

class DriftBesideSweep : public ::testing::TestWithParam<DriftCase> {};
} // namespace

TEST_P (DriftBesideSweep, SoundsLikeTheDriftOnItsOwn)
{
    const auto alone = render (GetParam(), false, false);

    struct Mode { const char* name; bool besideSweep, intoDelay; };

    for (const auto mode : { Mode { "ahead, into the delay", true, true }, Mode { "ahead, in a pass", true, false },
                             Mode { "in the drift, into the delay", false, true } })
    {
        const auto ahead = render (GetParam(), mode.besideSweep, mode.intoDelay);

        ASSERT_EQ (ahead.size(), alone.size());
        size_t firstDifference = ahead.size();

        for (size_t i = 0; i < ahead.size() && firstDifference == ahead.size(); ++i)
            if (std::memcmp (&ahead[i], &alone[i], sizeof (float)) != 0)
                firstDifference = i;

        EXPECT_EQ (firstDifference, ahead.size()) << mode.name << ": first differing sample (interleaved) " << firstDifference;

        // The comparison means something only if the drift was heard at all.
        float loudest = 0.0f;
        for (auto x : ahead)
            loudest = std::max (loudest, std::abs (x));
        EXPECT_GT (loudest, 0.01f) << mode.name;
    }
}

INSTANTIATE_TEST_SUITE_P (HostBlocks, DriftBesideSweep,
                          ::testing::Values (DriftCase { "Block32", 32, false },
                                             DriftCase { "Block1", 1, false },
                                             DriftCase { "Block7", 7, false },
                                             DriftCase { "Block64", 64, false },
                                             DriftCase { "Block32ThroughSilence", 32, true },
                                             DriftCase { "Block48ThroughSilence", 48, true },
                                             DriftCase { "DefaultPatchBlock32", 32, false, murlo::test::patches::byDefault },
                                             DriftCase { "DefaultPatchBlock33", 33, false, murlo::test::patches::byDefault },
                                             DriftCase { "DefaultPatchBlock256", 256, false, murlo::test::patches::byDefault },
                                             DriftCase { "DefaultPatchBlock7ThroughSilence", 7, true, murlo::test::patches::byDefault }),
                          [] (const auto& info) { return std::string (info.param.name); });
