#include <benchmark/benchmark.h>

#include "engine/EngineParameters.h"
#include "tests/engine/EngineTestRig.h"

namespace
{
namespace P = murlo::param;

/** The heaviest ordinary patch: eight layers playing, "Trip" with fuzz sweeping the
    selector and a 4-pole filter's cutoff, the crusher at 8 bits and 4x, soft clip on.
*/
constexpr double rate = 48000.0;
constexpr int block = 256;

void timeBlocks (benchmark::State& state, murlo::test::EngineRig& rig)
{
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        rig.processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto secondsPerBlock = block / rate;
    state.counters["block_ns"] = benchmark::Counter ((double) state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * secondsPerBlock,
                                                       benchmark::Counter::kIsRate);
}

const std::vector<double> eightTones { 110.0, 220.0, 330.0, 440.0, 550.0, 660.0, 770.0, 880.0 };

void processBlockFullPatch (benchmark::State& state)
{
    murlo::test::EngineRig rig (eightTones, rate, block);
    for (int k = 0; k < murlo::numLayers; ++k)
        rig.set (P::layerEnableOf (k), 1.0f);

    rig.set (P::tripEnable, 1.0f);
    rig.set (P::tripSync, 0.0f);
    rig.set (P::tripSpeed, 0.75f);
    rig.set (P::tripFuzzy, 1.0f);
    rig.set (P::tripCutoff, 0.8f);
    rig.set (P::filterType, 1.0f / 7.0f);      // low-pass 4-pole
    rig.set (P::filterCutoff, 0.6f);
    rig.set (P::filterResonance, 0.4f);
    rig.set (P::crusherEnable, 1.0f);
    rig.set (P::crusherBits, 16.0f / 22.0f);   // 8 bits
    rig.set (P::crusherDownsample, 3.0f / 49.0f);   // hold of 4
    rig.set (P::softClip, 1.0f);
    rig.render (0.5);
    timeBlocks (state, rig);
}

/** The default patch: all layers playing, no "Trip", 2-pole low-pass open, crusher at 24 bits. */
void processBlockDefaultPatch (benchmark::State& state)
{
    murlo::test::EngineRig rig (eightTones, rate, block);
    rig.render (0.5);
    timeBlocks (state, rig);
}
} // namespace

BENCHMARK (processBlockFullPatch)->Unit (benchmark::kNanosecond);
BENCHMARK (processBlockDefaultPatch)->Unit (benchmark::kNanosecond);
