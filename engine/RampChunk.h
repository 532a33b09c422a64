#pragma once

#include <algorithm>

namespace murlo
{

/** Chunks of the render small enough for their scratch to live on the stack and in the
    first-level cache. */
constexpr int renderChunkSize = 64;

/** Fills values with the next n values of a ramp. A ramp idle at the start of the chunk
    gives its target throughout without being advanced, which is what advancing it gives.
    For a parameter's ramp, a target that another thread sets meanwhile then starts its ramp
    with the next chunk: the same as if it had arrived a few samples later, which it may. */
template <typename Ramp>
void readRamp (Ramp& ramp, float* values, int n) noexcept
{
    if (! ramp.isRamping())
    {
        std::fill (values, values + n, ramp.getTarget());
        return;
    }

    for (int i = 0; i < n; ++i)
        values[i] = ramp.next();
}

} // namespace murlo
