/*
 * Fits a size the host asks for into the editor's limits. Each side is clamped, then an aspect
 * ratio, when set, shortens whichever side is too long for it, and the result is rounded.
 */
#include "clap/wrapper/EditorSizeRules.h"

#include <algorithm>
#include <cmath>

namespace murlo::clap
{

void constrainEditorSize (const EditorSizeLimits& limits, uint32_t& width, uint32_t& height)
{
    auto w = std::clamp ((double) width, limits.minimumWidth, limits.maximumWidth);
    auto h = std::clamp ((double) height, limits.minimumHeight, limits.maximumHeight);

    if (const auto aspect = limits.aspectRatio; aspect > 0)
    {
        // With limits 100..1000 and aspect 2, a request of 900x300 becomes 600x300, and 150x900
        // gives h 75, which is re-clamped to 100 so that w becomes 200.
        if (w / h > aspect)
        {
            w = h * aspect;
            if (w < limits.minimumWidth || w > limits.maximumWidth)
            {
                w = std::clamp (w, limits.minimumWidth, limits.maximumWidth);
                h = w / aspect;
            }
        }
        else
        {
            h = w / aspect;
            if (h < limits.minimumHeight || h > limits.maximumHeight)
            {
                h = std::clamp (h, limits.minimumHeight, limits.maximumHeight);
                w = h * aspect;
            }
        }
    }

    // Rounding may not give less than 1 pixel on either side.
    width = (uint32_t) std::max (1.0, std::round (w));
    height = (uint32_t) std::max (1.0, std::round (h));
}

} // namespace murlo::clap
