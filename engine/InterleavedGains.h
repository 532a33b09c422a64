#pragma once

#include <emmintrin.h>

namespace murlo
{

/** l[i] *= gains[2i], r[i] *= gains[2i + 1] for i in 0..n-1: a gain pair per stereo frame,
    left and right interleaved, four frames at a time (the same products as one at a time). */
inline void applyInterleavedGains (const float* gains, float* l, float* r, int n) noexcept
{
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto first = _mm_loadu_ps (gains + 2 * i), second = _mm_loadu_ps (gains + 2 * i + 4);
        _mm_storeu_ps (l + i, _mm_mul_ps (_mm_loadu_ps (l + i), _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0))));
        _mm_storeu_ps (r + i, _mm_mul_ps (_mm_loadu_ps (r + i), _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1))));
    }

    for (; i < n; ++i)
    {
        l[i] *= gains[2 * i];
        r[i] *= gains[2 * i + 1];
    }
}

} // namespace murlo
