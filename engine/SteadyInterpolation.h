#pragma once

namespace orrin
{

/** Linear interpolation of one source channel at n evenly spaced read positions
    p0 + k x dp (k = 0..n-1), two positions at a time.

    out[k] = (float) (d[i] x (1 - f) + d[i + 1] x f) in double, with i = (int) p and
    f = (double) (float) (p - i): bit for bit what a play head's single read gives. The
    caller vouches that every p0 + k x dp is exact (the values a head stepping by dp takes)
    and that every i + 1 lies inside the data.
*/
void interpolateSteadily (const float* d, double p0, double dp, float* out, int n) noexcept;

} // namespace orrin
