#include "engine/SimpleCrusher.h"

#include <emmintrin.h>

namespace orrin
{

void SimpleCrusher::prepare (double sampleRate) noexcept
{
    bitsRamp.reset (sampleRate, 0.01);
    downsampleRamp.reset (sampleRate, 0.01);
    counter = 0;
    heldLeft = 0.0f;
    heldRight = 0.0f;

    bits = bitsFor (bitsRamp.getTarget());
    levels = (1 << bits) - 1;
    holdSamples = holdFor (downsampleRamp.getTarget());
}

void SimpleCrusher::processRun (const float* left, const float* right, float* crushedLeft, float* crushedRight, int n) noexcept
{
    // While a control glides the depth or the hold may change every frame: frame by frame.
    if (bitsRamp.isRamping() || downsampleRamp.isRamping())
    {
        for (int i = 0; i < n; ++i)
        {
            auto l = left[i], r = right[i];
            process (l, r);
            crushedLeft[i] = l;
            crushedRight[i] = r;
        }

        return;
    }

    // Settled, every value of the run is quantised alike; the hold then picks from them.
    float quantisedLeft[maxRunLength], quantisedRight[maxRunLength];
    quantiseRun (left, quantisedLeft, n);
    quantiseRun (right, quantisedRight, n);

    for (int i = 0; i < n; ++i)
    {
        if (holdSamples <= (float) ++counter)
        {
            heldLeft = quantisedLeft[i];
            heldRight = quantisedRight[i];
            counter = 0;
        }

        crushedLeft[i] = heldLeft * outputGain;
        crushedRight[i] = heldRight * outputGain;
    }
}

void SimpleCrusher::quantiseRun (const float* in, float* out, int n) const noexcept
{
    const float scale = (float) levels;
    const auto scales = _mm_set1_ps (scale);
    const auto one = _mm_set1_ps (1.0f);
    const auto half = _mm_set1_ps (0.5f);
    const auto signBit = _mm_set1_ps (-0.0f);
    const auto integral = _mm_set1_ps (8388608.0f);   // 2^23: from here up every float is whole

    auto roundLanes = [&] (__m128 v)
    {
        // trunc (v) plus one step away from zero when the part cut off is a half or more:
        // both exact below 2^23. A zero's sign may differ from std::round's, which the
        // "- 1" that follows makes no difference to.
        const auto magnitude = _mm_andnot_ps (signBit, v);
        const auto truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v));
        const auto cut = _mm_andnot_ps (signBit, _mm_sub_ps (v, truncated));
        const auto awayFromZero = _mm_or_ps (_mm_and_ps (signBit, v), one);
        const auto rounded = _mm_add_ps (truncated, _mm_and_ps (_mm_cmpge_ps (cut, half), awayFromZero));
        const auto small = _mm_cmplt_ps (magnitude, integral);   // false for NaN, which passes through
        return _mm_or_ps (_mm_and_ps (small, rounded), _mm_andnot_ps (small, v));
    };

    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto v = _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (in + i), one), scales);
        _mm_storeu_ps (out + i, _mm_sub_ps (_mm_div_ps (roundLanes (v), scales), one));
    }

    for (; i < n; ++i)
    {
        const auto v = _mm_set_ss ((in[i] + 1.0f) * scale);
        out[i] = _mm_cvtss_f32 (roundLanes (v)) / scale - 1.0f;
    }
}

} // namespace orrin
