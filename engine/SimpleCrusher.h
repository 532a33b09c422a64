#pragma once

#include "engine/EffectProcessor.h"
#include "processor/LinearRamp.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace orrin
{

/** Bit-depth and sample-rate reducer with ramped controls.

    The bit control b (0..1) gives 24 - 22b bits, limited to 2..24; the downsample control
    d (0..1) holds each new value for trunc (49d + 1) samples, limited to 0..50. Samples are
    quantised on (x + 1) x (2^bits - 1) with halves rounded away from zero, so 0 and -1 pass
    exactly. Both controls glide over 10 ms ramps; the level count is only recomputed when
    the bit depth changes.
*/
class SimpleCrusher final : public EffectProcessor
{
public:
    SimpleCrusher() noexcept = default;

    /** Settles both ramps for the rate, clears the hold, and derives bits and hold from the targets. */
    void prepare (double sampleRate) noexcept override;

    /** Glides the normalised "Crusher Bits" value (0 = 24 bits, 1 = 2 bits). */
    void setBitsTarget (float normalised) noexcept       { bitsRamp.setTarget (normalised); }
    float getBitsTarget() const noexcept                 { return bitsRamp.getTarget(); }

    /** Glides the normalised "Crusher Downsample" value (0 = every sample, 1 = hold 50). */
    void setDownsampleTarget (float normalised) noexcept { downsampleRamp.setTarget (normalised); }
    float getDownsampleTarget() const noexcept           { return downsampleRamp.getTarget(); }

    void setOutputGain (float gain) noexcept             { outputGain = gain; }
    float getOutputGain() const noexcept                 { return outputGain; }

    int getBits() const noexcept                         { return bits; }
    int getLevels() const noexcept                       { return levels; }
    float getHoldSamples() const noexcept                { return holdSamples; }

    /** True while the crusher is settled at 24 bits, every sample and unit gain: then its
        output differs from its input by no more than the rounding of a 24-bit quantiser
        (below -138 dBFS), and a caller may leave it out. Its state needs no upkeep then:
        with a hold of one sample every call replaces the held values. */
    bool isTransparent() const noexcept
    {
        return bits >= 24 && holdSamples <= 1.0f && outputGain == 1.0f
            && ! bitsRamp.isRamping() && ! downsampleRamp.isRamping();
    }

    /** The values held for the next samples are zero: silence in gives silence out (a
        quantised 0 is 0 at any depth). */
    bool holdsSilence() const noexcept { return heldLeft == 0.0f && heldRight == 0.0f; }

    /** Crushes one stereo sample in place. */
    void process (float& left, float& right) noexcept override
    {
        if (bitsRamp.isRamping())
        {
            const int n = bitsFor (bitsRamp.next());

            if (n != bits)
            {
                bits = n;
                levels = (1 << bits) - 1;
            }
        }

        if (downsampleRamp.isRamping())
            holdSamples = holdFor (downsampleRamp.next());

        const float crushedLeft = quantise (left);
        const float crushedRight = quantise (right);

        if (holdSamples <= (float) ++counter)
        {
            heldLeft = crushedLeft;
            heldRight = crushedRight;
            counter = 0;
        }

        left = heldLeft * outputGain;
        right = heldRight * outputGain;
    }

    /** The longest run processRun() takes. */
    static constexpr int maxRunLength = 64;

    /** process() on each frame of a run of 0..maxRunLength frames, from the inputs into
        the outputs. */
    void processRun (const float* left, const float* right, float* crushedLeft, float* crushedRight, int n) noexcept;

    /** process() on each frame of a run of 0..maxRunLength frames, each output then mixed
        into its input in place: x dry + crushed x amount. */
    void processRunMixed (float* left, float* right, int n, float dry, float amount) noexcept;

    /** quantise() on a run of values at the current depth. Halves round away from zero,
        as std::round does, without a library call per value. */
    void quantiseRun (const float* in, float* out, int n) const noexcept;

private:
    // A settled run holding each value for hold (> 1) frames.
    template <typename Write>
    void holdRun (const float* left, const float* right, int hold, int n, Write&& write) noexcept;

    // trunc (24 - 22b) limited to 2..24; limiting before the integer conversion keeps
    // out-of-range and NaN controls defined (NaN gives 24).
    static int bitsFor (float b) noexcept
    {
        return (int) std::max (2.0f, std::min (24.0f, std::trunc (24.0f - 22.0f * b)));
    }

    // trunc (49d + 1), 0 when negative, at most 50 so the counter always comes round.
    static float holdFor (float d) noexcept
    {
        return std::max (0.0f, std::min (50.0f, std::trunc (49.0f * d + 1.0f)));
    }

    float quantise (float x) const noexcept
    {
        const float scale = (float) levels;
        return std::round ((x + 1.0f) * scale) / scale - 1.0f;
    }

    float outputGain = 1.0f;
    int bits = 23;
    int levels = 8388607;            // 2^bits - 1
    float holdSamples = 1.0f;        // samples per held value
    int counter = 0;                 // samples since the last new value
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
    PlainLinearRamp bitsRamp { 44100.0, 0.01f, 0.01f, 441 };
    PlainLinearRamp downsampleRamp { 44100.0, 0.01f, 0.01f, 441 };
};

} // namespace orrin
