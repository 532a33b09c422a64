#include "engine/TripPositions.h"

#include <algorithm>
#include <emmintrin.h>

namespace murlo
{
namespace detail
{
// What the per-sample loop computed after its recurrences, four samples at a time and bit
// for bit. Left out of that loop, its recurrences have fewer instructions to wait behind.
void tripPositionsOf (const orrin::Lfo::TriangleRun& tripRun, const double* phases, float fuzzAmount,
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

void rampingTripPositions (orrin::Lfo::TriangleRun& tripRun, orrin::WavetableLfo::BipolarSineRun& fuzzRun,
                           orrin::WavetableLfo::BipolarRandomRun& rateRun, float* positions, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float fuzzValue = fuzzRun.next (2.0f * rateRun.next() + 3.0f);
        positions[i] = 0.5f * tripRun.next() + 0.5f + fuzzValue;
    }
}
} // namespace detail

void nextTripPositions (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                        float* positions, int n) noexcept
{
    constexpr int chunk = 64;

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

    // The steady loops keep a chunk's phases and levels on the stack.
    for (int start = 0; start < n; start += chunk)
        nextTripPositionsBeside (trip, fuzz, fuzzRate, positions + start, std::min (chunk, n - start), [] (int) {});
}

} // namespace murlo
