#pragma once

#include "processor/LinearRamp.h"

#include <array>

namespace murlo
{

constexpr int numLayers = 8;

/** The selector law: a position 0..1 sweeps the enabled layers in layer order, crossfading
    linearly between neighbours, so that at x = j / (n - 1) enabled layer j plays alone.

    Sets the gain ramps' targets in a fixed order (a target set twice in one call restarts
    its ramp from where it stands, as it always has) and returns the position limited to 0..1.
    Layers that are switched off keep their targets: their switch ramps silence them.
*/
double applySelectorLaw (double position,
                         int enabledLayerCount,
                         const std::array<bool, numLayers>& layerSwitchedOn,
                         std::array<int, numLayers>& enabledLayers,
                         std::array<orrin::LinearRamp, numLayers>& layerGains) noexcept;

} // namespace murlo
