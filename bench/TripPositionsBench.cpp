// The "Trip" sweep's positions as the layer sum takes them: 64 samples a call at 48 kHz,
// the oscillators set up as the full patch runs them. Read frame_ns: the cost of one sample.

#include "engine/TripPositions.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct TripOscillators
{
    TripOscillators()
    {
        for (auto* lfo : { &fuzzRate, &fuzz })
            lfo->prepare (48000.0);

        trip.prepare (48000.0);
        trip.setWaveform (orrin::Lfo::triangle);
        trip.setFrequency (1.0);
        fuzzRate.setRate (2.2f);
        fuzz.setRate (5.0f);
        fuzz.setAmount (0.25f / 7.0f);
    }

    orrin::WavetableLfo fuzzRate, fuzz;
    orrin::Lfo trip;
};

void TripPositionsChunk (benchmark::State& state)
{
    constexpr int chunk = 64;
    auto oscillators = std::make_unique<TripOscillators>();   // heap: several tables each
    float positions[chunk];

    for (auto _ : state)
    {
        murlo::nextTripPositions (oscillators->trip, oscillators->fuzz, oscillators->fuzzRate, positions, chunk);
        benchmark::DoNotOptimize (positions);
        benchmark::ClobberMemory();
    }

    state.counters["frame_ns"] = benchmark::Counter ((double) state.iterations() * chunk * 1.0e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (TripPositionsChunk)->Unit (benchmark::kNanosecond);
