#pragma once

#include <emmintrin.h>

namespace orrin::filtermath
{

/** e^y and tan x for two doubles at once, in SSE2 only (the plug-in runs on any x86-64).

    The filter's cutoff moves every frame while "Trip" sweeps it, which costs one exp and one
    tangent per frame. Both are evaluated here in double precision to a relative error near
    1e-12, so the float a caller rounds the result to is the correctly rounded value in all
    but a tiny share of cases: the same float the library's expf and tanf give, with the
    rare exception a single last-bit step apart.
*/

/** e^y for |y| < 700 (beyond that 2^k leaves the exponent range). */
inline __m128d expLanes (__m128d y) noexcept
{
    // y = k ln2 + r with |r| <= ln2 / 2. k is rounded by adding 1.5 x 2^52, which leaves k
    // in the low bits of the sum; ln2 comes in two parts so that k x ln2High is exact.
    const auto magic = _mm_set1_pd (6755399441055744.0);
    const auto t = _mm_add_pd (_mm_mul_pd (y, _mm_set1_pd (1.4426950408889634)), magic);
    const auto k = _mm_sub_pd (t, magic);
    auto r = _mm_sub_pd (y, _mm_mul_pd (k, _mm_set1_pd (6.93147180369123816490e-01)));
    r = _mm_sub_pd (r, _mm_mul_pd (k, _mm_set1_pd (1.90821492927058770002e-10)));

    // e^r as the Pade quotient P(r) / P(-r) of degree 6, whose error for |r| <= ln2 / 2 is
    // some 1e-19: P's even and odd parts once each, then their sum over their difference.
    const auto r2 = _mm_mul_pd (r, r);
    auto even = _mm_add_pd (r2, _mm_set1_pd (840.0));
    even = _mm_add_pd (_mm_mul_pd (even, r2), _mm_set1_pd (75600.0));
    even = _mm_add_pd (_mm_mul_pd (even, r2), _mm_set1_pd (665280.0));
    auto odd = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (42.0), r2), _mm_set1_pd (10080.0));
    odd = _mm_add_pd (_mm_mul_pd (odd, r2), _mm_set1_pd (332640.0));
    odd = _mm_mul_pd (odd, r);
    const auto p = _mm_div_pd (_mm_add_pd (even, odd), _mm_sub_pd (even, odd));

    // 2^k built in the exponent field: (k + 1023) << 52.
    const auto kBits = _mm_sub_epi64 (_mm_castpd_si128 (t), _mm_castpd_si128 (magic));
    const auto scale = _mm_slli_epi64 (_mm_add_epi64 (kBits, _mm_set1_epi64x (1023)), 52);
    return _mm_mul_pd (p, _mm_castsi128_pd (scale));
}

/** The largest argument tanLanes() serves; callers take the library's tangent above it. */
constexpr double tanLimit = 1.5707;

/** tan x for 0 <= x <= tanLimit, from Lambert's continued fraction
    tan x = x / (1 - x^2 / (3 - x^2 / (5 - ...))) cut after 21: as one quotient of two
    polynomials in x^2 with whole coefficients (each exact in a double), it is within about
    1e-12 of tan x over the whole range, with half the products of a sine and a cosine. */
inline __m128d tanLanes (__m128d x) noexcept
{
    // c[0] x2^5 + c[1] x2^4 + ... + c[5], highest power first, the products and sums in turn.
    auto ladder = [] (__m128d x2, const double (&c)[6])
    {
        auto v = _mm_set1_pd (c[0]);

        for (int k = 1; k < 6; ++k)
            v = _mm_add_pd (_mm_mul_pd (v, x2), _mm_set1_pd (c[k]));

        return v;
    };

    static constexpr double numerator[6] { -1.0, 2145.0, -675675.0, 64324260.0, -1964187225.0, 13749310575.0 };
    static constexpr double denominator[6] { -66.0, 45045.0, -7567560.0, 413513100.0, -6547290750.0, 13749310575.0 };

    const auto x2 = _mm_mul_pd (x, x);
    const auto p = _mm_mul_pd (ladder (x2, numerator), x);
    const auto q = ladder (x2, denominator);

    return _mm_div_pd (p, q);
}

/** One value through expLanes (for tests and odd ends). */
inline double exp (double y) noexcept   { return _mm_cvtsd_f64 (expLanes (_mm_set1_pd (y))); }

/** One value through tanLanes. */
inline double tan (double x) noexcept   { return _mm_cvtsd_f64 (tanLanes (_mm_set1_pd (x))); }

} // namespace orrin::filtermath
