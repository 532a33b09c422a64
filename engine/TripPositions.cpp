#include "engine/TripPositions.h"

#include <algorithm>
#include <emmintrin.h>

namespace murlo
{
namespace
{
constexpr int chunk = 64;

// The positions of a steady run (neither the fuzz amount nor the "Trip" frequency and amount
// move) from the phases the "Trip" oscillator read and the fuzz smoother's levels: what the
// per-sample loop computed after its recurrences, four samples at a time and bit for bit.
// Left out of that loop, its recurrences have fewer instructions to wait behind.
void positionsOf (const orrin::Lfo::TriangleRun& tripRun, const double* phases, float fuzzAmount,
                  const double* levels, float* positions, int n) noexcept
{
    const auto tripAmount = tripRun.getSteadyAmount();
    const auto tripScale = _mm_set1_ps (tripAmount), fuzzScale = _mm_set1_ps (fuzzAmount);
    const auto half = _mm_set1_ps (0.5f);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto trip = _mm_mul_ps (tripScale, tripRun.valuesAt (_mm_loadu_pd (phases + i), _mm_loadu_pd (phases + i + 2)));
        const auto fuzz = _mm_mul_ps (_mm_movelh_ps (_mm_cvtpd_ps (_mm_loadu_pd (levels + i)),
                                                     _mm_cvtpd_ps (_mm_loadu_pd (levels + i + 2))), fuzzScale);
        _mm_storeu_ps (positions + i, _mm_add_ps (_mm_add_ps (_mm_mul_ps (half, trip), half), fuzz));
    }

    for (; i < n; ++i)
        positions[i] = 0.5f * (tripAmount * tripRun.valueAt (phases[i])) + 0.5f + (float) levels[i] * fuzzAmount;
}
} // namespace

void nextTripPositions (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                        float* positions, int n) noexcept
{
    if (trip.getWaveform() != orrin::Lfo::triangle)
    {
        // The sample-and-hold draws from its own generator: one oscillator after the other.
        float rates[chunk], fuzzValues[chunk];

        for (int start = 0; start < n; start += chunk)
        {
            const auto count = std::min (chunk, n - start);
            auto* p = positions + start;
            fuzzRate.nextBipolarRandomValues (rates, count);

            for (int i = 0; i < count; ++i)
                rates[i] = 2.0f * rates[i] + 3.0f;

            fuzz.nextBipolarSineValuesAtRates (rates, fuzzValues, count);
            trip.nextValues (p, count);

            for (int i = 0; i < count; ++i)
                p[i] = 0.5f * p[i] + 0.5f + fuzzValues[i];
        }

        return;
    }

    // The steady loops below keep a chunk's phases and levels on the stack.
    if (n > chunk)
    {
        for (int start = 0; start < n; start += chunk)
            nextTripPositions (trip, fuzz, fuzzRate, positions + start, std::min (chunk, n - start));

        return;
    }

    double phases[chunk], levels[chunk];
    orrin::WavetableLfo::BipolarRandomRun rateRun (fuzzRate);

    if (float heldRate, heldUntil; rateRun.holds (heldRate, heldUntil))
    {
        // Mostly the fuzz rate holds still: its oscillator only moves its position, and
        // the fuzz takes one rate. Whether the position stayed in its half is known at the
        // end (it only grows); if it left (once in a half cycle), the oscillators have not
        // been touched yet and the loop below takes the run again.
        orrin::WavetableLfo::BipolarSineRun fuzzRun (fuzz);
        orrin::Lfo::TriangleRun tripRun (trip);
        const float rate = 2.0f * heldRate + 3.0f;
        const float step = rateRun.getStep();
        float position = rateRun.getPosition(), last = position;
        const auto steady = fuzzRun.isSteady() && tripRun.isSteady();

        // Mostly the amounts and the "Trip" frequency stand still too: the loop then only
        // runs the recurrences and leaves the values to positionsOf().
        if (steady)
        {
            fuzzRun.setRate (rate);

            for (int i = 0; i < n; ++i)
            {
                last = position;
                position += step;
                levels[i] = fuzzRun.nextLevel();
                phases[i] = tripRun.nextPhase();
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                last = position;
                position += step;
                const float fuzzValue = fuzzRun.next (rate);
                positions[i] = 0.5f * tripRun.next() + 0.5f + fuzzValue;
            }
        }

        if (last < heldUntil)
        {
            if (steady)
                positionsOf (tripRun, phases, fuzzRun.getSteadyAmount(), levels, positions, n);

            rateRun.skipHeldTo (position);
            rateRun.finish();
            fuzzRun.finish();
            tripRun.finish();
            return;
        }
    }

    orrin::WavetableLfo::BipolarSineRun fuzzRun (fuzz);
    orrin::Lfo::TriangleRun tripRun (trip);

    if (fuzzRun.isSteady() && tripRun.isSteady())
    {
        for (int i = 0; i < n; ++i)
        {
            fuzzRun.setRate (2.0f * rateRun.next() + 3.0f);
            levels[i] = fuzzRun.nextLevel();
            phases[i] = tripRun.nextPhase();
        }

        positionsOf (tripRun, phases, fuzzRun.getSteadyAmount(), levels, positions, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const float fuzzValue = fuzzRun.next (2.0f * rateRun.next() + 3.0f);
            positions[i] = 0.5f * tripRun.next() + 0.5f + fuzzValue;
        }
    }

    rateRun.finish();
    fuzzRun.finish();
    tripRun.finish();
}

} // namespace murlo
