#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "engine/FloatSteps.h"

namespace orrin
{

/** A unipolar sine (0..1): the vibrato source of the modulated delay.

    The value comes from the phase before the step; the step is computed in double and
    added in single precision. Frequencies of 0 or less (and NaN) become 0.0001 Hz, and
    frequencies above half the rate are held there so one subtraction always wraps.
*/
class SineLfo
{
public:
    SineLfo() noexcept = default;

    /** The owner sets the rate when it prepares; the phase is kept. */
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; held = false; }
    float getSampleRate() const noexcept              { return sampleRate; }

    /** Frequency in Hz; 0 or less gives 0.0001 Hz. */
    void setFrequency (float hz) noexcept
    {
        frequencyHz = hz > 0.0f ? std::min (hz, 0.5f * sampleRate) : 0.0001f;
        held = false;
    }

    /** The phase step for the current frequency and rate: recomputed only when one of them
        changed, as a division per sample would cost more than the rest of the oscillator. */
    float phaseStep() noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;

        if (frequencyHz != stepFrequency || sampleRate != stepRate)
        {
            stepFrequency = frequencyHz;
            stepRate = sampleRate;
            step = (float) ((double) frequencyHz * twoPi / (double) sampleRate);
        }

        return step;
    }

    float getFrequency() const noexcept               { return frequencyHz; }
    float getPhase() const noexcept                   { return phaseRadians; }

    /** (sin (phase) + 1) / 2, then advances the phase. */
    float nextValue() noexcept
    {
        return (sine (nextPhase()) + 1.0f) * 0.5f;
    }

    /** The phase nextValue() would take its value from, then advances the phase. */
    float nextPhase() noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;
        const float phase = phaseRadians;

        held = false;
        phaseRadians += phaseStep();

        if (phaseRadians > (float) twoPi)
        {
            phaseRadians -= (float) twoPi;

            if (phaseRadians > (float) twoPi)   // only after the rate dropped under the frequency
                phaseRadians = std::fmod (phaseRadians, (float) twoPi);
        }

        return phase;
    }

    /** The same, asked chunk after chunk: runs keeps what the phase's steps need between the
        questions (a slow sweep stays in one binade with one step for thousands of chunks).
        What the last answer found (the run's jump and its last start) is kept as well: while
        the frequency, the rate and the phase are only moved from here, the next answer needs
        no more than two comparisons to know the run goes on. */
    void nextPhases (float* phases, int n, ExactRuns& runs) noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;
        double jump = heldJump;

        if (! (held && n > 1 && (double) phaseRadians + (n - 1) * jump <= heldLastStart
               && (double) phaseRadians + n * jump <= (double) (float) twoPi))
        {
            held = false;
            const float step = phaseStep();

            // Nearly always one run that neither wraps nor leaves the binade takes all n.
            if (! (n > 1 && runs.whole (phaseRadians, step, n, jump)
                   && (double) phaseRadians + n * jump <= (double) (float) twoPi))
            {
                nextPhases (phases, n);
                return;
            }

            held = true;
            heldJump = jump;
            heldLastStart = runs.lastStart();
        }

        const auto start = (double) phaseRadians;

        for (int k = 0; k < n; ++k)
            phases[k] = (float) (start + k * jump);

        phaseRadians = (float) (start + n * jump);
    }

    /** n phases of nextPhase() while the frequency and the rate stay as they are. */
    void nextPhases (float* phases, int n) noexcept
    {
        constexpr double twoPi = 2.0 * 3.14159265358979323846;
        held = false;
        const float step = phaseStep();
        float phase = phaseRadians;
        int i = 0;

        while (i < n)
        {
            // A run of additions that neither wraps nor leaves the phase's binade: its
            // phases follow from the first exactly, without the chain of additions.
            double jump = 0.0;
            auto run = FloatSteps::exactRun (phase, step, n - i, jump);

            const auto start = (double) phase, wrapAt = (double) (float) twoPi;

            if (run > 0 && start + run * jump > wrapAt)
            {
                // Only the additions up to the wrap.
                run = jump > 0.0 && start <= wrapAt ? (int) std::min ((double) run - 1, std::floor ((wrapAt - start) / jump)) : 0;

                while (run > 0 && start + run * jump > wrapAt)
                    --run;
            }

            if (run > 1)
            {

                for (int k = 0; k < run; ++k)
                    phases[i + k] = (float) (start + k * jump);

                phase = (float) (start + run * jump);
                i += run;
                continue;
            }

            phases[i++] = phase;
            phase += step;

            if (phase > (float) twoPi)
            {
                phase -= (float) twoPi;

                if (phase > (float) twoPi)
                    phase = std::fmod (phase, (float) twoPi);
            }
        }

        phaseRadians = phase;
    }

    /** (sine (phase) + 1) / 2 of n phases, the same values as one by one: the reduction and
        the polynomials run for two phases at a time. A group of four phases whose quarter
        turns all read the sine (or all the cosine) evaluates that polynomial only; one that
        mixes them evaluates both, each phase keeping the one its quarter turn picks. A slow
        sweep stays in one quarter turn for thousands of samples, so the mixed groups are rare.
        Always inlined: the delay asks once per chunk, where a call's set-up costs more than
        a few of its groups. */
    [[gnu::always_inline]] static void unipolarValues (const float* phases, float* values, int n) noexcept
    {
        int i = 0;

        for (; i + 4 <= n; i += 4)
        {
            const auto four = _mm_loadu_ps (phases + i);

            // Outside 2^-12..120 in magnitude (or NaN), sine() takes other paths: such a group
            // (one just after the phase wrapped may begin that close to 0) goes one by one.
            if (! inFastRange (four))
            {
                for (int k = i; k < i + 4; ++k)
                    values[k] = (sine (phases[k]) + 1.0f) * 0.5f;

                continue;
            }

            const auto low = reducePair (_mm_cvtps_pd (four));
            const auto high = reducePair (_mm_cvtps_pd (_mm_movehl_ps (four, four)));
            const auto odd = _mm_and_si128 (_mm_unpacklo_epi64 (low.quadrant, high.quadrant), _mm_set1_epi32 (1));
            const auto oddLanes = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (odd, _mm_set1_epi32 (1))));

            __m128d sineLow, sineHigh;

            if (oddLanes == 0)
            {
                sineLow = sineOfEven (low);
                sineHigh = sineOfEven (high);
            }
            else if (oddLanes == 15)
            {
                sineLow = sineOfOdd (low);
                sineHigh = sineOfOdd (high);
            }
            else
            {
                sineLow = sineOfEither (low);
                sineHigh = sineOfEither (high);
            }

            const auto s = _mm_movelh_ps (_mm_cvtpd_ps (sineLow), _mm_cvtpd_ps (sineHigh));
            _mm_storeu_ps (values + i, _mm_mul_ps (_mm_add_ps (s, _mm_set1_ps (1.0f)), _mm_set1_ps (0.5f)));
        }

        for (; i < n; ++i)
            values[i] = (sine (phases[i]) + 1.0f) * 0.5f;
    }

private:
    static bool inFastRange (__m128 x) noexcept
    {
        const auto m = _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
        const auto inRange = _mm_and_ps (_mm_cmpge_ps (m, _mm_set1_ps (0x1p-12f)), _mm_cmplt_ps (m, _mm_set1_ps (120.0f)));
        return _mm_movemask_ps (inRange) == 15;
    }

public:
    /** std::sin for a float, inline and with the very same result.

        The delay's read position is kept in single precision next to a write index of up to
        400, so one last bit of this value can move a read by a rounding step of the position;
        a merely close sine would change the sound. This evaluates, below 120 in magnitude,
        the same double-precision reduction and polynomials as the C library's sinf, in the
        same order, so every float gives the library's result (a test checks all of 0..2 pi),
        without the call. Larger magnitudes, infinities and NaN go to the library.
    */
    static float sine (float radians) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &radians, sizeof (bits));
        const auto top = (bits >> 20) & 0x7ffu;   // exponent and leading mantissa bits of |x|
        const double x = radians;

        if (top < 0x3f4u)   // |x| < 0.75: no reduction
        {
            if (top < 0x398u)   // |x| < 2^-12: sin x rounds to x
                return radians;

            return sinePolynomial (x, x * x, quadrantCoefficients[0], 0);
        }

        if (top < 0x42fu)   // |x| < 120: one multiply-subtract of pi/2 is accurate enough
        {
            // The quarter turns land in bits 24..31 of the scaled product, so the conversion's
            // truncation rounds to the nearest quarter turn for either sign.
            const double scaled = x * 0x1.45f306dc9c883p+23;
            const int quadrant = ((std::int32_t) scaled + 0x800000) >> 24;
            const double reduced = x - quadrant * 0x1.921fb54442d18p0;
            const double sign = (quadrant & 3) == 1 || (quadrant & 3) == 2 ? -1.0 : 1.0;

            return sinePolynomial (reduced * sign, reduced * reduced,
                                   quadrantCoefficients[(quadrant & 2) != 0 ? 1 : 0], quadrant);
        }

        return std::sin (radians);
    }

private:
    // Coefficients near the quarter-turn points: a minimax sine in s1..s3 and a cosine in
    // c0..c4 (negated for the quadrants where the cosine runs below zero).
    struct Coefficients { double c0, c1, c2, c3, c4, s1, s2, s3; };

    static constexpr Coefficients quadrantCoefficients[2] {
        { 1.0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16,
          -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13 },
        { -1.0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16,
          -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13 }
    };

    // sine()'s reduction and polynomials for two values of 2^-12..120 in magnitude, in the
    // same order of operations. (Below 0.75 sine() skips the reduction; there it would find
    // quadrant 0 and subtract nothing, so the result is the same.) The second table is the
    // first with the cosine's coefficients negated, so its cosine is the first's negated.
    struct ReducedPair
    {
        __m128d reduced;
        __m128i quadrant;   // in the two low 32-bit lanes
        __m128i q;          // each quadrant in both halves of its lane's 64 bits
    };

    static __m128d pairConstant (int index) noexcept { return _mm_load_pd (pairConstants[index]); }

    static ReducedPair reducePair (__m128d x) noexcept
    {
        const auto scaled = _mm_mul_pd (x, pairConstant (hpiInverseIndex));
        const auto quadrant = _mm_srai_epi32 (_mm_add_epi32 (_mm_cvttpd_epi32 (scaled), _mm_set1_epi32 (0x800000)), 24);
        const auto reduced = _mm_sub_pd (x, _mm_mul_pd (_mm_cvtepi32_pd (quadrant), pairConstant (hpiIndex)));
        return { reduced, quadrant, _mm_unpacklo_epi32 (quadrant, quadrant) };
    }

    // Even quadrants: the sine polynomial, negated (through the reduced angle's sign bit, bit
    // 31 of the upper half) where the quarter turn is 2.
    static __m128d sineOfEven (const ReducedPair& p) noexcept
    {
        const auto k = pairConstant;
        const auto negativeSine = _mm_slli_epi64 (_mm_and_si128 (_mm_add_epi32 (p.q, _mm_set1_epi32 (1)), _mm_set1_epi32 (2)), 62);
        const auto x2 = _mm_mul_pd (p.reduced, p.reduced);
        const auto xs = _mm_xor_pd (p.reduced, _mm_castsi128_pd (negativeSine));
        const auto x3 = _mm_mul_pd (xs, x2);
        const auto s1 = _mm_add_pd (k (s2Index), _mm_mul_pd (x2, k (s3Index)));
        const auto x7 = _mm_mul_pd (x3, x2);
        const auto s = _mm_add_pd (xs, _mm_mul_pd (x3, k (s1Index)));
        return _mm_add_pd (s, _mm_mul_pd (x7, s1));
    }

    // Odd quadrants: the cosine polynomial, negated where the quarter turn is 3.
    static __m128d sineOfOdd (const ReducedPair& p) noexcept
    {
        const auto k = pairConstant;
        const auto negativeCosine = _mm_slli_epi64 (_mm_and_si128 (p.q, _mm_set1_epi32 (2)), 62);
        const auto x2 = _mm_mul_pd (p.reduced, p.reduced);
        const auto x4 = _mm_mul_pd (x2, x2);
        const auto c2 = _mm_add_pd (k (c3Index), _mm_mul_pd (x2, k (c4Index)));
        const auto c1 = _mm_add_pd (k (c0Index), _mm_mul_pd (x2, k (c1Index)));
        const auto x6 = _mm_mul_pd (x4, x2);
        const auto c = _mm_add_pd (c1, _mm_mul_pd (x4, k (c2Index)));
        return _mm_xor_pd (_mm_add_pd (c, _mm_mul_pd (x6, c2)), _mm_castsi128_pd (negativeCosine));
    }

    static __m128d sineOfEither (const ReducedPair& p) noexcept
    {
        const auto odd = _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_and_si128 (p.q, _mm_set1_epi32 (1)), _mm_set1_epi32 (1)));
        return _mm_or_pd (_mm_and_pd (odd, sineOfOdd (p)), _mm_andnot_pd (odd, sineOfEven (p)));
    }

    // The first table's coefficients and the reduction's constants, each twice, for loading
    // straight into both lanes.
    enum { hpiInverseIndex, hpiIndex, c0Index, c1Index, c2Index, c3Index, c4Index, s1Index, s2Index, s3Index };

    alignas (16) static constexpr double pairConstants[10][2] {
        { 0x1.45f306dc9c883p+23, 0x1.45f306dc9c883p+23 }, { 0x1.921fb54442d18p0, 0x1.921fb54442d18p0 },
        { 1.0, 1.0 }, { -0x1.ffffffd0c621cp-2, -0x1.ffffffd0c621cp-2 }, { 0x1.55553e1068f19p-5, 0x1.55553e1068f19p-5 },
        { -0x1.6c087e89a359dp-10, -0x1.6c087e89a359dp-10 }, { 0x1.99343027bf8c3p-16, 0x1.99343027bf8c3p-16 },
        { -0x1.555545995a603p-3, -0x1.555545995a603p-3 }, { 0x1.1107605230bc4p-7, 0x1.1107605230bc4p-7 },
        { -0x1.994eb3774cf24p-13, -0x1.994eb3774cf24p-13 }
    };

    // Odd quadrants read the cosine of the reduced angle, even ones the sine.
    static float sinePolynomial (double x, double x2, const Coefficients& p, int quadrant) noexcept
    {
        if ((quadrant & 1) == 0)
        {
            const double x3 = x * x2;
            const double s1 = p.s2 + x2 * p.s3;
            const double x7 = x3 * x2;
            const double s = x + x3 * p.s1;
            return (float) (s + x7 * s1);
        }

        const double x4 = x2 * x2;
        const double c2 = p.c3 + x2 * p.c4;
        const double c1 = p.c0 + x2 * p.c1;
        const double x6 = x4 * x2;
        const double c = c1 + x4 * p.c2;
        return (float) (c + x6 * c2);
    }

    float sampleRate = 44100.0f;
    float frequencyHz = 0.0f;
    float phaseRadians = 0.0f;
    bool held = false;                         // nextPhases (runs)' last run goes on, see there
    double heldJump = 0.0, heldLastStart = 0.0;
    float stepFrequency = -1.0f, stepRate = -1.0f, step = 0.0f;   // phaseStep()'s last inputs and result
};

} // namespace orrin
