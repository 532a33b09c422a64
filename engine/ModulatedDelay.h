#pragma once

#include "engine/SineLfo.h"
#include "engine/WavetableLfo.h"
#include "processor/LinearRamp.h"

#include <algorithm>
#include <array>

#include <emmintrin.h>

namespace orrin
{

/** A very short stereo delay whose length is swept by a slow sine: a faint pitch wobble.

    The delay is 3 samples plus (2 ms x sine x depth); the sine's rate wanders between
    0.2 and 1.2 Hz on a random staircase. Reads use a 4-point cubic between ring slots;
    each ring keeps copies of its first three slots after its end, so a read never wraps
    inside the four points. The output replaces the input while the mix is above 0; at a
    mix of 0 the rings and the sine still run but the audio passes untouched. The ring is
    400 samples long whatever the rate; the delay is held within 3..399 samples.
*/
class ModulatedDelay
{
public:
    static constexpr int ringSize = 400;

    ModulatedDelay() noexcept = default;

    /** Sets up the sine and the ramps for a new rate; buffered audio and the sine's phase stay. */
    void prepare (double newSampleRate) noexcept;

    /** Glides the sine's rate (Hz) to a new value. */
    void setRate (float hz) noexcept      { rateHz = hz; rateRamp.setTarget (hz); }
    float getRate() const noexcept        { return rateHz; }

    /** Glides the sweep depth (0..1 of 2 ms) to a new value. */
    void setDepth (float newDepth) noexcept { depth = newDepth; depthRamp.setTarget (newDepth); }
    float getDepth() const noexcept       { return depth; }

    /** The effect enable: above 0 the delayed signal replaces the input. */
    void setMix (float target) noexcept   { mixRamp.setTarget (target); }
    float getMix() const noexcept         { return mixRamp.getTarget(); }

    /** The mix ramp and the rate wanderer, which the owner prepares with the delay. */
    PlainLinearRamp& getMixRamp() noexcept     { return mixRamp; }
    WavetableLfo& getWander() noexcept    { return wander; }

    /** The sine's last value (0..1), the delay of the last sample, and 2 ms in samples. */
    float getLastLfo() const noexcept     { return lastLfo; }
    float getDelaySamples() const noexcept { return delaySamples; }
    int getDelayScale() const noexcept    { return delayScale; }
    const SineLfo& getSine() const noexcept { return sine; }

    /** Both rings hold nothing but zeros: silence in gives silence out, whatever the sweep. */
    bool isSilent() const noexcept
    {
        for (const auto x : frames)
            if (x != 0.0f)
                return false;

        return true;
    }

    /** Processes one stereo sample in place. */
    void processSample (float& left, float& right) noexcept
    {
        bool wet = false;
        const float delay = nextDelay (wet);
        delaySamples = delay;

        const auto out = readFrame (readPoint (writeIndex, delay));
        pushFrame (writeIndex, left, right);

        if (wet)
        {
            left = _mm_cvtss_f32 (out);
            right = _mm_cvtss_f32 (_mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
        }
    }

    /** Processes a block in place, exactly as processSample on each of its samples. */
    void processBlock (float* left, float* right, int numSamples) noexcept { processBlock (left, right, numSamples, 1.0f); }

    /** The same, with each output then scaled as x * level * level: an owner's steady level
        applied as the delay writes its output, instead of in a pass of its own. */
    void processBlock (float* left, float* right, int numSamples, float level) noexcept;

private:
    static constexpr int chunkSize = 64;

    // The delays of n samples at a steady, wet mix (nextDelay for each, without the mix).
    void sweepChunk (float* delays, int n) noexcept;

    // The delays (and lastLfo, and the longest of them in longestDelay) for n samples' sine
    // phases and depths.
    void delaysFrom (const float* phases, const float* depths, float* delays, int n) noexcept;

    // The same for a depth that holds for all n samples.
    void delaysFrom (const float* phases, float depth, float* delays, int n) noexcept;

    template <typename FourDepthsAt, typename DepthAt>
    void delaysFromDepths (const float* phases, FourDepthsAt&& fourDepthsAt, DepthAt&& depthAt, float* delays, int n) noexcept;

    // A chunk's audio at its delays: read and push frame by frame, or (when no read can reach
    // the chunk's own frames in the ring) push all first and read two frames at a time.
    void readChunkInTurn (float* l, float* r, const float* delays, int n) noexcept;
    void readChunkAfterPushing (float* l, float* r, const float* delays, int n, float level) noexcept;

    // x * level * level over a chunk the level was not applied in.
    static void scaleChunk (float* l, float* r, int n, float level) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            l[i] = l[i] * level * level;
            r[i] = r[i] * level * level;
        }
    }

    // The sweep, advanced one sample: the delay in samples for this sample, and whether the
    // delayed signal replaces the input.
    float nextDelay (bool& wet) noexcept
    {
        const float m = mixRamp.next();
        wet = m > 0.0f;

        if (wet)
        {
            setDepth (0.05f * m);
            setRate (wander.nextUnipolarValue (WavetableLfo::random) + 0.2f);
        }

        if (rateRamp.isRamping())
            sine.setFrequency (rateRamp.next());

        const float l = sine.nextValue();
        lastLfo = l;

        const float d = depthRamp.next();
        float delay = (float) delayScale * (l * d) + 3.0f;

        // 3 samples is the youngest the cubic may read; ringSize - 1 the oldest. NaN goes to 3.
        if (! (delay >= 3.0f))
            delay = 3.0f;

        return std::min (delay, (float) (ringSize - 1));
    }

    // Where a read lands: the ring slot before the interpolated point and how far past it.
    // Both channels share the write index, so one position serves the pair.
    struct ReadPoint { int index; float fraction; };

    static ReadPoint readPoint (int index, float delay) noexcept
    {
        // Single precision next to the write index, as the sweep has always been read.
        float pos = (float) (index - 1) - delay;

        if (pos < 0.0f)
            pos += (float) ringSize;

        if (pos >= (float) ringSize)   // a tiny negative plus the size can round up to it
            pos -= (float) ringSize;

        const int i = (int) pos;
        return { i, pos - (float) i };
    }

    /** The 4-point cubic at a read point, both channels at once: lanes 0 and 1 hold left and
        right. The coefficients are rounded as floats and the last one and the evaluation run
        in double, operation for operation as a one-channel read would do them. */
    __m128 readFrame (ReadPoint p) const noexcept
    {
        const float* at = frames.data() + 2 * p.index;
        const __m128 a = _mm_loadu_ps (at);        // y[-1], y[0]  (left, right each)
        const __m128 b = _mm_loadu_ps (at + 4);    // y[1], y[2]
        const __m128 y0 = _mm_shuffle_ps (a, a, _MM_SHUFFLE (1, 0, 3, 2));   // y[0], y[-1]
        const __m128 y2 = _mm_shuffle_ps (b, b, _MM_SHUFFLE (1, 0, 3, 2));   // y[2], y[1]

        const __m128 c1 = _mm_mul_ps (_mm_sub_ps (b, a), _mm_set1_ps (0.5f));
        __m128 c2 = _mm_sub_ps (a, _mm_mul_ps (_mm_set1_ps (2.5f), y0));
        c2 = _mm_add_ps (c2, _mm_mul_ps (_mm_set1_ps (2.0f), b));
        c2 = _mm_sub_ps (c2, _mm_mul_ps (_mm_set1_ps (0.5f), y2));

        // Low pair y[1] - y[0] (which is -(y[0] - y[1]) exactly), high pair y[2] - y[-1].
        const __m128 differences = _mm_sub_ps (b, y0);
        const __m128d outer = _mm_cvtps_pd (_mm_movehl_ps (differences, differences));
        const __m128d inner = _mm_cvtps_pd (differences);
        const __m128d c3 = _mm_sub_pd (_mm_mul_pd (outer, _mm_set1_pd (0.5)), _mm_mul_pd (_mm_set1_pd (1.5), inner));

        const __m128d t = _mm_set1_pd ((double) p.fraction);
        __m128d r = _mm_add_pd (_mm_mul_pd (c3, t), _mm_cvtps_pd (c2));
        r = _mm_add_pd (_mm_mul_pd (r, t), _mm_cvtps_pd (c1));
        r = _mm_add_pd (_mm_mul_pd (r, t), _mm_cvtps_pd (y0));
        return _mm_cvtpd_ps (r);
    }

    // Writes a frame at the slot index points to and moves index on.
    void pushFrame (int& index, float left, float right) noexcept
    {
        const auto slot = (size_t) (2 * index);
        frames[slot] = left;
        frames[slot + 1] = right;

        if (index <= 2)
        {
            frames[slot + 2 * ringSize] = left;
            frames[slot + 2 * ringSize + 1] = right;
        }

        if (++index == ringSize)
            index = 0;
    }

    // Both channels' rings interleaved (left, right per slot): ringSize slots plus copies of
    // slots 0..2 after the end, so a read never wraps inside its four points.
    alignas (16) std::array<float, 2 * (ringSize + 3)> frames {};
    int writeIndex = 0;

    SineLfo sine;
    PlainLinearRamp rateRamp { 44100.0, 0.01f, 2.0f, 441 };
    PlainLinearRamp depthRamp { 44100.0, 0.01f, 0.5f, 441 };
    double sampleRate = 44100.0;
    int delayScale = 1;            // samples in 2 ms
    float rateHz = 2.0f;
    float depth = 0.5f;
    float lastLfo = 0.5f;
    float delaySamples = 3.0f;
    float longestDelay = 3.0f;     // of the last chunk's sweep
    WavetableLfo wander;
    PlainLinearRamp mixRamp { 44100.0, 0.01f, 0.01f, 441 };
};

} // namespace orrin
