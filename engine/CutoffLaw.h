#pragma once

#include "engine/FilterMath.h"
#include "engine/RampChunk.h"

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

/** cutoffForPosition() for a run of up to renderChunkSize positions, the exponential from
    the filter's own approximation (the correctly rounded float nearly always). */
inline void cutoffsForPositions (const float* positions, float* hz, int n) noexcept
{
    alignas (16) double exponents[renderChunkSize];

    for (int i = 0; i < n; ++i)
        exponents[i] = (double) (logMinCutoff + logCutoffSpan * positions[i]);

    for (int i = 0; i + 1 < n; i += 2)
        _mm_storel_pi (reinterpret_cast<__m64*> (hz + i), _mm_cvtpd_ps (orrin::filtermath::expLanes (_mm_load_pd (exponents + i))));

    if ((n & 1) != 0)
        hz[n - 1] = (float) orrin::filtermath::exp (exponents[n - 1]);

    // The limits, and NaN, as the single-value law has them: four positions at a time,
    // since a deep sweep spends much of its time beyond the limits. NaN (rare) takes the
    // single-value law.
    auto limit = [&] (int i)
    {
        if (! (positions[i] >= 0.0f && positions[i] <= 1.0f))
            hz[i] = cutoffForPosition (positions[i]);
    };

    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto p = _mm_loadu_ps (positions + i);
        const auto below = _mm_cmplt_ps (p, _mm_setzero_ps());
        const auto above = _mm_cmpgt_ps (p, _mm_set1_ps (1.0f));
        const auto limited = _mm_or_ps (_mm_and_ps (below, _mm_set1_ps (cutoffForPosition (-1.0f))),
                                        _mm_and_ps (above, _mm_set1_ps (cutoffForPosition (2.0f))));
        const auto h = _mm_loadu_ps (hz + i);
        _mm_storeu_ps (hz + i, _mm_or_ps (_mm_andnot_ps (_mm_or_ps (below, above), h), limited));

        if (_mm_movemask_ps (_mm_cmpunord_ps (p, p)) != 0)
            for (int j = i; j < i + 4; ++j)
                limit (j);
    }

    for (; i < n; ++i)
        limit (i);
}

} // namespace murlo
