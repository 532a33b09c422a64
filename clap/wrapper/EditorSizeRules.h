#pragma once

#include <cstdint>

namespace murlo::clap
{

/** What an editor's constrainer allows, in the host's pixels. */
struct EditorSizeLimits
{
    double minimumWidth = 1, minimumHeight = 1;
    double maximumWidth = 1, maximumHeight = 1;
    double aspectRatio = 0;   // width / height, 0 when free
};

/** The nearest size the limits allow to one a host asks for: each side limited, then the side
    that breaks the aspect ratio follows the other (and both are limited again when that pushes
    one out of range). Any request, 0 or 4294967295 included, gives a size inside the limits. */
void constrainEditorSize (const EditorSizeLimits& limits, uint32_t& width, uint32_t& height);

} // namespace murlo::clap
