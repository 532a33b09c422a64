#include "engine/SelectorLaw.h"

#include <algorithm>

namespace murlo
{

double applySelectorLaw (double position,
                         int enabledLayerCount,
                         const std::array<bool, numLayers>& layerSwitchedOn,
                         std::array<int, numLayers>& enabledLayers,
                         std::array<orrin::LinearRamp, numLayers>& layerGains) noexcept
{
    const auto x = std::clamp (position, 0.0, 1.0);
    const auto n = enabledLayerCount;

    if (n <= 0)
        return x;

    if (n == 1)
    {
        for (int k = 0; k < numLayers; ++k)
            layerGains[(size_t) k].setTarget (layerSwitchedOn[(size_t) k] ? 1.0f : 0.0f);

        return x;
    }

    const auto count = listEnabledLayers (n, layerSwitchedOn, enabledLayers);

    if (count > 0)
        sweepEnabledLayers (x, count, enabledLayers, SweepEdges (count), layerGains);

    return x;
}

int listEnabledLayers (int enabledLayerCount,
                       const std::array<bool, numLayers>& layerSwitchedOn,
                       std::array<int, numLayers>& enabledLayers) noexcept
{
    // The count comes from the last engine update while the switches are read now; a switch
    // flipped in between must not make us index past the list we actually built.
    int found = 0;
    for (int k = 0; k < numLayers; ++k)
        if (layerSwitchedOn[(size_t) k])
            enabledLayers[(size_t) found++] = k;

    return std::min (enabledLayerCount, found);
}

} // namespace murlo
