#pragma once

#include "processor/LinearRamp.h"

#include <juce_core/juce_core.h>

#include <emmintrin.h>

namespace orrin
{

/** The "Trip" oscillator: a phase accumulator with a gliding frequency.

    Waveform 1 is a triangle that starts at 0 and rises to 1 a quarter cycle in; waveform 9
    is a sample-and-hold that draws a new level in -1..1 whenever the phase crosses 0 or
    width x 2 pi (twice per cycle), never repeating the level it holds unless the one
    redraw matches it again. The others, all in -1..1 over one cycle: 0 sine, 2 rising saw,
    3 falling saw, 4 pulse (1 before width x 2 pi, then -1), 5 half a cosine falling from
    1 to -1, 6 the same rising, 7 an exponential rise from -1 (slow start, steep end), 8 an
    exponential fall from 1 (steep start, slow end), 10 a new random level every cycle
    reached smoothly through two one-pole filters tuned to the frequency. Any other number
    gives 0.
    Frequency changes glide over 2205 samples at any rate. resetPhase() locks the phase to
    a host time once per block. Frequencies are limited to 0..half the rate so the phase
    wrap stays a single subtraction.
*/
class Lfo
{
public:
    enum Waveform
    {
        sine            = 0,
        triangle        = 1,
        sawUp           = 2,
        sawDown         = 3,
        pulse           = 4,
        halfCosineDown  = 5,
        halfCosineUp    = 6,
        exponentialRise = 7,
        exponentialFall = 8,
        sampleAndHold   = 9,
        smoothRandom    = 10
    };

    /** Seeds the sample-and-hold source from the system. */
    Lfo();

    /** Stores the rate, takes one frequency step, settles the output amount and restarts the phase at 0. */
    void prepare (double newSampleRate) noexcept;

    /** Glides to a new frequency in Hz; the present frequency again changes nothing. */
    void setFrequency (double hz) noexcept;
    double getFrequency() const noexcept     { return frequencyHz; }

    /** Selects the waveform (the engine uses 1 triangle and 9 sample-and-hold). */
    void setWaveform (int newWaveform) noexcept { waveform = newWaveform; }
    int getWaveform() const noexcept         { return waveform; }

    /** Sets the phase to the host position: round (seconds x rate) x increment + offset, wrapped to 0..2 pi. */
    void resetPhase (double seconds, double offsetRadians) noexcept;

    /** Reseeds the sample-and-hold source, for reproducible runs. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    /** Width of the first sample-and-hold segment as a fraction of the cycle. */
    void setWidth (float newWidth) noexcept  { width = newWidth; }
    float getWidth() const noexcept          { return width; }

    double getPhase() const noexcept         { return phaseRadians; }
    double getIncrement() const noexcept     { return incrementRadians; }
    double getSampleRate() const noexcept    { return sampleRate; }
    float getHeldValue() const noexcept      { return held; }
    const PlainLinearRamp& getFrequencyRamp() const noexcept { return frequencyRamp; }

    /** The next n values of nextValue(), the same values in the same order. */
    void nextValues (float* out, int n) noexcept;

    /** nextValue() of the triangle with the oscillator's state in locals, for a loop that
        runs it beside other oscillators (their recurrences then overlap): next() gives the
        values nextValue() would, finish() stores the state back. Only for the triangle;
        nothing else may touch the oscillator between the two. */
    class TriangleRun
    {
    public:
        explicit TriangleRun (Lfo& o) noexcept
            : lfo (o), frequency (o.frequencyRamp), outputAmount (o.amount), phase (o.phaseRadians),
              increment (o.incrementRadians), started (o.cycleStarted), rate (o.sampleRate), toUnit (o.inversePi)
        {
        }

        /** Whether neither the frequency nor the amount glides: both then stand still for
            the rest of the run, which next<true>() may take for granted. */
        bool isSteady() const noexcept   { return ! frequency.isRamping() && ! outputAmount.isRamping(); }

        template <bool steady = false>
        float next() noexcept
        {
            if (! steady && frequency.isRamping())
                increment = (double) frequency.next() * twoPi / rate;

            const float value = triangleAt (phase, toUnit);
            advancePhase (phase, increment, started);
            return (steady ? outputAmount.getTarget() : outputAmount.next()) * value;
        }

        /** For a steady run (isSteady()): the phase next() would read its value at, then
            the step next() takes; triangleValues() gives the values later, several at once. */
        template <bool inCycle = false>
        double nextPhase() noexcept
        {
            const double p = phase;

            if constexpr (inCycle)
                phase += increment;
            else
                advancePhase (phase, increment, started);

            return p;
        }

        /** For a steady run: whether the next n steps all stay below 2 pi (none wraps), with
            room to spare for the rounding of n additions; nextPhase<true>() may then leave
            out the wrap. */
        bool staysInCycle (int n) const noexcept
        {
            return phase >= 0.0 && increment >= 0.0 && phase + (double) n * increment + 1.0e-9 < twoPi;
        }

        /** The amount a steady run scales its values by. */
        float getSteadyAmount() const noexcept   { return outputAmount.getTarget(); }

        /** The triangle's values at four phases (two pairs), lane for lane what next()
            computes from one: the same operations in the same precision, with the two
            branches taken as masks. */
        __m128 valuesAt (__m128d phases01, __m128d phases23) const noexcept
        {
            const auto quarter = _mm_set1_pd (pi * 0.5), cycle = _mm_set1_pd (twoPi);
            const auto half = _mm_set1_pd (pi), unit = _mm_set1_pd (toUnit);

            auto wrapped = [&] (__m128d p)
            {
                const auto c = _mm_add_pd (p, quarter);
                return _mm_sub_pd (c, _mm_and_pd (_mm_cmpge_pd (c, cycle), cycle));
            };

            const auto c01 = wrapped (phases01), c23 = wrapped (phases23);
            const auto d = _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (c01, unit)), _mm_cvtpd_ps (_mm_mul_pd (c23, unit)));

            // A double lane's mask is all ones or all zeros: either of its halves is the float mask.
            const auto rising = _mm_shuffle_ps (_mm_castpd_ps (_mm_cmplt_pd (c01, half)),
                                                _mm_castpd_ps (_mm_cmplt_pd (c23, half)), _MM_SHUFFLE (2, 0, 2, 0));
            const auto twice = _mm_add_ps (d, d);
            return _mm_or_ps (_mm_and_ps (rising, _mm_sub_ps (twice, _mm_set1_ps (1.0f))),
                              _mm_andnot_ps (rising, _mm_sub_ps (_mm_set1_ps (3.0f), twice)));
        }

        /** valuesAt() of one phase. */
        float valueAt (double p) const noexcept   { return triangleAt (p, toUnit); }

        void finish() noexcept
        {
            lfo.frequencyRamp = frequency;
            lfo.amount = outputAmount;
            lfo.phaseRadians = phase;
            lfo.incrementRadians = increment;
            lfo.cycleStarted = started;
        }

    private:
        Lfo& lfo;
        PlainLinearRamp frequency, outputAmount;
        double phase, increment;
        bool started;
        const double rate, toUnit;
    };

    /** One output sample in -1..1, then advances the phase. */
    float nextValue() noexcept
    {
        if (frequencyRamp.isRamping())
            incrementRadians = (double) frequencyRamp.next() * twoPi / sampleRate;

        const float value = waveformValue (phaseRadians);

        advancePhase (phaseRadians, incrementRadians, cycleStarted);
        return amount.next() * value;
    }

private:
    /** One step of the phase, wrapped into 0..2 pi; a wrap starts a new cycle. */
    static void advancePhase (double& phase, double increment, bool& started) noexcept
    {
        phase += increment;

        if (phase >= twoPi)
        {
            phase -= twoPi;
            started = true;

            // Only after a rate drop below twice the frequency can one step span a whole cycle.
            if (phase >= twoPi)
                phase = std::fmod (phase, twoPi);
        }
    }

    static constexpr double pi = 3.14159265358979323846;
    static constexpr double twoPi = 2.0 * pi;

    static float triangleAt (double p, double toUnit) noexcept
    {
        double c = p + pi * 0.5;
        if (c >= twoPi)
            c -= twoPi;

        const float d = (float) (c * toUnit);
        return c < pi ? 2.0f * d - 1.0f : 3.0f - 2.0f * d;
    }

    float waveformValue (double p) noexcept
    {
        switch (waveform)
        {
            case triangle:
                return triangleAt (p, inversePi);

            case sampleAndHold:
            {
                const int side = p < (double) width * twoPi ? 1 : -1;

                if (side != lastEdge)
                {
                    lastEdge = side;
                    float v = (random.nextFloat() - 0.5f) * 2.0f;

                    if (v == held)
                        v = (random.nextFloat() - 0.5f) * 2.0f;

                    held = v;
                }

                return held;
            }

            default:
                // Out of line: the engine's two waveforms keep a short inline path.
                return otherWaveformValue (p);
        }
    }

    float otherWaveformValue (double p) noexcept;

    static constexpr double curve = 4.0;        // steepness of the exponential waveforms

    double sampleRate = 44100.0;
    double frequencyHz = 1.0;
    int waveform = sine;
    double incrementRadians = twoPi / 44100.0;   // per sample
    double phaseRadians = 0.0;                  // 0..2 pi
    float width = 0.5f;
    double inversePi = 1.0 / pi;
    PlainLinearRamp amount { 44100.0, 1.0f, 1.0f, 441 };
    int lastEdge = -1;                          // +1 before the width split, -1 after it
    float held = 0.0f;
    juce::Random random;
    PlainLinearRamp frequencyRamp { 44100.0, 1.0f, 1.0f, 2205 };

    // The smoothed random waveform: the level drawn at the start of each cycle, the two
    // filter stages that follow it, and their pole for the increment it was computed at.
    bool cycleStarted = true;
    double randomLevel = 0.0;
    double smoothedOnce = 0.0, smoothedTwice = 0.0;
    double smoothingIncrement = -1.0;
    double smoothingPole = 0.0;
};

} // namespace orrin
