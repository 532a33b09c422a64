#pragma once

#include <cmath>

#include <emmintrin.h>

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

/** softClip() of two values (lanes 0 and 1) at once, operation for operation. */
inline __m128d softClipPair (__m128d y) noexcept
{
    const auto k = [] (double v) { return _mm_set1_pd (v); };
    const auto m = _mm_and_pd (y, _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL)));
    const auto y2 = _mm_mul_pd (y, y);
    const auto c = k (2.45550750702956), e = k (2.44506634652299);

    auto numerator = _mm_mul_pd (_mm_mul_pd (k (0.821226666969744), m), y2);
    numerator = _mm_add_pd (numerator, _mm_mul_pd (k (0.893229853513558), y2));
    numerator = _mm_add_pd (_mm_add_pd (numerator, _mm_mul_pd (c, m)), c);

    const auto near = _mm_mul_pd (m, _mm_add_pd (k (1.0), _mm_mul_pd (k (0.814642734961073), m)));
    const auto denominator = _mm_add_pd (_mm_mul_pd (near, _mm_add_pd (y2, e)), e);

    return _mm_div_pd (_mm_mul_pd (y, numerator), denominator);
}

/** softClip() of four floats. */
inline __m128 softClipFour (__m128 x) noexcept
{
    const auto low = _mm_cvtpd_ps (softClipPair (_mm_cvtps_pd (x)));
    const auto high = _mm_cvtpd_ps (softClipPair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
    return _mm_movelh_ps (low, high);
}

} // namespace murlo
