#pragma once

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <vector>

/** The patches the speed benchmarks time and the reference renders hold the sound of. */
namespace murlo::test::patches
{
inline const std::vector<double> eightTones { 110.0, 220.0, 330.0, 440.0, 550.0, 660.0, 770.0, 880.0 };

/** The heaviest ordinary patch: eight layers playing, "Trip" with fuzz sweeping the
    selector and a 4-pole filter's cutoff, the crusher at 8 bits and 4x, soft clip on. */
inline void full (EngineRig& rig)
{
    namespace P = murlo::param;

    for (int k = 0; k < murlo::numLayers; ++k)
        rig.set (P::layerEnableOf (k), 1.0f);

    rig.set (P::tripEnable, 1.0f);
    rig.set (P::tripSync, 0.0f);
    rig.set (P::tripSpeed, 0.75f);
    rig.set (P::tripFuzzy, 1.0f);
    rig.set (P::tripCutoff, 0.8f);
    rig.set (P::filterType, 1.0f / 7.0f);           // low-pass 4-pole
    rig.set (P::filterCutoff, 0.6f);
    rig.set (P::filterResonance, 0.4f);
    rig.set (P::crusherEnable, 1.0f);
    rig.set (P::crusherBits, 16.0f / 22.0f);        // 8 bits
    rig.set (P::crusherDownsample, 3.0f / 49.0f);   // hold of 4
    rig.set (P::softClip, 1.0f);
}

/** The full patch with the crusher at 24 bits (still holding 4): the same chain and cost,
    but no coarse rounding step that a last-bit difference upstream could tip over. */
inline void fullFineCrusher (EngineRig& rig)
{
    full (rig);
    rig.set (murlo::param::crusherBits, 0.0f);
}

/** The default patch: every parameter at its default. */
inline void byDefault (EngineRig&) {}

/** Silence: every layer switched off. */
inline void silent (EngineRig& rig)
{
    for (int k = 0; k < murlo::numLayers; ++k)
        rig.set (murlo::param::layerEnableOf (k), 0.0f);
}
} // namespace murlo::test::patches
