#pragma once

#include "engine/Lfo.h"
#include "engine/WavetableLfo.h"

#include <type_traits>

namespace murlo
{

/** The "Trip" sweep's positions for n samples: for each, the fuzz rate from its random
    oscillator (2 x value + 3 Hz), the fuzz at that rate from the sine oscillator, and
    0.5 x trip + 0.5 + fuzz, where trip is the "Trip" oscillator's value.

    The three oscillators' recurrences are independent of each other, so with the triangle
    (the engine's usual waveform) they run in one loop, side by side: the same arithmetic in
    the same order for each, with the values and states of three separate runs.
*/
void nextTripPositions (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                        float* positions, int n) noexcept;

/** nextTripPositions for at most 64 samples, with other work in the same loop: other (i) is
    called once for each i of 0..n-1, in order, beside sample i's recurrences (mostly in
    the one loop, where the chains of both overlap; otherwise in a loop of its own first).
    other must not touch the three oscillators. */
template <typename Other>
void nextTripPositionsBeside (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                              float* positions, int n, Other&& other) noexcept;

namespace detail
{
/** The positions of a steady chunk from the phases the "Trip" oscillator read and the fuzz
    smoother's levels, four at a time. */
void tripPositionsOf (const orrin::Lfo::TriangleRun& tripRun, const double* phases, float fuzzAmount,
                      const double* levels, float* positions, int n) noexcept;

/** The triangle's chunk when the amounts or the "Trip" frequency move: per sample. */
void rampingTripPositions (orrin::Lfo::TriangleRun& tripRun, orrin::WavetableLfo::BipolarSineRun& fuzzRun,
                           orrin::WavetableLfo::BipolarRandomRun& rateRun, float* positions, int n) noexcept;
} // namespace detail

template <typename Other>
void nextTripPositionsBeside (orrin::Lfo& trip, orrin::WavetableLfo& fuzz, orrin::WavetableLfo& fuzzRate,
                              float* positions, int n, Other&& other) noexcept
{
    constexpr int chunk = 64;

    auto alone = [&]
    {
        for (int i = 0; i < n; ++i)
            other (i);
    };

    if (trip.getWaveform() != orrin::Lfo::triangle || n > chunk)
    {
        alone();
        nextTripPositions (trip, fuzz, fuzzRate, positions, n);
        return;
    }

    double phases[chunk], levels[chunk];
    orrin::WavetableLfo::BipolarRandomRun rateRun (fuzzRate);
    bool otherDone = false;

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
        // runs the recurrences and leaves the values to tripPositionsOf().
        if (steady)
        {
            fuzzRun.setRate (rate);

            // Mostly no oscillator wraps within the chunk: a loop without the checks.
            auto run = [&] (auto inRangeType)
            {
                constexpr bool inRange = decltype (inRangeType)::value;

                for (int i = 0; i < n; ++i)
                {
                    last = position;
                    position += step;
                    levels[i] = fuzzRun.template nextLevel<inRange>();
                    phases[i] = tripRun.template nextPhase<inRange>();
                    other (i);
                }
            };

            if (fuzzRun.staysInTable (n) && tripRun.staysInCycle (n))
                run (std::true_type());
            else
                run (std::false_type());
        }
        else
        {
            alone();

            for (int i = 0; i < n; ++i)
            {
                last = position;
                position += step;
                const float fuzzValue = fuzzRun.next (rate);
                positions[i] = 0.5f * tripRun.next() + 0.5f + fuzzValue;
            }
        }

        otherDone = true;

        if (last < heldUntil)
        {
            if (steady)
                detail::tripPositionsOf (tripRun, phases, fuzzRun.getSteadyAmount(), levels, positions, n);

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
        // The fuzz rate moves, so only the "Trip" phase's wrap is known ahead.
        const auto inCycle = tripRun.staysInCycle (n);

        auto run = [&] (auto withOther)
        {
            for (int i = 0; i < n; ++i)
            {
                fuzzRun.setRate (2.0f * rateRun.next() + 3.0f);
                levels[i] = fuzzRun.nextLevel();
                phases[i] = inCycle ? tripRun.template nextPhase<true>() : tripRun.nextPhase();

                if constexpr (decltype (withOther)::value)
                    other (i);
            }
        };

        if (otherDone)
            run (std::false_type());
        else
            run (std::true_type());

        detail::tripPositionsOf (tripRun, phases, fuzzRun.getSteadyAmount(), levels, positions, n);
    }
    else
    {
        if (! otherDone)
            alone();

        detail::rampingTripPositions (tripRun, fuzzRun, rateRun, positions, n);
    }

    rateRun.finish();
    fuzzRun.finish();
    tripRun.finish();
}

} // namespace murlo
