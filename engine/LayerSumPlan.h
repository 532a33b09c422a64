#pragma once

#include "engine/SelectorLaw.h"
#include "processor/LinearRamp.h"

#include <array>
#include <cstdint>

namespace murlo
{

/** What the layer sum keeps from one process call to the next, so that a call does not
    work out again what only a parameter change, the selector law or a prepare can change.
    Whatever changes one of those forgets the plan (forget()); the sum then builds it anew.

    - Settled: without "Trip", while no layer's crossfade gain, level or switch ramps, every
      layer has one weight for the whole call. The layers weighted by zero that can skip
      silently (see Playback::canSkipSilently) are quiet: they only move on, call by call,
      and nothing but a request, a gain target or a prepare (all in the engine update) can
      change that. The others are audible, each with its weight.
    - Sweep: with "Trip", the layer switches, the list of enabled layers the sweep runs over
      and the sweep's edges, all from values that change only with a parameter change.
*/
struct LayerSumPlan
{
    void forget() noexcept
    {
        settled = false;
        sweep = false;
    }

    /** Off: every call works everything out anew, the way the plan stands in for (the
        tests hold the two against each other). */
    bool enabled = true;

    bool settled = false;
    int numQuiet = 0;
    std::array<int, numLayers> quiet {};
    int numAudible = 0;
    std::array<int, numLayers> audible {};
    std::array<float, numLayers> weights {};

    bool sweep = false;
    std::array<bool, numLayers> switches {};
    int listed = -1;   // entries of the enabled list the sweep uses; -1: the general law
    SweepEdges edges { 0 };

    /** What the sweep reads of its ramps, as bits kept from chunk to chunk: the layers whose
        ramp still moves (bit k for layer k) and the list entries whose target is not 0 (bit
        j for entry j). A chunk changes only the ramps it moves (the swept entries and the
        ramping layers), so only those bits are brought up to date after it. layersBelow[j]:
        the layers of entries 0..j-1; entryOf[k]: layer k's entry, or -1. */
    std::uint32_t rampingLayers = 0;
    std::uint32_t heldEntries = 0;
    std::array<std::uint32_t, numLayers + 1> layersBelow {};
    std::array<int, numLayers> entryOf {};

    /** Layers found able to skip silently since the plan was built: they stay so (see
        Playback::canSkipSilently); the others are asked again every call. */
    std::array<bool, numLayers> mayGather {};
    std::uint32_t mayGatherBits = 0;   // the same, bit k for layer k
    int numMayGather = 0;

    /** Room for the block's plain copies of the crossfade ramps (every field is copied in
        before use), kept here so a call need not build them. */
    std::array<orrin::PlainLinearRamp, numLayers> sweptGains;
};

} // namespace murlo
