// The layer sum keeps what it worked out (settled weights, quiet layers, the sweep's list)
// from call to call. Whatever changes between calls, a processor that works everything out
// anew every call must give the very same samples and leave its layers in the same place.
// And whichever way it goes, a layer fading in or out never adds more than its share.
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
using murlo::test::EngineRig;
namespace P = murlo::param;

/** What happens between calls: event e (0..3) lands before the first block at or past
    its time. */
struct PlanCase
{
    const char* name;
    int totalSamples;
    std::function<void (EngineRig&)> setUp;
    std::function<void (EngineRig&, int)> event;
};

const int eventTimes[] = { 500, 1500, 3000, 4500 };

void setLayers (EngineRig& rig, std::initializer_list<int> on)
{
    for (int k = 0; k < murlo::numLayers; ++k)
        rig.set (P::layerEnableOf (k), 0.0f);

    for (auto k : on)
        rig.set (P::layerEnableOf (k), 1.0f);
}

std::vector<PlanCase> planCases()
{
    return {
        { "Settled", 6000, [] (EngineRig&) {}, [] (EngineRig&, int) {} },
        // More frames than a quiet layer may leave owed at once.
        { "LongSettled", 70000, [] (EngineRig&) {}, [] (EngineRig&, int) {} },
        { "SelectorMoves", 6000, [] (EngineRig&) {},
          [] (EngineRig& rig, int e) { rig.set (P::selector, 0.1f + 0.27f * (float) e); } },
        { "LayersSwitch", 6000, [] (EngineRig&) {},
          [] (EngineRig& rig, int e)
          {
              if (e == 0) setLayers (rig, { 0, 2, 5 });
              if (e == 1) setLayers (rig, { 5 });
              if (e == 2) setLayers (rig, {});
              if (e == 3) setLayers (rig, { 1, 2, 3, 4, 6, 7 });
          } },
        { "LevelsChange", 6000, [] (EngineRig&) {},
          [] (EngineRig& rig, int e)
          {
              rig.set (P::layerLevelOf (e), 0.0f);
              rig.set (P::layerLevelOf (7 - e), 0.3f);
              rig.set (P::selector, 0.2f * (float) e);
          } },
        { "AllOffThenOn", 8000, [] (EngineRig& rig) { setLayers (rig, {}); },
          [] (EngineRig& rig, int e)
          {
              if (e == 1) setLayers (rig, { 3 });
              if (e == 2) setLayers (rig, {});
          } },
        { "TripOnAndOff", 6000, [] (EngineRig& rig) { rig.set (P::tripFuzzy, 1.0f); rig.set (P::tripSpeed, 0.9f); },
          [] (EngineRig& rig, int e)
          {
              if (e == 0 || e == 2) rig.set (P::tripEnable, 1.0f);
              if (e == 1 || e == 3) rig.set (P::tripEnable, 0.0f);
              if (e == 2) setLayers (rig, { 1, 4, 6 });
          } },
        { "TripSwitchesLayers", 6000,
          [] (EngineRig& rig) { rig.set (P::tripEnable, 1.0f); rig.set (P::tripFuzzy, 0.6f); rig.set (P::tripSpeed, 0.95f); },
          [] (EngineRig& rig, int e)
          {
              if (e == 0) setLayers (rig, { 0, 3, 4, 7 });
              if (e == 1) setLayers (rig, { 2 });   // one layer: the general law every sample
              if (e == 2) setLayers (rig, { 1, 2, 5 });
              if (e == 3) rig.set (P::layerLevelOf (2), 0.2f);
          } },
        // Every layer on under "Trip" (the sweep mostly inside one segment) while levels and
        // switches ramp, a layer's level reaches 0, and the crossfade time changes.
        { "TripLevelsAndSwitchesRamp", 6000,
          [] (EngineRig& rig) { rig.set (P::tripEnable, 1.0f); rig.set (P::tripFuzzy, 1.0f); rig.set (P::tripSpeed, 0.75f); },
          [] (EngineRig& rig, int e)
          {
              rig.set (P::layerLevelOf (e), e % 2 == 0 ? 0.0f : 0.4f);
              rig.set (P::layerLevelOf (7 - e), 0.9f);
              if (e == 1) rig.set (P::layerEnableOf (3), 0.0f);
              if (e == 2) rig.set (P::layerEnableOf (3), 1.0f);
              if (e == 3)
              {
                  rig.processor->crossFadeMs = 3000;
                  rig.processor->applyCrossFadeTimeToLayers();
              }
          } },
        { "CrossfadeChanges", 6000, [] (EngineRig&) {},
          [] (EngineRig& rig, int e)
          {
              rig.processor->crossFadeMs = e % 2 == 0 ? 20 : 3000;
              rig.processor->applyCrossFadeTimeToLayers();
          } },
        { "TriggerRestarts", 6000, [] (EngineRig& rig) { rig.processor->restartSampleOnTrigger = true; },
          [] (EngineRig& rig, int e) { rig.set (P::trigger, e % 2 == 0 ? 0.0f : 1.0f); } },
    };
}

struct PlanParam
{
    PlanCase planCase;
    int block;
};

void PrintTo (const PlanParam& p, std::ostream* os) { *os << p.planCase.name << " in blocks of " << p.block; }

class LayerSumPlan : public ::testing::TestWithParam<PlanParam> {};

TEST_P (LayerSumPlan, SoundsAndMovesLikeWorkingEverythingOutEveryCall)
{
    const auto& c = GetParam().planCase;
    const auto block = GetParam().block;

    EngineRig planned ({ 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 }, 48000.0, block);
    EngineRig anew ({ 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 }, 48000.0, block);
    anew.processor->layerSumPlan.enabled = false;

    for (auto* rig : { &planned, &anew })
        c.setUp (*rig);

    int nextEvent = 0;

    for (int done = 0; done < c.totalSamples; done += block)
    {
        while (nextEvent < 4 && done >= eventTimes[nextEvent])
        {
            for (auto* rig : { &planned, &anew })
                c.event (*rig, nextEvent);

            ++nextEvent;
        }

        const auto& a = planned.process();
        const auto& b = anew.process();

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) block), 0)
                << "channel " << ch << ", block at " << done;
    }

    // The frames a quiet layer only noted are carried out before anyone reads its heads.
    for (int k = 0; k < murlo::numLayers; ++k)
    {
        auto& p = planned.processor->layers[(size_t) k];
        auto& q = anew.processor->layers[(size_t) k];

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (p.getPosition (ch), q.getPosition (ch)) << "layer " << k;
            EXPECT_EQ (p.getTailPosition (ch), q.getTailPosition (ch)) << "layer " << k;
        }
    }
}

// Layers whose switch or level ramps while their crossfade gain stands still, with and
// without "Trip": the output never holds more than the eight layers' peaks (0.5 each) could
// add (nothing here boosts them), as it would not if a weight were read from stale values.
TEST_P (LayerSumPlan, RampingSwitchesAndLevelsStayWithinTheLayers)
{
    const auto& c = GetParam().planCase;
    const auto block = GetParam().block;
    EngineRig rig ({ 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 }, 48000.0, block);
    c.setUp (rig);
    int nextEvent = 0;

    for (int done = 0; done < std::min (c.totalSamples, 6000); done += block)
    {
        while (nextEvent < 4 && done >= eventTimes[nextEvent])
            c.event (rig, nextEvent++);

        const auto& out = rig.process();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                ASSERT_LE (std::abs (out.getSample (ch, i)), 4.0f)
                    << "channel " << ch << ", sample " << done + i;
    }
}

std::vector<PlanParam> planParams()
{
    std::vector<PlanParam> params;

    for (const auto& c : planCases())
        for (const auto block : { 1, 7, 32, 33, 64, 256 })
            if (c.totalSamples / block <= 20000)
                params.push_back ({ c, block });

    return params;
}

INSTANTIATE_TEST_SUITE_P (Cases, LayerSumPlan, ::testing::ValuesIn (planParams()),
                          [] (const auto& info)
                          {
                              return std::string (info.param.planCase.name) + "Block" + std::to_string (info.param.block);
                          });
} // namespace
