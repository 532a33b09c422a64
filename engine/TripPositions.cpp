#include "engine/TripPositions.h"

#include <algorithm>
#include <type_traits>

namespace murlo
{

void nextTripPositions (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                        float* positions, int n) noexcept
{
    if (trip.getWaveform() != orrin::Lfo::triangle)
    {
        // The sample-and-hold draws from its own generator: one oscillator after the other.
        constexpr int chunk = 64;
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

        // Mostly the amounts and the "Trip" frequency stand still too: a loop that takes them so.
        auto take = [&] (auto steadyType)
        {
            constexpr bool steady = decltype (steadyType)::value;

            for (int i = 0; i < n; ++i)
            {
                last = position;
                position += step;
                const float fuzzValue = fuzzRun.next<steady> (rate);
                positions[i] = 0.5f * tripRun.next<steady>() + 0.5f + fuzzValue;
            }
        };

        if (fuzzRun.isSteady() && tripRun.isSteady())
            take (std::true_type());
        else
            take (std::false_type());

        if (last < heldUntil)
        {
            rateRun.skipHeldTo (position);
            rateRun.finish();
            fuzzRun.finish();
            tripRun.finish();
            return;
        }
    }

    orrin::WavetableLfo::BipolarSineRun fuzzRun (fuzz);
    orrin::Lfo::TriangleRun tripRun (trip);

    for (int i = 0; i < n; ++i)
    {
        const float fuzzValue = fuzzRun.next (2.0f * rateRun.next() + 3.0f);
        positions[i] = 0.5f * tripRun.next() + 0.5f + fuzzValue;
    }

    rateRun.finish();
    fuzzRun.finish();
    tripRun.finish();
}

} // namespace murlo
