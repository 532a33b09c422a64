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

/** The first half of the law for n = enabledLayerCount of 2 or more: lists the switched-on
    layers in enabledLayers and returns how many of them the sweep uses (at most n). While
    "Trip" moves the selector every sample, the render lists once per block and then sweeps.
*/
int listEnabledLayers (int enabledLayerCount,
                       const std::array<bool, numLayers>& layerSwitchedOn,
                       std::array<int, numLayers>& enabledLayers) noexcept;

/** Where the sweep's segments meet for count enabled layers: at[k] = k x width with
    width = 1 / (count - 1), the very products the law compares the position with. While
    "Trip" moves the selector every sample they are worked out once per block. */
struct SweepEdges
{
    explicit SweepEdges (int count) noexcept
        : width (count > 1 ? 1.0 / (double) (count - 1) : 0.0)
    {
        for (int k = 0; k < count && k < numLayers; ++k)
            at[(size_t) k] = (double) k * width;
    }

    double width;
    std::array<double, numLayers> at {};
};

/** The second half of the law: sets the targets for a position x already limited to 0..1,
    over the first count entries of enabledLayers (count of 1 or more), with the edges
    built for that count. Works on the shared ramps or on plain copies of them. */
template <typename Ramp>
void sweepEnabledLayers (double x, int count,
                         const std::array<int, numLayers>& enabledLayers,
                         const SweepEdges& edges,
                         std::array<Ramp, numLayers>& layerGains) noexcept
{
    auto gainOf = [&] (int j) -> Ramp& { return layerGains[(size_t) enabledLayers[(size_t) j]]; };

    if (count == 1)
    {
        gainOf (0).setTarget (1.0f);
        return;
    }

    const auto width = edges.width;

    // The segment k (1..count-1) with at[k-1] <= x < at[k] crossfades layers k-1 and k.
    // The edges never decrease, so at most one segment holds x; 0 when none does.
    int segment = 0;

    for (int k = 1; k < count; ++k)
    {
        if (edges.at[(size_t) (k - 1)] <= x && x < edges.at[(size_t) k])
        {
            segment = k;
            break;
        }
    }

    // The targets go out in the law's fixed order: a layer set to 0 and then, as the
    // segment's lower layer, to its share restarts its ramp, as it always has.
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
        if (k == segment)
        {
            const auto f = (float) ((x - edges.at[(size_t) (k - 1)]) * (double) (count - 1));
            gainOf (k - 1).setTarget (1.0f - f);
            gainOf (k).setTarget (f);
        }
        else
        {
            gainOf (k).setTarget (0.0f);
        }
    }

    if (x >= edges.at[(size_t) (count - 1)])
    {
        gainOf (count - 1).setTarget (1.0f);
        for (int j = 0; j < count - 1; ++j)
            gainOf (j).setTarget (0.0f);
    }
}

} // namespace murlo
