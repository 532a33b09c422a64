#pragma once

#include "engine/SineLfo.h"
#include "engine/WavetableLfo.h"
#include "processor/LinearRamp.h"

#include <algorithm>
#include <array>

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
    bool isSilent() const noexcept        { return ringLeft.isSilent() && ringRight.isSilent(); }

    /** Processes one stereo sample in place. */
    void processSample (float& left, float& right) noexcept
    {
        const float m = mixRamp.next();

        if (m > 0.0f)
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

        delay = std::min (delay, (float) (ringSize - 1));
        delaySamples = delay;

        const float outLeft = ringLeft.read (delay);
        ringLeft.push (left);
        const float outRight = ringRight.read (delay);
        ringRight.push (right);

        if (m > 0.0f)
        {
            left = outLeft;
            right = outRight;
        }
    }

private:
    /** One channel's ring: size slots plus copies of slots 0..2 after the end. */
    struct Ring
    {
        float read (float delay) const noexcept
        {
            float pos = (float) (writeIndex - 1) - delay;

            if (pos < 0.0f)
                pos += (float) ringSize;

            if (pos >= (float) ringSize)   // a tiny negative plus the size can round up to it
                pos -= (float) ringSize;

            const int i = (int) pos;
            const float t = pos - (float) i;
            const float ym1 = samples[(size_t) i];
            const float y0 = samples[(size_t) i + 1];
            const float y1 = samples[(size_t) i + 2];
            const float y2 = samples[(size_t) i + 3];

            const float c0 = y0;
            const float c1 = (y1 - ym1) * 0.5f;
            const float c2 = ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
            const double c3 = (double) (y2 - ym1) * 0.5 + 1.5 * (double) (y0 - y1);

            return (float) (((c3 * t + c2) * t + c1) * t + c0);
        }

        bool isSilent() const noexcept
        {
            for (const auto x : samples)
                if (x != 0.0f)
                    return false;

            return true;
        }

        void push (float x) noexcept
        {
            samples[(size_t) writeIndex] = x;

            if (writeIndex <= 2)
                samples[(size_t) (writeIndex + ringSize)] = x;

            if (++writeIndex == ringSize)
                writeIndex = 0;
        }

        std::array<float, ringSize + 3> samples {};
        int writeIndex = 0;
    };

    SineLfo sine;
    Ring ringLeft, ringRight;
    PlainLinearRamp rateRamp { 44100.0, 0.01f, 2.0f, 441 };
    PlainLinearRamp depthRamp { 44100.0, 0.01f, 0.5f, 441 };
    double sampleRate = 44100.0;
    int delayScale = 1;            // samples in 2 ms
    float rateHz = 2.0f;
    float depth = 0.5f;
    float lastLfo = 0.5f;
    float delaySamples = 3.0f;
    WavetableLfo wander;
    PlainLinearRamp mixRamp { 44100.0, 0.01f, 0.01f, 441 };
};

} // namespace orrin
