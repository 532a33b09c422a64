#pragma once

#include "engine/ConstantsInMemory.h"

#include <cmath>
#include <cstdint>

#include <emmintrin.h>

namespace murlo
{

namespace detail
{
/** The saturator's law, y (a |y| y^2 + b y^2 + c |y| + c) / (|y| (1 + d |y|) (y^2 + e) + e):
    its factors, for both forms below. */
struct SoftClipLaw
{
    static constexpr double a = 0.821226666969744, b = 0.893229853513558, c = 2.45550750702956,
                            d = 0.814642734961073, e = 2.44506634652299;
};
} // namespace detail

/** A rational tanh-like saturator: within about 0.001 of tanh up to |y| = 4, bounded near
    +/- 1.008 for any input, and cheap enough to run on every output sample.
*/
inline float softClip (float input) noexcept
{
    using Law = detail::SoftClipLaw;
    constexpr double a = Law::a, b = Law::b, c = Law::c, d = Law::d, e = Law::e;

    const double y = input;
    const double m = std::abs (y);
    const double y2 = y * y;
    return (float) (y * (a * m * y2 + b * y2 + c * m + c) / (m * (1.0 + d * m) * (y2 + e) + e));
}

namespace detail
{
/** The factors of softClipFour()'s law (see there), each in all four lanes. */
struct SoftClipFourConstants
{
    struct Four { alignas (16) float lanes[4]; };
    struct Mask { alignas (16) std::uint32_t lanes[4]; };

    static constexpr double a = SoftClipLaw::a, b = SoftClipLaw::b, c = SoftClipLaw::c,
                            d = SoftClipLaw::d, e = SoftClipLaw::e, limit = a / d;

    // The limit as two floats, so that it carries more than a float's precision.
    static constexpr float limitHigh = (float) limit, limitLow = (float) (limit - (double) limitHigh);

    static constexpr Four four (double v) noexcept { return { { (float) v, (float) v, (float) v, (float) v } }; }

    Mask magnitudeBits { { 0x7fffffffu, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu } };
    Mask signBit { { 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u } };
    Four largest = four (1.0e9f), farFrom = four (0.5f);
    Four denominator[5] = { four (d), four (1.0f), four ((float) (d * e)), four ((float) e), four ((float) e) };
    Four near[4] = { four ((float) a), four ((float) b), four ((float) c), four ((float) c) };
    Four far[4] = { four ((float) (limit - b)), four ((float) (a * e - c)), four ((float) (limit * e - c)), four ((float) (limit * e)) };
    Four high = four (limitHigh), low = four (limitLow);
};

inline constexpr SoftClipFourConstants softClipFourConstants {};
} // namespace detail

/** softClip() of four floats, evaluated in single precision: within 1.2e-7 (one float step
    near full scale, -138 dB) of softClip() for every float input, at half the work of the
    double-precision form. Odd like softClip() (the sign comes from the input, -0 included)
    and NaN stays NaN; inputs beyond 1e9 in size (infinities too) give the limit, +/- a / d.

    The law is x N(x) / D(x) with N and D of degree 3 and 4. Above 0.5 it is written as
    L - C(x) / D(x), with L = a / d its limit and C = L D - x N a cubic: the quotient is then
    a correction of at most a third, so its rounding costs a fraction of a step of the
    result rather than the several steps the direct quotient's would near full scale.

    The factors come from memory (constantsInMemory()): a loop over a few dozen samples then
    spends nothing on setting them up.
*/
inline __m128 softClipFour (__m128 x) noexcept
{
    const auto& k = *constantsInMemory (&detail::softClipFourConstants);
    const auto load = [] (const auto& four) { return _mm_load_ps (reinterpret_cast<const float*> (four.lanes)); };

    // |x|, at most 1e9 (where the law has reached its limit to well within a float step):
    // min() returns its second operand for a NaN, which so goes on through.
    const auto m = _mm_min_ps (load (k.largest), _mm_and_ps (x, load (k.magnitudeBits)));
    auto horner = [&m, &load] (const auto* coefficients, int count)
    {
        auto p = load (coefficients[0]);

        for (int i = 1; i < count; ++i)
            p = _mm_add_ps (_mm_mul_ps (p, m), load (coefficients[i]));

        return p;
    };

    // D = (x + d x^2)(x^2 + e) + e, N = a x^3 + b x^2 + c x + c and C = L D - x N.
    const auto denominator = horner (k.denominator, 5);
    const auto near = _mm_mul_ps (horner (k.near, 4), m);
    const auto far = horner (k.far, 4);

    const auto isFar = _mm_cmpge_ps (m, load (k.farFrom));
    const auto quotient = _mm_div_ps (_mm_or_ps (_mm_and_ps (isFar, far), _mm_andnot_ps (isFar, near)), denominator);

    const auto fromLimit = _mm_add_ps (_mm_sub_ps (load (k.high), quotient), load (k.low));
    const auto magnitude = _mm_or_ps (_mm_and_ps (isFar, fromLimit), _mm_andnot_ps (isFar, quotient));
    return _mm_or_ps (magnitude, _mm_and_ps (x, load (k.signBit)));
}

} // namespace murlo
