#pragma once

#include "engine/Lfo.h"
#include "engine/WavetableLfo.h"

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

} // namespace murlo
