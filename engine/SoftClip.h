#pragma once

#include <cmath>

namespace murlo
{

/** A rational tanh-like saturator: within about 0.001 of tanh up to |y| = 4, bounded near
    +/- 1.008 for any input, and cheap enough to run on every output sample.
*/
inline float softClip (float input) noexcept
{
    constexpr double a = 0.821226666969744, b = 0.893229853513558, c = 2.45550750702956,
                     d = 0.814642734961073, e = 2.44506634652299;

    const double y = input;
    const double m = std::abs (y);
    const double y2 = y * y;
    return (float) (y * (a * m * y2 + b * y2 + c * m + c) / (m * (1.0 + d * m) * (y2 + e) + e));
}

} // namespace murlo
