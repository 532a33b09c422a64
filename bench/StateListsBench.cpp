// Splitting the longest list a saved state may hold ("ParameterLock" or "Snapshot" entries of a
// state at the size limit): it must take one pass, since a host loads states on its main thread.

#include "processor/BoundedXml.h"
#include "processor/StateLists.h"

#include <benchmark/benchmark.h>

namespace
{
void stateListSplitFullSize (benchmark::State& state)
{
    const auto text = juce::String::repeatedString ("ab|", (orrin::BoundedXml::maxTextBytes - 200) / 3);

    for (auto _ : state)
        benchmark::DoNotOptimize (orrin::StateLists::split (text));

    state.counters["entries"] = (double) orrin::StateLists::split (text).size();
}
} // namespace

BENCHMARK (stateListSplitFullSize)->Unit (benchmark::kMillisecond);
