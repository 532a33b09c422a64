#pragma once

#include <emmintrin.h>

namespace murlo
{

/** True when no sample of either channel has a magnitude above zero, as the largest
    std::abs of them compared with 0 would say: NaNs are passed over, and denormals count
    as silence while denormals-are-zero is on (as in the render). Asked of every block, so
    it is cheap when the block is all zeros and stops at the first stretch with sound. */
inline bool isSilentStereo (const float* left, const float* right, int numSamples) noexcept
{
    // Silent means no magnitude above zero. Runs of 16 frames are first ORed together:
    // all-zero bits (either sign) settle a run in a few instructions. A run with other bits
    // gets the exact test, maxps four lanes at a time: maxps returns its second operand when
    // one is NaN, so with the sample first a NaN is passed over (as std::max (any, NaN)
    // does), and under the render's denormals-are-zero a denormal counts as silence. The
    // first run with sound in it ends the search.
    const auto signBit = _mm_set1_ps (-0.0f);

    // A sounding block nearly always shows it in its first frames: a magnitude above zero
    // there (compared as maxps compares, so a NaN or, under denormals-are-zero, a
    // denormal is not one) settles it at once.
    if (numSamples >= 4)
    {
        const auto zero = _mm_setzero_ps();
        const auto above = _mm_or_ps (_mm_cmpgt_ps (_mm_andnot_ps (signBit, _mm_loadu_ps (left)), zero),
                                      _mm_cmpgt_ps (_mm_andnot_ps (signBit, _mm_loadu_ps (right)), zero));

        if (_mm_movemask_ps (above) != 0)
            return false;
    }

    auto runIsSilent = [&] (int start, int end)
    {
        auto any = _mm_setzero_ps();
        int i = start;

        for (; i + 4 <= end; i += 4)
        {
            any = _mm_max_ps (_mm_andnot_ps (signBit, _mm_loadu_ps (left + i)), any);
            any = _mm_max_ps (_mm_andnot_ps (signBit, _mm_loadu_ps (right + i)), any);
        }

        for (; i < end; ++i)
        {
            any = _mm_max_ps (_mm_andnot_ps (signBit, _mm_set1_ps (left[i])), any);
            any = _mm_max_ps (_mm_andnot_ps (signBit, _mm_set1_ps (right[i])), any);
        }

        return _mm_movemask_ps (_mm_cmpneq_ps (any, _mm_setzero_ps())) == 0;
    };

    constexpr int run = 16;
    int start = 0;

    for (; start + run <= numSamples; start += run)
    {
        auto bits = _mm_setzero_ps();

        for (int i = start; i < start + run; i += 4)
            bits = _mm_or_ps (bits, _mm_or_ps (_mm_loadu_ps (left + i), _mm_loadu_ps (right + i)));

        const auto magnitudeBits = _mm_castps_si128 (_mm_andnot_ps (signBit, bits));

        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (magnitudeBits, _mm_setzero_si128())) != 0xffff
            && ! runIsSilent (start, start + run))
            return false;
    }

    return runIsSilent (start, numSamples);
}

} // namespace murlo
