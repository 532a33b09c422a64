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

    /** Whether the plug-in has painted anything at the landmark: the host's window is black
        until it does (the editor's own window has no background of its own). */
    static bool isPainted (uint32_t rgb) { return (rgb & 0xffffffu) != 0; }

    /** Whether the loading veil lies over the panel, judged from a short stretch of its dashed
        border near the landmark, which crosses the panel's bare left edge: dark dashes there
        are the veil's. Takes any pixel reader `pixelAt (x, y) -> 0xRRGGBB`. */
    template <typename PixelReader>
    static bool showsLoadingVeil (PixelReader&& pixelAt, int width, int height)
    {
        const auto y0 = landmark (width, height).second;
        const auto x = width * 5 / 1030, reach = std::max (1, height * 24 / 600);

        for (int y = std::max (0, y0 - reach); y < std::min (height, y0 + reach); ++y)
        {
            const auto rgb = (uint32_t) pixelAt (x, y);
            if (std::max ({ (rgb >> 16) & 0xffu, (rgb >> 8) & 0xffu, rgb & 0xffu }) < 0x60u)
                return true;
        }

        return false;
    }

    /** The panel with its pictures and without the veil: what the editor shows once the
        image store has decoded them. */
    template <typename PixelReader>
    static bool showsCompletePanel (PixelReader&& pixelAt, int width, int height)
    {
        const auto [x, y] = landmark (width, height);
        return isMetal (pixelAt (x, y)) && ! showsLoadingVeil (pixelAt, width, height);
    }

    /** The share of the panel that shows metal is about two thirds (the rest is controls,
        captions and the bank's picture); a half leaves room for any bank picture. */
    static constexpr double minimumMetalShare = 0.5;
};

} // namespace murlo::testhost
