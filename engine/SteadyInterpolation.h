#pragma once

#include <emmintrin.h>

namespace orrin
{

/** Whether reads from p0 on, dp apart, all fall on whole samples: a head on a whole sample
    stepping by exactly one (a file at the host's rate, unpitched), each step exact. */
inline bool readsWholeSamples (double p0, double dp) noexcept
{
    return dp == 1.0 && p0 == (double) (int) p0;
}

/** The read at a whole sample (fraction 0), as the interpolation gives it: d[i] x 1 +
    d[i + 1] x 0, which float arithmetic gives alike (the same NaN for an infinite or NaN
    neighbour, the same sign of a zero sum). from points at d[i]. */
inline float wholeSampleRead (const float* from) noexcept
{
    return from[0] + from[1] * 0.0f;
}

/** wholeSampleRead for four neighbouring samples from `from` on. */
inline __m128 wholeSampleReads (const float* from) noexcept
{
    return _mm_add_ps (_mm_loadu_ps (from), _mm_mul_ps (_mm_loadu_ps (from + 1), _mm_setzero_ps()));
}

/** Linear interpolation of one source channel at n evenly spaced read positions
    p0 + k x dp (k = 0..n-1), two positions at a time.

    out[k] = (float) (d[i] x (1 - f) + d[i + 1] x f) in double, with i = (int) p and
    f = (double) (float) (p - i): bit for bit what a play head's single read gives. The
    caller vouches that every p0 + k x dp is exact (the values a head stepping by dp takes)
    and that every i + 1 lies inside the data.

    Inline: a layer calls it for every block it renders, and the call's set-up would
    otherwise cost about as much as a few of the reads.
*/
inline void interpolateSteadily (const float* d, double p0, double dp, float* out, int n) noexcept
{
    // Whole samples read with fraction 0 throughout, four neighbouring samples at a time.
    if (readsWholeSamples (p0, dp))
    {
        const auto* from = d + (int) p0;
        int k = 0;

        for (; k + 4 <= n; k += 4)
            _mm_storeu_ps (out + k, wholeSampleReads (from + k));

        for (; k < n; ++k)
            out[k] = wholeSampleRead (from + k);

        return;
    }

    // The reads themselves stay scalar (SSE2 has no gather); the position, fraction and
    // weighting arithmetic runs on pairs, with the same roundings as the scalar read.
    const auto one = _mm_set1_pd (1.0);
    const auto two = _mm_set1_pd (2.0);
    const auto start = _mm_set1_pd (p0);
    const auto step = _mm_set1_pd (dp);
    auto k = _mm_set_pd (1.0, 0.0);
    int done = 0;

    for (; done + 2 <= n; done += 2)
    {
        const auto p = _mm_add_pd (start, _mm_mul_pd (k, step));
        k = _mm_add_pd (k, two);

        const auto index = _mm_cvttpd_epi32 (p);
        const auto f = _mm_cvtps_pd (_mm_cvtpd_ps (_mm_sub_pd (p, _mm_cvtepi32_pd (index))));
        const auto i0 = _mm_cvtsi128_si32 (index);
        const auto i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1));

        const auto a = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (d + i0), _mm_load_ss (d + i1)));
        const auto b = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (d + i0 + 1), _mm_load_ss (d + i1 + 1)));
        const auto r = _mm_add_pd (_mm_mul_pd (a, _mm_sub_pd (one, f)), _mm_mul_pd (b, f));
        _mm_storel_pi (reinterpret_cast<__m64*> (out + done), _mm_cvtpd_ps (r));
    }

    if (done < n)
    {
        const auto p = p0 + (double) done * dp;
        const auto i = (int) p;
        const auto f = (double) (float) (p - i);
        out[done] = (float) ((double) d[i] * (1.0 - f) + (double) d[i + 1] * f);
    }
}

} // namespace orrin
