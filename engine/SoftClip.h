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

/** softClip() of four floats, evaluated in single precision: within 1.2e-7 (one float step
    near full scale, -138 dB) of softClip() for every float input, at half the work of the
    double-precision form. Odd like softClip() (the sign comes from the input, -0 included)
    and NaN stays NaN; inputs beyond 1e9 in size (infinities too) give the limit, +/- a / d.

    The law is x N(x) / D(x) with N and D of degree 3 and 4. Above 0.5 it is written as
    L - C(x) / D(x), with L = a / d its limit and C = L D - x N a cubic: the quotient is then
    a correction of at most a third, so its rounding costs a fraction of a step of the
    result rather than the several steps the direct quotient's would near full scale.
*/
inline __m128 softClipFour (__m128 x) noexcept
{
    const auto k = [] (float v) { return _mm_set1_ps (v); };
    const auto signBit = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000u));

    // |x|, at most 1e9 (where the law has reached its limit to well within a float step):
    // min() returns its second operand for a NaN, which so goes on through.
    const auto m = _mm_min_ps (k (1.0e9f), _mm_andnot_ps (signBit, x));
    auto horner = [&m] (__m128 p, float coefficient) { return _mm_add_ps (_mm_mul_ps (p, m), _mm_set1_ps (coefficient)); };

    // D = (x + d x^2)(x^2 + e) + e, N = a x^3 + b x^2 + c x + c and C = L D - x N.
    constexpr double a = 0.821226666969744, b = 0.893229853513558, c = 2.45550750702956,
                     d = 0.814642734961073, e = 2.44506634652299, limit = a / d;
    const auto denominator = horner (horner (horner (horner (k ((float) d), 1.0f), (float) (d * e)), (float) e), (float) e);
    const auto near = _mm_mul_ps (horner (horner (horner (k ((float) a), (float) b), (float) c), (float) c), m);
    const auto far = horner (horner (horner (k ((float) (limit - b)), (float) (a * e - c)), (float) (limit * e - c)),
                             (float) (limit * e));

    const auto isFar = _mm_cmpge_ps (m, k (0.5f));
    const auto quotient = _mm_div_ps (_mm_or_ps (_mm_and_ps (isFar, far), _mm_andnot_ps (isFar, near)), denominator);

    // The limit as two floats, so that it carries more than a float's precision.
    constexpr float limitHigh = (float) limit, limitLow = (float) (limit - (double) limitHigh);
    const auto fromLimit = _mm_add_ps (_mm_sub_ps (k (limitHigh), quotient), k (limitLow));
    const auto magnitude = _mm_or_ps (_mm_and_ps (isFar, fromLimit), _mm_andnot_ps (isFar, quotient));
    return _mm_or_ps (magnitude, _mm_and_ps (signBit, x));
}

} // namespace murlo
