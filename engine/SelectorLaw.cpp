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

    // The count comes from the last engine update while the switches are read now; a switch
    // flipped in between must not make us index past the list we actually built.
    int found = 0;
    for (int k = 0; k < numLayers; ++k)
        if (layerSwitchedOn[(size_t) k])
            enabledLayers[(size_t) found++] = k;

    const auto count = std::min (n, found);

    if (count <= 0)
        return x;

    auto gainOf = [&] (int j) -> orrin::LinearRamp& { return layerGains[(size_t) enabledLayers[(size_t) j]]; };

    if (count == 1)
    {
        gainOf (0).setTarget (1.0f);
        return x;
    }

    const auto width = 1.0 / (double) (count - 1);

    if (x == 0.0)
    {
        gainOf (0).setTarget (1.0f);
        for (int j = 1; j < count; ++j)
            gainOf (j).setTarget (0.0f);
    }
    else if (x >= width)
    {
        gainOf (0).setTarget (0.0f);
    }

    for (int k = 1; k < count; ++k)
    {
        const auto lo = (double) (k - 1) * width;
        const auto hi = (double) k * width;

        if (lo <= x && x < hi)
        {
            const auto f = (float) ((x - lo) * (double) (count - 1));
            gainOf (k - 1).setTarget (1.0f - f);
            gainOf (k).setTarget (f);
        }
        else
        {
            gainOf (k).setTarget (0.0f);
        }
    }

    if (x >= (double) (count - 1) * width)
    {
        gainOf (count - 1).setTarget (1.0f);
        for (int j = 0; j < count - 1; ++j)
            gainOf (j).setTarget (0.0f);
    }

    return x;
}

} // namespace murlo
