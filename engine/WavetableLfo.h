#pragma once

#include "engine/FloatSteps.h"
#include "processor/LinearRamp.h"

#include <juce_core/juce_core.h>

#include <emmintrin.h>

namespace orrin
{

/** A table-reading LFO with a 100 Hz one-pole smoother and a ramped output amount.

    Mode 0 reads a 1024-point sine with linear interpolation; mode 4 reads a two-level
    random table (one level for each half cycle) that is redrawn every time the phase wraps,
    so at 1 Hz a new level arrives every half second and the smoother softens the steps.
    The other modes read tables built once, interpolated like the sine: 1 triangle (0 at the
    start, 1 a quarter cycle in), 2 rising saw, 3 square (1 for the first half, then -1),
    5-7 those three upside down, 8 the constant 1 and 9 the constant -1 (a steady offset of
    the amount, reached through the smoother). Modes outside 0-9 give 0.
    The rate never goes below 0.01 Hz. The random table comes from a
    generator seeded with the time in milliseconds, so two oscillators built in the same
    millisecond wander alike; setSeed() makes a run reproducible.
*/
class WavetableLfo
{
public:
    enum Mode
    {
        sine             = 0,
        triangle         = 1,
        sawUp            = 2,
        square           = 3,
        random           = 4,
        invertedTriangle = 5,
        sawDown          = 6,
        invertedSquare   = 7,
        constantUp       = 8,
        constantDown     = 9
    };

    static constexpr int tableSize = 1024;

    /** Builds the sine table and draws the first random table. */
    WavetableLfo();

    /** Stores the rate, re-times the amount ramp to 10 ms and tunes the smoother to 100 Hz. */
    void prepare (double newSampleRate) noexcept;

    /** Table cycles per second, at least 0.01; the present rate again changes nothing.
        Inline: "Trip" moves the fuzz oscillator's rate every sample. */
    void setRate (float hz) noexcept
    {
        if (hz == rateHz)
            return;

        rateHz = hz > 0.01f ? hz : 0.01f;
        increment = tableLength * rateHz / (float) sampleRate;
    }
    float getRate() const noexcept              { return rateHz; }

    /** Glides the output scale to a new value over the amount ramp. */
    void setAmount (float newAmount) noexcept   { amount.setTarget (newAmount); }
    float getAmount() const noexcept            { return amount.getTarget(); }

    /** Reseeds the generator and redraws the random table. */
    void setSeed (juce::int64 seed) noexcept;

    /** The next n values of nextBipolarValue (random), the same values in the same order. */
    void nextBipolarRandomValues (float* out, int n) noexcept;

    /** For each of n samples: setRate (rates[i]), then nextBipolarValue (sine) into out[i];
        the same values and state as those calls. "Trip" moves the fuzz rate every sample. */
    void nextBipolarSineValuesAtRates (const float* rates, float* out, int n) noexcept;

    /** What the two run classes below share: the oscillator's position, smoother and amount
        in locals for the run, wrapped, smoothed and stored back the oscillator's way. */
    class SmoothedRun
    {
    protected:
        explicit SmoothedRun (WavetableLfo& o) noexcept
            : lfo (o), position (o.phase), level (o.smoothed), outputAmount (o.amount),
              pole (o.smootherPole), input (o.smootherInput), length (o.tableLength)
        {
        }

        /** Brings the position back into the table, calling atEnd() when it ran past the end. */
        template <typename AtEnd>
        void wrapPosition (AtEnd&& atEnd) noexcept
        {
            if (position >= length)
            {
                position -= length;

                if (position >= length)
                    position = 0.0f;

                atEnd();
            }

            if (! (position >= 0.0f))
                position = 0.0f;
        }

        void smooth (float value) noexcept   { level = level * pole + (double) value * input; }

        void finishSmoothed() noexcept
        {
            lfo.phase = position;
            lfo.smoothed = level;
            lfo.amount = outputAmount;
        }

        WavetableLfo& lfo;
        float position;
        double level;
        PlainLinearRamp outputAmount;
        const double pole, input;
        const float length;
    };

    /** nextBipolarRandomValues() one sample at a time, with the state in locals, for a loop
        that runs it beside other oscillators (their recurrences then overlap): next() gives
        the values nextBipolarValue (random) would, finish() stores the state back. Nothing
        else may touch the oscillator between the two. */
    class BipolarRandomRun : private SmoothedRun
    {
    public:
        explicit BipolarRandomRun (WavetableLfo& o) noexcept
            : SmoothedRun (o), step (o.increment)
        {
        }

        float next() noexcept
        {
            wrapPosition ([this] { lfo.fillRandomTable(); });

            const float value = lfo.randomTable[(int) position];
            position += step;
            smooth (value);
            return (float) level * outputAmount.next();
        }

        void finish() noexcept   { finishSmoothed(); }

        // A level lasts half a cycle, and the smoother reaches its fixed point for it long
        // before the half ends (at the fuzz rate's 2.2 Hz, within a quarter of it): from there
        // on, every sample gives the same value until the position leaves its half. These
        // let a caller take such a stretch without the per-sample work.

        /** Whether the next sample, and every one after it while the position stays below
            heldUntil, gives value: the smoother at its fixed point for the level of the half
            the position is in, and the amount settled. */
        bool holds (float& value, float& heldUntil) const noexcept
        {
            if (outputAmount.isRamping() || ! (position >= 0.0f && position < length))
                return false;

            const float half = length * 0.5f;
            const auto tableValue = lfo.randomTable[(int) position];

            if (level * pole + (double) tableValue * input != level)
                return false;

            value = (float) level * outputAmount.getTarget();
            heldUntil = position < half ? half : length;
            return true;
        }

        float getPosition() const noexcept  { return position; }
        float getStep() const noexcept      { return step; }

        /** Takes the samples that holds() said give its value, up to (not including) position p. */
        void skipHeldTo (float p) noexcept  { position = p; }

    private:
        const float step;
    };

    /** nextBipolarSineValuesAtRates() one sample at a time, in the same way: next (rate) is
        setRate (rate) and then nextBipolarValue (sine). */
    class BipolarSineRun : private SmoothedRun
    {
    public:
        explicit BipolarSineRun (WavetableLfo& o) noexcept
            : SmoothedRun (o), rate (o.rateHz), step (o.increment),
              rateScale ((float) o.sampleRate), table (o.sineTable)
        {
        }

        /** Whether the amount stands still (for the rest of the run): next<true>() may then
            take it for granted. */
        bool isSteady() const noexcept   { return ! outputAmount.isRamping(); }

        template <bool steady = false>
        float next (float hz) noexcept
        {
            setRate (hz);
            return (float) nextLevel() * (steady ? outputAmount.getTarget() : outputAmount.next());
        }

        // next() in two halves, for a caller that scales the levels later, several at once,
        // and while the rate holds, sets it once: setRate (hz), then nextLevel() gives the
        // smoothed level that next() would scale by the amount (steady: its target).

        void setRate (float hz) noexcept
        {
            if (hz != rate)
            {
                rate = hz > 0.01f ? hz : 0.01f;
                step = length * rate / rateScale;
            }
        }

        /** Whether the next n positions, the rate held, all lie inside the table (none needs
            the wrap): the position and step are not negative, and the position n steps on
            stays clear of the end by more than the rounding of n additions can make up. */
        bool staysInTable (int n) const noexcept
        {
            return position >= 0.0f && step >= 0.0f && (double) position + (double) n * (double) step + 0.01 < (double) length;
        }

        template <bool inTable = false>
        double nextLevel() noexcept
        {
            if constexpr (! inTable)
                wrapPosition ([] {});

            const int index = (int) position;
            const float frac = position - (float) index;
            position += step;

            smooth (table[index] * (1.0f - frac) + table[index + 1] * frac);
            return level;
        }

        float getSteadyAmount() const noexcept   { return outputAmount.getTarget(); }

        void finish() noexcept
        {
            finishSmoothed();
            lfo.rateHz = rate;
            lfo.increment = step;
        }

    private:
        float rate, step;
        const float rateScale;
        const float* table;
    };

    float getIncrement() const noexcept         { return increment; }
    float getPhase() const noexcept             { return phase; }
    double getSmootherPole() const noexcept     { return smootherPole; }
    double getSmootherInput() const noexcept    { return smootherInput; }
    double getSampleRate() const noexcept       { return sampleRate; }
    float getSineEntry (int index) const noexcept   { return sineTable[index]; }
    float getRandomEntry (int index) const noexcept { return randomTable[index]; }

    /** One sample in -amount..amount. */
    float nextBipolarValue (int mode) noexcept  { return (float) smooth (mode) * amount.next(); }

    /** One sample in 0..amount. */
    float nextUnipolarValue (int mode) noexcept { return ((float) smooth (mode) + 1.0f) * 0.5f * amount.next(); }

    /** The next n values of nextUnipolarValue (random), the same values in the same order. */
    void nextUnipolarRandomValues (float* out, int n) noexcept;

    /** When the next n values of nextUnipolarValue (random) are all one value (the smoother
        held at its level for all of them and the amount settled), takes them and gives that
        value; otherwise changes nothing and returns false. */
    bool nextSteadyUnipolarRandomValue (float& value, int n) noexcept;

    /** The same, asked chunk after chunk: runs keeps what the position's steps need between
        the questions. (Inline: the delay asks once per chunk, and the call cost more than
        the usual answer.) */
    bool nextSteadyUnipolarRandomValue (float& value, int n, ExactRuns& runs) noexcept
    {
        // RandomRun's look at the held smoother, from the fields themselves: the half the
        // position is in gives the level the smoother must sit at.
        const float position = phase;

        if (amount.isRamping() || n <= 0 || ! (position >= 0.0f && position < tableLength))
            return false;

        const bool first = position < tableLength * 0.5f;
        const double input = (double) randomTable[first ? 0 : tableSize / 2] * smootherInput;

        if (smoothed * smootherPole + input != smoothed)
            return false;

        // Nearly always one exact run takes all n, its last start still inside the half: the
        // additions land where advanceWhileBelow() would take them.
        const float end = first ? tableLength * 0.5f : tableLength;
        double jump = 0.0;

        if (runs.whole (position, increment, n, jump) && (double) position + (n - 1) * jump < (double) end)
        {
            phase = (float) ((double) position + n * jump);
            value = ((float) smoothed + 1.0f) * 0.5f * amount.getTarget();
            return true;
        }

        return nextSteadyUnipolarRandomValue (value, n);
    }

    /** The same for two oscillators at once, in one loop: their recurrences run side by side. */
    static void nextUnipolarRandomValues (WavetableLfo& a, WavetableLfo& b, float* outA, float* outB, int n) noexcept;

    /** Two oscillators' random mode taken one sample at a time, side by side in registers
        (the positions in two float lanes, the smoothed levels in a double pair): next() gives
        nextUnipolarValue (random) of each, the same values in the same order. It lets a
        caller run these recurrences inside its own per-sample loop, where they overlap the
        caller's chain instead of adding a loop of their own. Only while neither amount
        ramps (canRun()); finish() hands the state back.
    */
    class UnipolarRandomPair;

private:
    double smooth (int mode) noexcept
    {
        float position = phase;

        if (position >= tableLength)
        {
            position -= tableLength;

            // 1024 itself would read the guard point's neighbour past the end.
            if (position >= tableLength)
                position = 0.0f;

            phase = position;

            if (mode == random)
                fillRandomTable();
        }

        if (! (position >= 0.0f))   // a NaN phase from a broken rate: start over
            position = 0.0f;

        const int index = (int) position;
        const float frac = position - (float) index;
        phase = position + increment;

        float value = 0.0f;

        if (mode == sine)
            value = sineTable[index] * (1.0f - frac) + sineTable[index + 1] * frac;
        else if (mode == random)
            value = randomTable[index];
        else if (const auto shape = shapeFor (mode); shape.table != nullptr)
            value = shape.sign * (shape.table[index] * (1.0f - frac) + shape.table[index + 1] * frac);

        smoothed = smoothed * smootherPole + (double) value * smootherInput;
        return smoothed;
    }

    void fillRandomTable() noexcept;

    // The random mode over a block: the smoother's outputs first, with the phase and the
    // smoother in locals, then the unipolar mapping and the amount.
    struct RandomRun
    {
        explicit RandomRun (WavetableLfo& o) noexcept
            : lfo (o), position (o.phase), level (o.smoothed), pole (o.smootherPole), input (o.smootherInput),
              step (o.increment)
        {
            readLevels();
        }

        // The table holds one level for each half cycle (fillRandomTable() is its only
        // writer), so the half the position is in picks the level, as reading the table at
        // the position's whole part would.
        void readLevels() noexcept
        {
            firstHalf = (double) lfo.randomTable[0] * input;
            secondHalf = (double) lfo.randomTable[tableSize / 2] * input;
        }

        double next() noexcept
        {
            if (! (position >= 0.0f && position < lfo.tableLength))
                wrap();

            const double value = position < lfo.tableLength * 0.5f ? firstHalf : secondHalf;
            position += step;
            level = level * pole + value;
            return level;
        }

        // The smoother has reached its fixed point for the level of the half the position is
        // in: until the position leaves that half, every sample gives the same level again.
        // The end of that half, or 0 when the smoother is still moving (or the position is
        // out of range) and each sample must be computed.
        float heldUntil() const noexcept
        {
            const float half = lfo.tableLength * 0.5f;

            if (! (position >= 0.0f && position < lfo.tableLength))
                return 0.0f;

            const bool first = position < half;
            const double value = first ? firstHalf : secondHalf;
            return level * pole + value == level ? (first ? half : lfo.tableLength) : 0.0f;
        }

        void wrap() noexcept
        {
            if (position >= lfo.tableLength)
            {
                position -= lfo.tableLength;

                if (position >= lfo.tableLength)
                    position = 0.0f;

                lfo.fillRandomTable();
                readLevels();
            }

            if (! (position >= 0.0f))   // a NaN phase from a broken rate: start over
                position = 0.0f;
        }

        void finish (const double* levels, float* out, int n) noexcept
        {
            lfo.phase = position;
            lfo.smoothed = level;

            float amounts[maxBlock];
            readRamp (lfo.amount, amounts, n);

            for (int i = 0; i < n; ++i)
                out[i] = ((float) levels[i] + 1.0f) * 0.5f * amounts[i];
        }

        WavetableLfo& lfo;
        float position;
        double level;
        const double pole, input;
        const float step;
        double firstHalf = 0.0, secondHalf = 0.0;
    };

    static constexpr int maxBlock = 64;

    template <typename Ramp>
    static void readRamp (Ramp& ramp, float* values, int n) noexcept
    {
        if (! ramp.isRamping())
        {
            std::fill (values, values + n, ramp.getTarget());
            return;
        }

        for (int i = 0; i < n; ++i)
            values[i] = ramp.next();
    }

    // The table a shape mode reads and which way up; no table for sine, random and the
    // modes outside 0-9.
    struct Shape { const float* table; float sign; };

    Shape shapeFor (int mode) const noexcept
    {
        switch (mode)
        {
            case triangle:          return { triangleTable, 1.0f };
            case sawUp:             return { sawTable, 1.0f };
            case square:            return { squareTable, 1.0f };
            case invertedTriangle:  return { triangleTable, -1.0f };
            case sawDown:           return { sawTable, -1.0f };
            case invertedSquare:    return { squareTable, -1.0f };
            case constantUp:        return { constantTable, 1.0f };
            case constantDown:      return { constantTable, -1.0f };
            default:                return { nullptr, 0.0f };
        }
    }

    float tableLength = (float) tableSize;
    double smootherInput = 0.9408354887059224;     // 1 - pole
    double smootherPole = 0.059164511294077585;    // exp (-2 pi 100 / rate) once prepared
    double smoothed = 0.0;
    float phase = 0.0f;                            // table position, 0..1024
    float rateHz = 1.0f;
    double sampleRate = 44100.0;
    float increment = 1024.0f / 44100.0f;          // table positions per sample
    PlainLinearRamp amount { 44100.0, 0.01f, 1.0f, 441 };
    float sineTable[tableSize + 1];
    float randomTable[tableSize + 1];
    float triangleTable[tableSize + 1];
    float sawTable[tableSize + 1];
    float squareTable[tableSize + 1];
    float constantTable[tableSize + 1];
    juce::Random generator;
};

class WavetableLfo::UnipolarRandomPair
{
public:
    static bool canRun (const WavetableLfo& a, const WavetableLfo& b) noexcept
    {
        // With positions and steps of at least 0 a position only leaves the table at its end
        // (or as NaN), which makes next()'s range check one comparison.
        return ! a.amount.isRamping() && ! b.amount.isRamping()
            && a.phase >= 0.0f && b.phase >= 0.0f && a.increment >= 0.0f && b.increment >= 0.0f;
    }

    UnipolarRandomPair (WavetableLfo& a, WavetableLfo& b) noexcept
        : lfoA (a), lfoB (b),
          step (_mm_setr_ps (a.increment, b.increment, 0.0f, 0.0f)),
          length (_mm_setr_ps (a.tableLength, b.tableLength, 1.0f, 1.0f)),
          half (_mm_setr_ps (a.tableLength * 0.5f, b.tableLength * 0.5f, 0.0f, 0.0f)),
          pole (_mm_setr_pd (a.smootherPole, b.smootherPole)),
          amount (_mm_setr_ps (a.amount.getTarget(), b.amount.getTarget(), 0.0f, 0.0f)),
          position (_mm_setr_ps (a.phase, b.phase, 0.0f, 0.0f)),
          level (_mm_setr_pd (a.smoothed, b.smoothed)),
          levels (levelsOf (a, b))
    {
        // A position outside the table (NaN) lies below no end: the first next() wraps it.
        aim();
    }

    /** Lanes 0 and 1: the next values of the two oscillators.

        A level lasts half a cycle, so the smoothers' input only changes where a position
        crosses into the other half or wraps: one comparison per sample against the end of
        the half each position is in finds those. A smoother that has reached its fixed point
        gives the same level again from its recurrence, so it simply runs on. */
    __m128 next() noexcept
    {
        // Lanes 2 and 3 sit at 0, below an end of 1.
        if (_mm_movemask_ps (_mm_cmplt_ps (position, halfEnd)) != 15)
        {
            // At the table's end (or broken): the per-sample path's wrap and redraw first.
            if (_mm_movemask_ps (_mm_cmplt_ps (position, length)) != 15)
            {
                const auto wrapped = wrap (lfoA, lfoB, position);
                position = wrapped.position;
                levels = wrapped.levels;
            }

            aim();
        }

        position = _mm_add_ps (position, step);
        level = _mm_add_pd (_mm_mul_pd (level, pole), value);
        const auto single = _mm_cvtpd_ps (level);
        return _mm_mul_ps (_mm_mul_ps (_mm_add_ps (single, _mm_set1_ps (1.0f)), _mm_set1_ps (0.5f)), amount);
    }

    void finish() noexcept
    {
        alignas (16) float positions[4];
        _mm_store_ps (positions, position);
        lfoA.phase = positions[0];
        lfoB.phase = positions[1];
        lfoA.smoothed = _mm_cvtsd_f64 (level);
        lfoB.smoothed = _mm_cvtsd_f64 (_mm_unpackhi_pd (level, level));
    }

private:
    // Each oscillator's two levels times its smoother's input, as RandomRun reads them.
    struct Levels { __m128d firstHalf, secondHalf; };
    struct Wrapped { __m128 position; Levels levels; };

    static Levels levelsOf (const WavetableLfo& a, const WavetableLfo& b) noexcept
    {
        constexpr auto middle = tableSize / 2;
        return { _mm_setr_pd ((double) a.randomTable[0] * a.smootherInput, (double) b.randomTable[0] * b.smootherInput),
                 _mm_setr_pd ((double) a.randomTable[middle] * a.smootherInput, (double) b.randomTable[middle] * b.smootherInput) };
    }

    // Out of line and by value: the pair's own state then never leaves registers.
    static Wrapped wrap (WavetableLfo& a, WavetableLfo& b, __m128 position) noexcept;

    // The level of the half each position is in, and where that half ends.
    void aim() noexcept
    {
        const auto first = _mm_cmplt_ps (position, half);
        const auto firstWide = _mm_castps_pd (_mm_unpacklo_ps (first, first));
        value = _mm_or_pd (_mm_and_pd (firstWide, levels.firstHalf), _mm_andnot_pd (firstWide, levels.secondHalf));
        halfEnd = _mm_or_ps (_mm_and_ps (first, half), _mm_andnot_ps (first, length));
    }

    WavetableLfo& lfoA;
    WavetableLfo& lfoB;
    const __m128 step, length, half;
    const __m128d pole;
    const __m128 amount;
    __m128 position, halfEnd;
    __m128d level, value;
    Levels levels;
};

} // namespace orrin
