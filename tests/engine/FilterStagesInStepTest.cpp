// The two filter stages share coefficients while "Trip" sweeps a 4-pole type. Whether they
// may share is remembered from block to block; that memory must never outlive a change that
// moves the stages apart. An engine made to forget it before every block (and so compare the
// stages afresh) must give the same samples, through every such change and block length.
#include <gtest/gtest.h>

#include "EnginePatches.h"
#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <functional>
#include <vector>

namespace
{
using murlo::test::EngineRig;
namespace P = murlo::param;

constexpr double rate = 48000.0;
constexpr int wholeBlock = 256;

struct Change
{
    const char* name;
    std::function<void (EngineRig&)> apply;
};

std::vector<float> renderWithChanges (int hostBlock, bool forgetEachBlock, const std::vector<Change>& changes)
{
    EngineRig rig (murlo::test::patches::eightTones, rate, wholeBlock);
    murlo::test::patches::full (rig);
    std::vector<float> out;

    auto renderStretch = [&]
    {
        for (int done = 0; done < 4 * wholeBlock; done += hostBlock)
        {
            if (forgetEachBlock)
                rig.processor->filterStagesInStep = false;

            auto& b = rig.process ({}, hostBlock);

            for (int i = 0; i < hostBlock; ++i)
            {
                out.push_back (b.getSample (0, i));
                out.push_back (b.getSample (1, i));
            }
        }
    };

    renderStretch();

    for (const auto& change : changes)
    {
        change.apply (rig);
        renderStretch();
    }

    return out;
}

void set (EngineRig& rig, int index, float value) { rig.set (index, value); }
} // namespace

TEST (FilterStagesInStep, RememberingSoundsLikeComparingEveryBlockThroughChangesThatMoveTheStagesApart)
{
    // Sharing starts once the stages have settled alike with the sweep off; each later
    // change either keeps them in step or moves them apart, and back.
    const std::vector<Change> changes {
        { "sweep off", [] (EngineRig& r) { set (r, P::tripCutoff, 0.5f); } },
        { "sweep on", [] (EngineRig& r) { set (r, P::tripCutoff, 0.8f); } },
        { "2-pole", [] (EngineRig& r) { set (r, P::filterType, 0.0f); } },
        { "4-pole again", [] (EngineRig& r) { set (r, P::filterType, 1.0f / 7.0f); } },
        { "cutoff", [] (EngineRig& r) { set (r, P::filterCutoff, 0.3f); } },
        { "resonance sweep", [] (EngineRig& r) { set (r, P::tripResonance, 0.9f); } },
        { "sweeps off", [] (EngineRig& r) { set (r, P::tripCutoff, 0.5f); set (r, P::tripResonance, 0.5f); } },
        { "sweep on, low", [] (EngineRig& r) { set (r, P::tripCutoff, 0.1f); } },
        { "filter off", [] (EngineRig& r) { set (r, P::filterEnable, 0.0f); } },
        { "filter on, band-pass 4-pole", [] (EngineRig& r) { set (r, P::filterEnable, 1.0f); set (r, P::filterType, 3.0f / 7.0f); } },
        { "band-pass 2-pole", [] (EngineRig& r) { set (r, P::filterType, 2.0f / 7.0f); } },
        { "band-pass 4-pole again", [] (EngineRig& r) { set (r, P::filterType, 3.0f / 7.0f); } },
    };

    for (const int hostBlock : { 1, 7, 32, 256 })
    {
        const auto comparing = renderWithChanges (hostBlock, true, changes);
        const auto remembering = renderWithChanges (hostBlock, false, changes);
        ASSERT_EQ (remembering.size(), comparing.size());

        for (size_t i = 0; i < comparing.size(); ++i)
        {
            const auto stretch = i / (2 * 4 * wholeBlock);
            ASSERT_EQ (remembering[i], comparing[i]) << "host block " << hostBlock << ", frame " << i / 2 << " after "
                                                     << (stretch == 0 ? "the start" : changes[stretch - 1].name);
        }
    }
}
