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
    WavetableLfo& getWander() noexcept    { wanderHold.valid = false; return wander; }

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

    /** The same, with each input frame first scaled by its own pair of gains (inputGains:
        left and right interleaved, 2 x numSamples of them), bit for bit as a pass of
        left[i] *= inputGains[2i], right[i] *= inputGains[2i + 1] before the block would:
        on the usual path the products go straight into the ring as it is written. */
    void processBlock (float* left, float* right, int numSamples, float level, const float* inputGains) noexcept;

private:
    static constexpr int chunkSize = 64;

    // The delays of n samples at a steady, wet mix (nextDelay for each, without the mix).
    // (These two, and nothing else, run once per chunk of processBlock(): inlined there, the
    // chunk's set-up is shared instead of repeated behind two calls.)
    forcedinline void sweepChunk (float* delays, int n) noexcept;

    // The delays (and lastLfo, and the longest of them in longestDelay) for n samples' sine
    // phases and depths.
    void delaysFrom (const float* phases, const float* depths, float* delays, int n) noexcept;

    // The same for a depth that holds for all n samples. (Nearly every chunk's: inlined
    // into it, with the step below, so that the chunk pays for no calls.)
    forcedinline void delaysFrom (const float* phases, float depth, float* delays, int n) noexcept;

    template <typename FourDepthsAt, typename DepthAt>
    forcedinline void delaysFromDepths (const float* phases, FourDepthsAt&& fourDepthsAt, DepthAt&& depthAt, float* delays, int n) noexcept;

    // A chunk's audio at its delays: read and push frame by frame, or (when no read can reach
    // the chunk's own frames in the ring) push all first and read two frames at a time.
    void readChunkInTurn (float* l, float* r, const float* delays, int n) noexcept;
    forcedinline void readChunkAfterPushing (float* l, float* r, const float* delays, int n, float level,
                                             const float* gains) noexcept;

    // Writes a chunk's frames into the ring, each interleaved two frames through scaled (the
    // first one's index, the two frames), each single value through scaledOne (its
    // interleaved index, value).
    template <typename Scaled, typename ScaledOne>
    forcedinline void pushChunk (const float* l, const float* r, int n, Scaled&& scaled, ScaledOne&& scaledOne) noexcept;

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
            wanderHold.valid = false;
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
        right. The chunk's reads go through cubic() two frames at a time, the second frame
        in lanes 2 and 3, with the very same arithmetic. */
    __m128 readFrame (ReadPoint p) const noexcept
    {
        const float* at = frames.data() + 2 * p.index;
        const auto points = [at] (int offset) { return _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (at + offset)); };
        return cubic (points (0), points (2), points (4), points (6), _mm_set1_ps (p.fraction));
    }

    /** The cubic through ym1, y0, y1, y2 (the points before, at and after the read, then
        the next) at t past y0, lane by lane, in single precision: its rounding stays some
        140 dB below the signal, and the read position, which decides the sound, is not
        touched by it. Horner's form, with the differences in the order the coefficients need. */
    static __m128 cubic (__m128 ym1, __m128 y0, __m128 y1, __m128 y2, __m128 t) noexcept
    {
        const auto c1 = _mm_mul_ps (_mm_sub_ps (y1, ym1), _mm_set1_ps (0.5f));
        auto c2 = _mm_sub_ps (ym1, _mm_mul_ps (_mm_set1_ps (2.5f), y0));
        c2 = _mm_add_ps (c2, _mm_mul_ps (_mm_set1_ps (2.0f), y1));
        c2 = _mm_sub_ps (c2, _mm_mul_ps (_mm_set1_ps (0.5f), y2));
        const auto c3 = _mm_sub_ps (_mm_mul_ps (_mm_sub_ps (y2, ym1), _mm_set1_ps (0.5f)),
                                    _mm_mul_ps (_mm_set1_ps (1.5f), _mm_sub_ps (y1, y0)));

        auto r = _mm_add_ps (_mm_mul_ps (c3, t), c2);
        r = _mm_add_ps (_mm_mul_ps (r, t), c1);
        return _mm_add_ps (_mm_mul_ps (r, t), y0);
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
    ExactRuns sineRuns;            // the sine's phase steps, kept from chunk to chunk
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
    ExactRuns wanderRuns;          // the wander's position steps, kept from chunk to chunk
    WavetableLfo::SteadyHold wanderHold;   // the wander's last steady answer, while only the sweep moves it
    PlainLinearRamp mixRamp { 44100.0, 0.01f, 0.01f, 441 };
};

} // namespace orrin
