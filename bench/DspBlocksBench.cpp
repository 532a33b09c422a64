// Cost per sample of each DSP block at 48 kHz, as the render chain drives them.
// Read the "per_sample" column: seconds per (stereo) sample frame.

#include "engine/Biquad.h"
#include "engine/Lfo.h"
#include "engine/ModulatedDelay.h"
#include "engine/MultiModeFilter.h"
#include "engine/SimpleCrusher.h"
#include "engine/SineLfo.h"
#include "engine/WavetableLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Every prepare and rate call below uses this rate, so the per-sample figures hold for 48 kHz
// only.
constexpr double sampleRate = 48000.0;
// 480 frames at 48 kHz is 10 ms; perSample divides by this count, so changing it keeps the column
// per frame.
constexpr int blockSize = 480;   // 10 ms

// The counter is blockSize times the iteration count divided by elapsed time (frames per second),
// then inverted to seconds per frame; for example, 48 µs per 480-frame block reports 0.1 µs.
void perSample (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter ((double) blockSize,
                                                       benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// Seed 1 gives every benchmark and every run the same block, so the results stay comparable.
struct StereoNoise
{
    StereoNoise() : left ((size_t) blockSize), right ((size_t) blockSize)
    {
        juce::Random random (1);
        for (int i = 0; i < blockSize; ++i)
        {
            // nextFloat lies in [0, 1), so each sample lands in [-1, 1).
            left[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            right[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        }
    }

    std::vector<float> left, right;
};

void FilterBlockSteady (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    orrin::MultiModeFilter filter;
    filter.prepare (sampleRate);
    filter.setCutoff (1200.0f);
    filter.setResonance (0.5f);
    StereoNoise noise;
    // processStereo writes in place, so each iteration copies the noise back first; without this,
    // every block would filter the previous output instead of the same input. The copy falls
    // inside the timed loop.
    auto left = noise.left, right = noise.right;

    for (auto _ : state)
    {
        left = noise.left;
        right = noise.right;
        filter.processStereo (left.data(), right.data(), blockSize);
        // Together these keep the compiler from discarding the processed samples as unused.
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (FilterBlockSteady);

void FilterBlockGliding (benchmark::State& state)
{
    // A new cutoff every block keeps the ramps running: one tangent per frame.
    juce::ScopedNoDenormals noDenormals;
    orrin::MultiModeFilter filter;
    filter.prepare (sampleRate);
    StereoNoise noise;
    auto left = noise.left, right = noise.right;
    bool high = false;

    for (auto _ : state)
    {
        // Toggling each block alternates the cutoff between 400 and 5000 Hz, so every block starts
        // with a new target.
        high = ! high;
        filter.setCutoff (high ? 5000.0f : 400.0f);
        left = noise.left;
        right = noise.right;
        filter.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (FilterBlockGliding);

void FilterSampleModulated (benchmark::State& state)
{
    // The "Trip" path: a new cutoff target and a frame through processSample every sample.
    juce::ScopedNoDenormals noDenormals;
    orrin::MultiModeFilter filter;
    filter.prepare (sampleRate);
    filter.setResonance (0.6f);
    StereoNoise noise;
    auto left = noise.left, right = noise.right;
    int t = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // t & 1023 runs 0 to 1023, so the cutoff saws from 800 Hz up to 800 + 4092 = 4892 Hz,
            // repeating every 1024 samples (about 2.1 blocks).
            filter.setCutoff (800.0f + (float) ((t++ & 1023) * 4));
            // The second argument picks the channel's state, 0 for left and 1 for right, as
            // processStereo would.
            left[(size_t) i] = filter.processSample (noise.left[(size_t) i], 0);
            right[(size_t) i] = filter.processSample (noise.right[(size_t) i], 1);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (FilterSampleModulated);

void BiquadCoefficients (benchmark::State& state)
{
    // Not per sample: the display recomputes once per change; reported per evaluation.
    orrin::Biquad biquad;
    // The cutoff rises 1% per iteration from 100 Hz and wraps past 15 kHz, so a sweep takes about
    // 504 steps (ln 150 / ln 1.01).
    double hz = 100.0;

    for (auto _ : state)
    {
        hz = hz > 15000.0 ? 100.0 : hz * 1.01;
        biquad.setCutoffHz (hz);
        biquad.applyTargets();
        // No perSample call here, so the reported time is per coefficient evaluation.
        benchmark::DoNotOptimize (biquad.getA0());
    }
}
BENCHMARK (BiquadCoefficients);

// The waveform is a template argument, so each registration below is a separate benchmark with its
// own name.
template <int waveform>
void TripLfo (benchmark::State& state)
{
    orrin::Lfo lfo;
    lfo.setWaveform (waveform);
    lfo.setFrequency (8.0);
    lfo.prepare (sampleRate);
    std::vector<float> out ((size_t) blockSize);

    for (auto _ : state)
    {
        // Each value is drawn one at a time into a block, so the time covers 480 calls of
        // nextValue.
        for (auto& v : out)
            v = lfo.nextValue();

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK_TEMPLATE (TripLfo, orrin::Lfo::triangle);
BENCHMARK_TEMPLATE (TripLfo, orrin::Lfo::sampleAndHold);

void WavetableSine (benchmark::State& state)
{
    orrin::WavetableLfo lfo;
    lfo.prepare (sampleRate);
    lfo.setRate (5.0f);
    std::vector<float> out ((size_t) blockSize);

    for (auto _ : state)
    {
        // Bipolar sine values, as WavetableRandom below measures the unipolar random shape.
        for (auto& v : out)
            v = lfo.nextBipolarValue (orrin::WavetableLfo::sine);

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (WavetableSine);

void WavetableRandom (benchmark::State& state)
{
    orrin::WavetableLfo lfo;
    lfo.prepare (sampleRate);
    lfo.setRate (3.0f);
    std::vector<float> out ((size_t) blockSize);

    for (auto _ : state)
    {
        for (auto& v : out)
            v = lfo.nextUnipolarValue (orrin::WavetableLfo::random);

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (WavetableRandom);

void DelaySine (benchmark::State& state)
{
    orrin::SineLfo sine;
    // SineLfo takes a float rate, unlike the double the other blocks take.
    sine.setSampleRate ((float) sampleRate);
    sine.setFrequency (0.7f);
    std::vector<float> out ((size_t) blockSize);

    for (auto _ : state)
    {
        for (auto& v : out)
            v = sine.nextValue();

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (DelaySine);

void ModulatedDelayStereo (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    orrin::ModulatedDelay delay;
    delay.setDepth (0.05f);
    delay.setRate (1.0f);
    delay.setMix (1.0f);
    // The wander and the mix ramp get their own prepare and reset calls here, besides
    // delay.prepare.
    delay.prepare (sampleRate);
    delay.getWander().prepare (sampleRate);
    delay.getMixRamp().reset (sampleRate, 0.01);
    StereoNoise noise;
    auto left = noise.left, right = noise.right;

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = noise.left[(size_t) i];
            right[(size_t) i] = noise.right[(size_t) i];
            // The frame is copied from the noise and then processed in place, one sample pair at a
            // time.
            delay.processSample (left[(size_t) i], right[(size_t) i]);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (ModulatedDelayStereo);

void CrusherStereo (benchmark::State& state)
{
    // The bits glide back and forth so the ramps and the level recount run too.
    orrin::SimpleCrusher crusher;
    // Only the bits target changes during the run; the downsample target stays at 0.1 throughout.
    crusher.setDownsampleTarget (0.1f);
    crusher.prepare (sampleRate);
    StereoNoise noise;
    auto left = noise.left, right = noise.right;
    bool deep = false;

    for (auto _ : state)
    {
        deep = ! deep;
        // Alternating 0.8 and 0.2 every block keeps the bits moving, so each block runs the glide.
        crusher.setBitsTarget (deep ? 0.8f : 0.2f);

        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = noise.left[(size_t) i];
            right[(size_t) i] = noise.right[(size_t) i];
            crusher.process (left[(size_t) i], right[(size_t) i]);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    perSample (state);
}
BENCHMARK (CrusherStereo);

} // namespace
