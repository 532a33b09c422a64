#include <benchmark/benchmark.h>

#include "tests/engine/EnginePatches.h"

// The engine's cost per block, one patch per benchmark. Run pinned to one core with
// repetitions, for instance:
//   taskset -c 3 build/bench/murlo_bench --benchmark_filter=processBlock --benchmark_repetitions=5
// and read the medians. realtime_x is how many times faster than real time one instance
// renders; frame_ns what one stereo frame costs, so block sizes compare directly.
namespace
{
constexpr double rate = 48000.0;

using Patch = void (*) (murlo::test::EngineRig&);

void timePatch (benchmark::State& state, Patch patch, int block, double settleSeconds = 0.5)
{
    murlo::test::EngineRig rig (murlo::test::patches::eightTones, rate, block);
    patch (rig);
    rig.render (settleSeconds);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        rig.processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto frames = (double) state.iterations() * block;
    state.counters["frame_ns"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}

void processBlockFullPatch (benchmark::State& state)     { timePatch (state, murlo::test::patches::full, 256); }
void processBlockDefaultPatch (benchmark::State& state)  { timePatch (state, murlo::test::patches::byDefault, 256); }

/** Small host blocks: the per-call cost shows here (compare frame_ns with block 256). */
void processBlockDefaultPatch32 (benchmark::State& state) { timePatch (state, murlo::test::patches::byDefault, 32); }
void processBlockFullPatch32 (benchmark::State& state)    { timePatch (state, murlo::test::patches::full, 32); }

/** Every layer off and every tail (delay, filter, release) run out. */
void processBlockSilence (benchmark::State& state)       { timePatch (state, murlo::test::patches::silent, 256, 3.0); }
} // namespace

BENCHMARK (processBlockFullPatch)->Unit (benchmark::kNanosecond);
BENCHMARK (processBlockDefaultPatch)->Unit (benchmark::kNanosecond);
BENCHMARK (processBlockFullPatch32)->Unit (benchmark::kNanosecond);
BENCHMARK (processBlockDefaultPatch32)->Unit (benchmark::kNanosecond);
BENCHMARK (processBlockSilence)->Unit (benchmark::kNanosecond);
