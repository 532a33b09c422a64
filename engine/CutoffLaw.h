#pragma once

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

// The filter cutoff for a normalised position (0..1 gives 20 Hz..20 kHz on a log scale),
// one value at a time and for a run of the "Trip" sweep's positions.
namespace murlo
{
// ln 20 Hz and ln (20000 / 20): the cutoff's log scale, shared with the parameter's law.
constexpr float logMinCutoff = 2.9957323f;
constexpr float logCutoffSpan = 6.9077549f;

inline float cutoffForPosition (float position) noexcept
{
    if (position < 0.0f) return 20.0f;
    if (position > 1.0f) return 20000.0f;
    return std::exp (logMinCutoff + logCutoffSpan * position);
}

/** e^y for four floats y of the cutoff's range (3..10; any |y| < 87), in single precision:
    within one float step of the correctly rounded value everywhere (on it for 97 % of the
    positions 0..1). y = k ln2 + r with |r| <= ln2 / 2, e^r from its Taylor series to r^7
    (truncation 5e-9, below half a step), 2^k put into the exponent field. */
inline __m128 cutoffExpFour (__m128 y) noexcept
{
    const auto k = [] (float v) { return _mm_set1_ps (v); };
    const auto magic = k (12582912.0f);   // 1.5 x 2^23: adding it rounds to a whole number
    const auto t = _mm_add_ps (_mm_mul_ps (y, k (1.44269504088896341f)), magic);
    const auto whole = _mm_sub_ps (t, magic);

    // ln2 in two parts, the first with few enough bits that whole x it is exact.
    auto r = _mm_sub_ps (y, _mm_mul_ps (whole, k (0.693145751953125f)));
    r = _mm_sub_ps (r, _mm_mul_ps (whole, k (1.428606765330187e-06f)));

    auto p = k (1.0f / 5040.0f);

    for (const float c : { 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f })
        p = _mm_add_ps (_mm_mul_ps (p, r), k (c));

    const auto exponent = _mm_sub_epi32 (_mm_castps_si128 (t), _mm_castps_si128 (magic));
    return _mm_mul_ps (p, _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (exponent, _mm_set1_epi32 (127)), 23)));
}

/** cutoffForPosition() for a run of positions, the exponential from
    cutoffExpFour(): within a float step of the single-value law's. The "Trip" sweep feeds
    these targets to the cutoff's glide, which moves 1 / 441 of the way to each, so a step's
    difference in a target moves the cutoff by far less than a step of its own. */
inline void cutoffsForPositions (const float* positions, float* hz, int n) noexcept
{
    // The limits as the single-value law has them, in the same pass: a deep sweep spends
    // much of its time beyond the limits. A NaN position is neither below nor above them
    // and its exponential is NaN, as the single-value law's is; no call to the library
    // anywhere in the pass, so a caller's loop around it keeps its values in registers.
    const auto logMin = _mm_set1_ps (logMinCutoff), span = _mm_set1_ps (logCutoffSpan);
    const auto lowest = _mm_set1_ps (cutoffForPosition (-1.0f)), highest = _mm_set1_ps (cutoffForPosition (2.0f));

    auto four = [&] (const float* p4, float* hz4)
    {
        const auto p = _mm_loadu_ps (p4);
        const auto below = _mm_cmplt_ps (p, _mm_setzero_ps());
        const auto above = _mm_cmpgt_ps (p, _mm_set1_ps (1.0f));
        const auto beyond = _mm_or_ps (below, above);
        const auto limited = _mm_or_ps (_mm_and_ps (below, lowest), _mm_and_ps (above, highest));

        // Four positions all beyond the limits (long stretches of a deep sweep) need no
        // exponentials.
        if (_mm_movemask_ps (beyond) == 15)
        {
            _mm_storeu_ps (hz4, limited);
            return;
        }

        const auto inside = cutoffExpFour (_mm_add_ps (logMin, _mm_mul_ps (span, p)));
        _mm_storeu_ps (hz4, _mm_or_ps (_mm_andnot_ps (beyond, inside), limited));
    };

    int i = 0;

    for (; i + 4 <= n; i += 4)
        four (positions + i, hz + i);

    if (i < n)
    {
        float last[4] = { 0.5f, 0.5f, 0.5f, 0.5f }, lastHz[4];
        std::copy (positions + i, positions + n, last);
        four (last, lastHz);
        std::copy (lastHz, lastHz + (n - i), hz + i);
    }
}

} // namespace murlo
