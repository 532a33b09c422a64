#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

namespace murlo::testhost
{

/** How a host (or a test playing one) sees that Murlo's panel is on screen: the panel's
    background is brushed grey metal, which the host's own black window never is. */
struct PanelPixels
{
    /** A grey of the panel's metal: mid-bright, with the three channels close together. */
    static bool isMetal (uint32_t rgb)
    {
        const int r = (int) (rgb >> 16) & 0xff, g = (int) (rgb >> 8) & 0xff, b = (int) rgb & 0xff;
        const auto low = std::min ({ r, g, b }), high = std::max ({ r, g, b });
        return low >= 0x60 && high <= 0xe0 && high - low <= 0x20;
    }

    /** A point of bare metal at the panel's left edge, for a window of any size. */
    static std::pair<int, int> landmark (int width, int height)
    {
        return { width * 3 / 1030, height * 340 / 600 };
    }

    /** The share of the panel that shows metal is about two thirds (the rest is controls,
        captions and the bank's picture); a half leaves room for any bank picture. */
    static constexpr double minimumMetalShare = 0.5;
};

} // namespace murlo::testhost
