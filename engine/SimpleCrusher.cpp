#include "engine/SimpleCrusher.h"

#include <algorithm>
#include <emmintrin.h>

namespace orrin
{
namespace
{
    // std::round in every lane: trunc (v) plus one step away from zero when the part cut
    // off is a half or more, both exact below 2^23. A zero's sign may differ from
    // std::round's, which the "- 1" that follows makes no difference to.
    __m128 roundLanes (__m128 v) noexcept
    {
        const auto signBit = _mm_set1_ps (-0.0f);
        const auto integral = _mm_set1_ps (8388608.0f);   // 2^23: from here up every float is whole
        const auto magnitude = _mm_andnot_ps (signBit, v);
        const auto truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v));
        const auto cut = _mm_andnot_ps (signBit, _mm_sub_ps (v, truncated));
        const auto awayFromZero = _mm_or_ps (_mm_and_ps (signBit, v), _mm_set1_ps (1.0f));
        const auto rounded = _mm_add_ps (truncated, _mm_and_ps (_mm_cmpge_ps (cut, _mm_set1_ps (0.5f)), awayFromZero));
        const auto small = _mm_cmplt_ps (magnitude, integral);   // false for NaN, which passes through
        return _mm_or_ps (_mm_and_ps (small, rounded), _mm_andnot_ps (small, v));
    }
} // namespace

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

template <typename Write>
void SimpleCrusher::holdRun (const float* left, const float* right, int hold, int n, Write&& write) noexcept
{
    // The frames that take a new value: the first once the counter reaches the hold (at
    // once if the hold has shrunk below the count), then every hold frames. Each value,
    // times the output gain (left and right in lanes 0 and 1), goes to write (from, to,
    // values) for the frames it covers, in order.
    const auto firstTake = std::max (1, hold - counter) - 1;
    const auto gain = _mm_set1_ps (outputGain);
    const auto held = _mm_mul_ps (_mm_setr_ps (heldLeft, heldRight, 0.0f, 0.0f), gain);

    if (firstTake >= n)
    {
        write (0, n, held);
        counter += n;
        return;
    }

    write (0, firstTake, held);

    // The takes two at a time: four values in one quantisation.
    const auto scales = _mm_set1_ps ((float) levels);
    const auto one = _mm_set1_ps (1.0f);
    auto take = firstTake;
    __m128 taken;   // the last take's left and right in lanes 0 and 1
    int lastTake;

    for (;;)
    {
        const auto next = take + hold;
        const auto pair = next < n ? next : take;
        const auto v = _mm_mul_ps (_mm_add_ps (_mm_setr_ps (left[take], right[take], left[pair], right[pair]), one), scales);
        taken = _mm_sub_ps (_mm_div_ps (roundLanes (v), scales), one);
        const auto outputs = _mm_mul_ps (taken, gain);
        write (take, std::min (next, n), outputs);

        if (pair == take)
        {
            lastTake = take;
            break;
        }

        write (pair, std::min (pair + hold, n), _mm_movehl_ps (outputs, outputs));
        take = pair + hold;

        if (take >= n)
        {
            lastTake = pair;
            taken = _mm_movehl_ps (taken, taken);
            break;
        }
    }

    heldLeft = _mm_cvtss_f32 (taken);
    heldRight = _mm_cvtss_f32 (_mm_shuffle_ps (taken, taken, _MM_SHUFFLE (1, 1, 1, 1)));
    counter = n - 1 - lastTake;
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

    // Settled, the hold is a whole number of frames (0 takes every frame, as 1 does). A
    // frame takes a new value when the counter reaches the hold; between takes the output
    // stands. Taking every frame, the whole run is quantised four values at a time;
    // otherwise only the frames taken are, both channels at once.
    const auto hold = std::max (1, (int) holdSamples);

    if (hold == 1)
    {
        quantiseRun (left, crushedLeft, n);
        quantiseRun (right, crushedRight, n);

        if (n > 0)
        {
            heldLeft = crushedLeft[n - 1];
            heldRight = crushedRight[n - 1];
            counter = 0;
        }

        for (int i = 0; i < n; ++i)
        {
            crushedLeft[i] *= outputGain;
            crushedRight[i] *= outputGain;
        }

        return;
    }

    // The held values four frames a store. A store may run past its frames into the next
    // ones, which the next write covers (writes come in order); only the run's end is
    // written a frame at a time.
    holdRun (left, right, hold, n, [crushedLeft, crushedRight, n] (int from, int to, __m128 values)
    {
        const auto l = _mm_shuffle_ps (values, values, _MM_SHUFFLE (0, 0, 0, 0));
        const auto r = _mm_shuffle_ps (values, values, _MM_SHUFFLE (1, 1, 1, 1));
        int i = from;

        for (; i < to && i + 4 <= n; i += 4)
        {
            _mm_storeu_ps (crushedLeft + i, l);
            _mm_storeu_ps (crushedRight + i, r);
        }

        for (; i < to; ++i)
        {
            crushedLeft[i] = _mm_cvtss_f32 (l);
            crushedRight[i] = _mm_cvtss_f32 (r);
        }
    });
}

void SimpleCrusher::processRunMixed (float* left, float* right, int n, float dry, float amount) noexcept
{
    const auto hold = std::max (1, (int) holdSamples);

    if (! bitsRamp.isRamping() && ! downsampleRamp.isRamping() && hold > 1)
    {
        // Each held value mixed straight into the frames it covers: the same products as
        // below. A take's own input is read before any frame from it on is written.
        const auto dries = _mm_set1_ps (dry), amounts = _mm_set1_ps (amount);

        holdRun (left, right, hold, n, [left, right, dry, dries, amounts] (int from, int to, __m128 values)
        {
            const auto wet = _mm_mul_ps (values, amounts);
            const auto l = _mm_shuffle_ps (wet, wet, _MM_SHUFFLE (0, 0, 0, 0));
            const auto r = _mm_shuffle_ps (wet, wet, _MM_SHUFFLE (1, 1, 1, 1));
            int i = from;

            for (; i + 4 <= to; i += 4)
            {
                _mm_storeu_ps (left + i, _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (left + i), dries), l));
                _mm_storeu_ps (right + i, _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (right + i), dries), r));
            }

            for (; i < to; ++i)
            {
                left[i] = left[i] * dry + _mm_cvtss_f32 (l);
                right[i] = right[i] * dry + _mm_cvtss_f32 (r);
            }
        });

        return;
    }

    float crushedLeft[maxRunLength], crushedRight[maxRunLength];
    processRun (left, right, crushedLeft, crushedRight, n);

    for (int i = 0; i < n; ++i)
    {
        left[i] = left[i] * dry + crushedLeft[i] * amount;
        right[i] = right[i] * dry + crushedRight[i] * amount;
    }
}

void SimpleCrusher::quantiseRun (const float* in, float* out, int n) const noexcept
{
    const float scale = (float) levels;
    const auto scales = _mm_set1_ps (scale);
    const auto one = _mm_set1_ps (1.0f);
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
