#include "engine/WavetableLfo.h"
#include "engine/FloatSteps.h"

#include <algorithm>
#include <cmath>

namespace orrin
{

WavetableLfo::WavetableLfo()
    : generator (juce::Time::currentTimeMillis())
{
    const float twoPi = 2.0f * 3.14159265358979323846f;

    sineTable[0] = 0.0f;

    for (int k = 1; k <= tableSize; ++k)
        sineTable[k] = std::sin ((float) k / (float) tableSize * twoPi);

    // The shapes run over one cycle, k / 1024 of the way through at entry k; the guard entry
    // 1024 is where the cycle ends, so the last step interpolates towards it.
    for (int k = 0; k <= tableSize; ++k)
    {
        const float t = (float) k / (float) tableSize;
        triangleTable[k] = t < 0.25f ? 4.0f * t : t < 0.75f ? 2.0f - 4.0f * t : 4.0f * t - 4.0f;
        sawTable[k] = 2.0f * t - 1.0f;
        squareTable[k] = k < tableSize / 2 ? 1.0f : -1.0f;
        constantTable[k] = 1.0f;
    }

    fillRandomTable();
}

void WavetableLfo::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    increment = tableLength * rateHz / (float) sampleRate;
    amount.reset (sampleRate, 0.01);
    smootherPole = std::exp (-2.0 * 3.14159265358979323846 * 100.0 / sampleRate);
    smootherInput = 1.0 - smootherPole;
}

void WavetableLfo::setSeed (juce::int64 seed) noexcept
{
    generator.setSeed (seed);
    fillRandomTable();
}

void WavetableLfo::nextUnipolarRandomValues (float* out, int n) noexcept
{
    // In blocks of at most maxBlock, the oscillator's state in locals: stores to out could
    // alias its fields and would force them back to memory every sample.
    for (int start = 0; start < n; start += maxBlock)
    {
        const auto count = std::min (maxBlock, n - start);
        double levels[maxBlock];
        RandomRun run (*this);
        int i = 0;

        // Held at its fixed point (nearly always: a level lasts half a cycle of a slow rate),
        // only the position moves, with the same additions as next() makes.
        if (const auto end = run.heldUntil(); end > 0.0f)
        {
            i = FloatSteps::advanceWhileBelow (run.position, run.step, end, count);
            std::fill (levels, levels + i, run.level);
        }

        for (; i < count; ++i)
            levels[i] = run.next();

        run.finish (levels, out + start, count);
    }
}

bool WavetableLfo::nextSteadyUnipolarRandomValue (float& value, int n) noexcept
{
    if (amount.isRamping() || n <= 0)
        return false;

    RandomRun run (*this);
    const auto end = run.heldUntil();

    if (! (end > 0.0f))
        return false;

    auto position = run.position;

    if (FloatSteps::advanceWhileBelow (position, run.step, end, n) != n)
        return false;

    phase = position;
    value = ((float) run.level + 1.0f) * 0.5f * amount.getTarget();
    return true;
}

void WavetableLfo::nextUnipolarRandomValues (WavetableLfo& a, WavetableLfo& b, float* outA, float* outB, int n) noexcept
{
    for (int start = 0; start < n; start += maxBlock)
    {
        const auto count = std::min (maxBlock, n - start);
        double levelsA[maxBlock], levelsB[maxBlock];
        RandomRun runA (a), runB (b);
        int i = 0;

        // Both held at their fixed points: only the positions move, side by side, until
        // either leaves its half.
        const auto endA = runA.heldUntil(), endB = runB.heldUntil();

        if (endA > 0.0f && endB > 0.0f)
        {
            // As far as the first to leave its half goes; the other steps as far.
            auto positionA = runA.position;
            const auto heldA = FloatSteps::advanceWhileBelow (positionA, runA.step, endA, count);
            i = FloatSteps::advanceWhileBelow (runB.position, runB.step, endB, heldA);

            if (i == heldA)
                runA.position = positionA;
            else
                FloatSteps::advanceWhileBelow (runA.position, runA.step, endA, i);
            std::fill (levelsA, levelsA + i, runA.level);
            std::fill (levelsB, levelsB + i, runB.level);
        }

        for (; i < count; ++i)
        {
            levelsA[i] = runA.next();
            levelsB[i] = runB.next();
        }

        runA.finish (levelsA, outA + start, count);
        runB.finish (levelsB, outB + start, count);
    }
}

WavetableLfo::UnipolarRandomPair::Wrapped WavetableLfo::UnipolarRandomPair::wrap (WavetableLfo& a, WavetableLfo& b, __m128 position) noexcept
{
    alignas (16) float positions[4];
    _mm_store_ps (positions, position);

    RandomRun runA (a), runB (b);
    runA.position = positions[0];
    runB.position = positions[1];
    runA.wrap();
    runB.wrap();

    return { _mm_setr_ps (runA.position, runB.position, 0.0f, 0.0f),
             { _mm_setr_pd (runA.firstHalf, runB.firstHalf), _mm_setr_pd (runA.secondHalf, runB.secondHalf) } };
}

void WavetableLfo::fillRandomTable() noexcept
{
    const float first = 2.0f * generator.nextFloat() - 1.0f;
    const float second = 2.0f * generator.nextFloat() - 1.0f;

    for (int k = 0; k < tableSize / 2; ++k)
        randomTable[k] = first;

    for (int k = tableSize / 2; k <= tableSize; ++k)
        randomTable[k] = second;
}

void WavetableLfo::nextBipolarRandomValues (float* out, int n) noexcept
{
    // The state in locals: stores to out could alias its fields and would force them back
    // to memory every sample.
    BipolarRandomRun run (*this);

    for (int i = 0; i < n; ++i)
        out[i] = run.next();

    run.finish();
}

void WavetableLfo::nextBipolarSineValuesAtRates (const float* rates, float* out, int n) noexcept
{
    BipolarSineRun run (*this);

    for (int i = 0; i < n; ++i)
        out[i] = run.next (rates[i]);

    run.finish();
}

} // namespace orrin
