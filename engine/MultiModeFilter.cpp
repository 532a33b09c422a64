#include "engine/MultiModeFilter.h"

#include "engine/FilterMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>

namespace orrin
{
namespace
{
    // Bits, not values: +0 and -0 (or two NaNs) can lead different ways.
    template <typename Value>
    bool sameBits (Value a, Value b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (Value)) == 0;
    }

    // Two ramps that get the same targets and advance together give the same values from
    // here on. Step and countdown only matter while a ramp runs; an idle one gives its
    // target, and its current value is where the next ramp starts.
    bool rampsMoveAlike (const LinearRamp& a, const LinearRamp& b) noexcept
    {
        if (a.length.load() != b.length.load() || ! sameBits (a.current.load(), b.current.load())
            || ! sameBits (a.target.load(), b.target.load()))
            return false;

        const auto running = a.isRamping();

        if (running != b.isRamping())
            return false;

        return ! running || (a.countdown.load() == b.countdown.load() && sameBits (a.step.load(), b.step.load()));
    }
} // namespace

void MultiModeFilter::prepare (double newSampleRate) noexcept
{
    // Same rate: keep running glides running (hosts re-prepare without a rate change).
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    maxCutoffHz = std::min (22000.0f, ((float) sampleRate - 2.0f) * 0.5f);

    cutoffRamp.reset (sampleRate, rampSeconds);
    resonanceRamp.reset (sampleRate, rampSeconds);
    bandGainRamp.reset (sampleRate, rampSeconds);

    const float target = cutoffRamp.getTarget();
    const float limited = std::max (0.0f, std::min (target, maxCutoffHz));
    cutoffHz = limited;

    if (limited != target)
        cutoffRamp.setCurrentAndTarget (limited);

    computeCoefficients (resonanceRamp.getTarget());
}

void MultiModeFilter::setCutoff (float hz) noexcept
{
    cutoffRamp.setTarget (limitedCutoff (hz));
}

void MultiModeFilter::setResonance (float resonance) noexcept
{
    resonanceRamp.setTarget (limitedResonance (resonance));
}

void MultiModeFilter::setBandGain (float gain) noexcept
{
    // Below -1 the band would come back inverted; NaN ends at -1 too.
    const float limited = gain > -1.0f ? std::min (16.0f, gain) : -1.0f;
    bandGainRamp.setTarget (limited);
}

void MultiModeFilter::updateDamping (float resonance) noexcept
{
    // q and r depend on the resonance alone, which mostly stands still while the cutoff
    // glides every frame: the same bits give the same two quotients, so they are kept.
    if (! resonanceOfQ.has || ! sameBits (resonance, resonanceOfQ.value))
    {
        // Resonance 1 gives q = inf and r = 0 exactly: an undamped but finite filter.
        q = (float) (1.0 / ((1.0 - (double) resonance) * 2.0));
        r = 1.0f / (q * 2.0f);
        resonanceOfQ = { true, resonance };
    }
}

void MultiModeFilter::computeCoefficients (float resonance) noexcept
{
    updateDamping (resonance);
    g = std::tan (3.14159265358979323846f * cutoffHz / (float) sampleRate);
}

//==============================================================================
// The stereo kernels. One SSE register holds both channels of a stage, and for two stages
// in series (the 4-pole types) all four: lanes 0 and 1 are the first stage's left and
// right, lanes 2 and 3 the second's, one frame behind, so the two stages' recurrences run
// side by side. Each lane does exactly the scalar filter()'s operations in its order, so
// the results are the scalar path's bits.
struct MultiModeFilterKernels
{
    struct Coefficients
    {
        __m128 twoR, twoG, gainPlusDamping, d, k, kg;

        Coefficients() = default;

        Coefficients (__m128 gain, __m128 damping) noexcept
            : twoR (_mm_mul_ps (_mm_set1_ps (2.0f), damping)),
              twoG (_mm_mul_ps (_mm_set1_ps (2.0f), gain)),
              gainPlusDamping (_mm_add_ps (twoR, gain)),
              d (_mm_div_ps (_mm_set1_ps (1.0f),
                             _mm_add_ps (_mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (twoR, gain)), _mm_mul_ps (gain, gain)))),
              k (_mm_mul_ps (twoG, d)),
              kg (_mm_mul_ps (k, gain))
        {
        }
    };

    // Every lane one filter() step of output Type (-1: silence).
    template <int Type>
    static __m128 step (__m128 x, const Coefficients& c, __m128 bandGain, __m128& s1, __m128& s2) noexcept
    {
        const auto u = _mm_sub_ps (_mm_sub_ps (x, s2), _mm_mul_ps (c.gainPlusDamping, s1));
        const auto newS1 = _mm_add_ps (s1, _mm_mul_ps (c.k, u));
        const auto newS2 = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (c.twoG, s1)), _mm_mul_ps (c.kg, u));
        const auto half = _mm_set1_ps (0.5f);
        const auto hp = _mm_mul_ps (u, c.d);
        const auto bp = _mm_mul_ps (half, _mm_add_ps (s1, newS1));
        const auto lp = _mm_mul_ps (half, _mm_add_ps (s2, newS2));
        s1 = newS1;
        s2 = newS2;

        switch (Type)
        {
            case MultiModeFilter::lowPass:      return lp;
            case MultiModeFilter::bandPass:     return bp;
            case MultiModeFilter::highPass:     return hp;
            case MultiModeFilter::unitBandPass: return _mm_mul_ps (c.twoR, bp);
            case MultiModeFilter::bandBoost:    return _mm_add_ps (x, _mm_mul_ps (_mm_mul_ps (c.twoR, bp), bandGain));
            case MultiModeFilter::notch:        return _mm_sub_ps (x, _mm_mul_ps (c.twoR, bp));
            case MultiModeFilter::wideNotch:    return _mm_sub_ps (x, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (2.0f), c.twoR), bp));
            case MultiModeFilter::lowMinusHigh: return _mm_sub_ps (lp, hp);
            default:                            return _mm_setzero_ps();
        }
    }

    static __m128 loadFrame (const float* left, const float* right, int i) noexcept
    {
        return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
    }

    static void storeFrame (__m128 v, float* left, float* right, int i) noexcept
    {
        _mm_store_ss (left + i, v);
        _mm_store_ss (right + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    // Lanes 0 and 1 from a, 2 and 3 from b.
    static __m128 lowFromHighFrom (__m128 a, __m128 b) noexcept
    {
        return _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 2, 1, 0));
    }

    // Coefficients of one stage or of two side by side, fixed or per frame.
    struct FixedOne
    {
        Coefficients c;
        FixedOne (float g, float r) noexcept : c (_mm_set1_ps (g), _mm_set1_ps (r)) {}
        const Coefficients& operator() (int) const noexcept { return c; }
    };

    struct FixedTwo
    {
        Coefficients c;
        FixedTwo (float g1, float r1, float g2, float r2) noexcept
            : c (_mm_setr_ps (g1, g1, g2, g2), _mm_setr_ps (r1, r1, r2, r2)) {}
        const Coefficients& operator() (int, int) const noexcept { return c; }
        const Coefficients& lagged (int) const noexcept { return c; }
    };

    // Per-frame coefficients, worked out in the filter loop from the run's gains and
    // dampings: a frame's few products and its division are off the states' chain, so
    // they cost the loop less than gathering them from tables made beforehand would.
    struct RunOne
    {
        const float* gains;
        const float* dampings;
        Coefficients operator() (int i) const noexcept
        {
            return Coefficients (_mm_set1_ps (gains[i]), _mm_set1_ps (dampings[i]));
        }
    };

    struct RunTwo
    {
        const float* gains1;
        const float* dampings1;
        const float* gains2;
        const float* dampings2;

        // The first stage's frame i in lanes 0 and 1, the second's frame j in lanes 2 and 3.
        Coefficients operator() (int i, int j) const noexcept
        {
            auto lanes = [] (float a, float b)
            {
                const auto ab = _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b));
                return _mm_shuffle_ps (ab, ab, _MM_SHUFFLE (1, 1, 0, 0));
            };

            return Coefficients (lanes (gains1[i], gains2[j]), lanes (dampings1[i], dampings2[j]));
        }

        // The frame i and i - 2 of runTwo's loop.
        Coefficients lagged (int i) const noexcept { return (*this) (i, i - 2); }
    };

    // Both stages on one run of coefficients (the 4-pole types' shared ones).
    struct RunShared
    {
        const float* gains;
        const float* dampings;

        Coefficients operator() (int i, int j) const noexcept
        {
            auto lanes = [i, j] (const float* values)
            {
                const auto ab = _mm_unpacklo_ps (_mm_set_ss (values[i]), _mm_set_ss (values[j]));
                return _mm_shuffle_ps (ab, ab, _MM_SHUFFLE (1, 1, 0, 0));
            };

            return Coefficients (lanes (gains), lanes (dampings));
        }

        // Frames i and i - 2 of runTwo's loop (i >= 3): one load of frames i - 3 .. i brings both.
        Coefficients lagged (int i) const noexcept
        {
            auto lanes = [i] (const float* values)
            {
                const auto four = _mm_loadu_ps (values + i - 3);
                return _mm_shuffle_ps (four, four, _MM_SHUFFLE (1, 1, 3, 3));
            };

            return Coefficients (lanes (gains), lanes (dampings));
        }
    };

    template <int Type, typename Source>
    static void runOne (MultiModeFilter& stage, Source source, float* left, float* right, int n) noexcept
    {
        auto s1 = _mm_setr_ps (stage.s1[0], stage.s1[1], 0.0f, 0.0f);
        auto s2 = _mm_setr_ps (stage.s2[0], stage.s2[1], 0.0f, 0.0f);
        const auto bandGain = _mm_set1_ps (stage.bandGainRamp.getCurrent());

        for (int i = 0; i < n; ++i)
        {
            storeFrame (step<Type> (loadFrame (left, right, i), source (i), bandGain, s1, s2), left, right, i);
        }

        float states[4];
        _mm_storeu_ps (states, s1);
        stage.s1[0] = states[0];
        stage.s1[1] = states[1];
        _mm_storeu_ps (states, s2);
        stage.s2[0] = states[0];
        stage.s2[1] = states[1];
    }

    template <int Type, typename Source>
    static void runTwo (MultiModeFilter& first, MultiModeFilter& second, Source coefficients,
                        float* left, float* right, int n) noexcept
    {
        if (n <= 0)
            return;

        // The second stage runs two frames behind the first. One frame behind, its input
        // (the first stage's output of the frame before) would be ready only at the end of
        // the previous step, and every lane's chain would wait for it: a step's states and
        // that output in a row. Two frames behind, that output is long ready when the
        // states are, and a step costs the states' chain alone.
        constexpr int lag = 2;
        auto s1 = _mm_setr_ps (first.s1[0], first.s1[1], second.s1[0], second.s1[1]);
        auto s2 = _mm_setr_ps (first.s2[0], first.s2[1], second.s2[0], second.s2[1]);
        const auto bandGain = _mm_setr_ps (first.bandGainRamp.getCurrent(), first.bandGainRamp.getCurrent(),
                                           second.bandGainRamp.getCurrent(), second.bandGainRamp.getCurrent());

        // The first stage's outputs of the two frames before (lanes 0 and 1).
        auto outTwoBack = _mm_setzero_ps(), outOneBack = _mm_setzero_ps();

        // Step s: the first stage's frame s (while s < n) and the second's frame s - lag
        // (once s >= lag); a stage with no frame keeps its states.
        auto partialStep = [&] (int s, auto firstRuns, auto secondRuns)
        {
            const auto i = firstRuns ? s : n - 1, j = secondRuns ? s - lag : 0;
            const auto oldS1 = s1, oldS2 = s2;
            const auto in = _mm_movelh_ps (firstRuns ? loadFrame (left, right, i) : _mm_setzero_ps(), outTwoBack);
            const auto out = step<Type> (in, coefficients (i, j), bandGain, s1, s2);

            if constexpr (! decltype (firstRuns)::value)
            {
                s1 = lowFromHighFrom (oldS1, s1);
                s2 = lowFromHighFrom (oldS2, s2);
            }

            if constexpr (! decltype (secondRuns)::value)
            {
                s1 = lowFromHighFrom (s1, oldS1);
                s2 = lowFromHighFrom (s2, oldS2);
            }
            else
            {
                storeFrame (_mm_movehl_ps (out, out), left, right, j);
            }

            outTwoBack = outOneBack;
            outOneBack = out;
        };

        using Yes = std::true_type;
        using No = std::false_type;
        int s = 0;

        for (; s < lag && s < n; ++s)
            partialStep (s, Yes(), No());

        for (; s < lag; ++s)
        {
            // A run shorter than the lag: steps with no frame for either stage.
            outTwoBack = outOneBack;
            outOneBack = _mm_setzero_ps();
        }

        if (s < n)
            partialStep (s++, Yes(), Yes());

        for (; s < n; ++s)
        {
            // The first stage's output of frame s - lag moves up into the second's lanes.
            const auto in = _mm_movelh_ps (loadFrame (left, right, s), outTwoBack);
            const auto out = step<Type> (in, coefficients.lagged (s), bandGain, s1, s2);
            storeFrame (_mm_movehl_ps (out, out), left, right, s - lag);
            outTwoBack = outOneBack;
            outOneBack = out;
        }

        for (; s < n + lag; ++s)
            partialStep (s, No(), Yes());

        float states[4];
        _mm_storeu_ps (states, s1);
        first.s1[0] = states[0];
        first.s1[1] = states[1];
        second.s1[0] = states[2];
        second.s1[1] = states[3];
        _mm_storeu_ps (states, s2);
        first.s2[0] = states[0];
        first.s2[1] = states[1];
        second.s2[0] = states[2];
        second.s2[1] = states[3];
    }

    // Calls run.template operator()<Type>() with the output type as a constant.
    template <typename Run>
    static void forType (int type, Run&& run) noexcept
    {
        switch (type)
        {
            case MultiModeFilter::lowPass:      run (std::integral_constant<int, MultiModeFilter::lowPass>()); break;
            case MultiModeFilter::bandPass:     run (std::integral_constant<int, MultiModeFilter::bandPass>()); break;
            case MultiModeFilter::highPass:     run (std::integral_constant<int, MultiModeFilter::highPass>()); break;
            case MultiModeFilter::unitBandPass: run (std::integral_constant<int, MultiModeFilter::unitBandPass>()); break;
            case MultiModeFilter::bandBoost:    run (std::integral_constant<int, MultiModeFilter::bandBoost>()); break;
            case MultiModeFilter::notch:        run (std::integral_constant<int, MultiModeFilter::notch>()); break;
            case MultiModeFilter::wideNotch:    run (std::integral_constant<int, MultiModeFilter::wideNotch>()); break;
            case MultiModeFilter::lowMinusHigh: run (std::integral_constant<int, MultiModeFilter::lowMinusHigh>()); break;
            default:                            run (std::integral_constant<int, -1>()); break;
        }
    }
};

void MultiModeFilter::processStereo (float* left, float* right, int numSamples) noexcept
{
    // Only the audio thread moves the ramps (other threads just read the targets), so ramps
    // that are idle now stay idle for the block: the coefficients are fixed.
    // A gliding band boost moves per frame too, so it takes the per-frame path below.
    if (isSettled())
    {
        using K = MultiModeFilterKernels;
        K::forType (type, [&] (auto type) { K::runOne<decltype (type)::value> (*this, K::FixedOne (g, r), left, right, numSamples); });
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        advanceControls();

        left[i] = filterSample (left[i], 0, g, r);
        right[i] = filterSample (right[i], 1, g, r);
    }
}

void MultiModeFilter::processStereoInSeries (MultiModeFilter& first, MultiModeFilter& second,
                                             float* left, float* right, int numSamples) noexcept
{
    if (! first.isSettled() || ! second.isSettled() || first.type != second.type)
    {
        first.processStereo (left, right, numSamples);
        second.processStereo (left, right, numSamples);
        return;
    }

    using K = MultiModeFilterKernels;
    K::forType (first.type, [&] (auto type)
    {
        K::runTwo<decltype (type)::value> (first, second, K::FixedTwo (first.g, first.r, second.g, second.r),
                                           left, right, numSamples);
    });
}

bool MultiModeFilter::glideCutoffRun (PlainLinearRamp& cutoff, float resonance, const float* cutoffTargets,
                                      double inverseRate, double* arguments, bool* moved, float* dampings,
                                      float* gains, int n) noexcept
{
    // The "Trip" sweep gives the cutoff a new target nearly every frame, and each new
    // target starts a new glide: step = (target - current) / length, then current + step.
    // That makes the glide a chain through every frame, and a division on it would set the
    // pace of the whole run; a product with the length's reciprocal shortens the chain by
    // most of the division's latency. The step may then differ from the quotient by a last
    // bit, an error the glide itself pulls back in (each frame covers 1 / length of the
    // way), so the cutoff stays within some float steps (2e-6) of the divided glide's.
    // The resonance stands still through the run: its damping is worked out once, with the
    // first frame that moves, as advanceControls() would.
    //
    // Each pair of frames' tangents are computed in the glide's own loop: the glide is a
    // chain of a few operations per frame and the tangents are many independent ones, so
    // side by side they take little more time than the tangents alone. Every frame gets
    // the tangent of its cutoff; frames that did not move, and arguments past the own
    // tangent's range, are put right afterwards (see finishTangents()).
    const int length = cutoff.length;
    const float inverseLength = 1.0f / (float) length;
    float current = cutoff.current, target = cutoff.target, step = cutoff.step;
    int countdown = cutoff.countdown;
    float lastMoved = cutoffHz;

    const auto lowest = _mm_set_ss (1.0f), highest = _mm_set_ss (maxCutoffHz);

    // Nearly every frame moves: only the others are marked, one bit each (a run is at most
    // 64 frames), and spelt out in moved only when someone will read it.
    static_assert (maxRunLength <= 64, "one bit per frame");
    std::uint64_t still = 0;

    auto glide = [&] (int i)
    {
        // limitedCutoff() without branches: NaN ends at the upper limit here too.
        const auto t = _mm_cvtss_f32 (_mm_max_ss (_mm_min_ss (_mm_load_ss (cutoffTargets + i), highest), lowest));

        if (t != target)
        {
            // A new target (nearly every frame): its glide's first step, the length being
            // more than one.
            target = t;
            step = (t - current) * inverseLength;
            current += step;
            countdown = length - 1;
            lastMoved = current;
        }
        else if (countdown > 0)
        {
            current = countdown == 1 ? target : current + step;
            --countdown;
            lastMoved = current;
        }
        else
        {
            still |= std::uint64_t (1) << i;
        }

        return current;
    };

    // The float quotient pi x cutoff / rate as a double, two frames at a time, and their
    // tangents, each lane's operations those of the single frame's.
    const auto pi = _mm_set1_ps (3.14159265358979323846f);
    const auto inverseRates = _mm_set1_pd (inverseRate);
    const auto limit = _mm_set1_pd (filtermath::tanLimit);
    auto inside = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    int i = 0;

    for (; i + 1 < n; i += 2)
    {
        const auto first = glide (i);
        const auto second = glide (i + 1);
        const auto hz = _mm_setr_ps (first, second, 0.0f, 0.0f);
        const auto x = _mm_cvtps_pd (_mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (_mm_mul_ps (hz, pi)), inverseRates)));
        _mm_store_pd (arguments + i, x);
        inside = _mm_and_pd (inside, _mm_cmple_pd (x, limit));
        _mm_storel_pi (reinterpret_cast<__m64*> (gains + i), _mm_cvtpd_ps (filtermath::tanLanes (x)));
    }

    bool lastInside = true;

    if (i < n)
    {
        const auto hz = glide (i);
        arguments[i] = (double) (float) ((double) (3.14159265358979323846f * hz) * inverseRate);
        gains[i] = (float) filtermath::tan (arguments[i]);
        lastInside = arguments[i] <= filtermath::tanLimit;
    }

    cutoff.current = current;
    cutoff.target = target;
    cutoff.step = step;
    cutoff.countdown = countdown;
    cutoffHz = lastMoved;

    // The frames before the first that moved are the trailing ones of still.
    const int firstMoved = ~still == 0 ? n : std::min (n, __builtin_ctzll (~still));

    // The damping by value: the run's arrays could alias the filter's own fields.
    std::fill (dampings, dampings + firstMoved, float (r));

    if (firstMoved < n)
    {
        updateDamping (resonance);
        std::fill (dampings + firstMoved, dampings + n, float (r));
    }

    const auto allServed = still == 0 && lastInside && _mm_movemask_pd (inside) == 3;

    if (! allServed)
        for (int k = 0; k < n; ++k)
            moved[k] = ((still >> k) & 1) == 0;

    return allServed;
}

bool MultiModeFilter::cutoffTargetsRepeat (const float* cutoffTargets, int n) const noexcept
{
    // limitedCutoff() four at a time: min() gives its second operand for a NaN, so a NaN
    // target ends at the upper limit here too.
    const auto target = cutoffRamp.getTarget();
    const auto targets = _mm_set1_ps (target);
    const auto lowest = _mm_set1_ps (1.0f), highest = _mm_set1_ps (maxCutoffHz);
    auto same = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto limited = _mm_max_ps (_mm_min_ps (_mm_loadu_ps (cutoffTargets + i), highest), lowest);
        same = _mm_and_ps (same, _mm_cmpeq_ps (limited, targets));
    }

    for (; i < n; ++i)
        if (limitedCutoff (cutoffTargets[i]) != target)
            return false;

    return _mm_movemask_ps (same) == 15;
}

bool MultiModeFilter::advanceControlsRun (const float* cutoffTargets, const float* resonanceTargets,
                                          float* gains, float* dampings, int n) noexcept
{
    // A sweep held at a cutoff limit repeats one target: once the glide to it has run out,
    // nothing moves and every frame keeps the coefficients in use.
    if (resonanceTargets == nullptr && ! cutoffRamp.isRamping() && ! resonanceRamp.isRamping()
        && (cutoffTargets == nullptr || cutoffTargetsRepeat (cutoffTargets, n)))
    {
        // By value: the run's arrays could alias the filter's own fields.
        const auto gain = g, damping = r;
        std::fill (gains, gains + n, gain);
        std::fill (dampings, dampings + n, damping);
        return true;
    }

    // The ramps in locals for the run (only the audio thread moves them); the tangent
    // arguments first, then every tangent of the run at once.
    PlainLinearRamp cutoff, resonance;
    cutoff.copyFrom (cutoffRamp);
    resonance.copyFrom (resonanceRamp);

    // The float quotient pi x cutoff / rate as before, from a double product with the
    // rate's reciprocal: rounded to float it is the same quotient (the double's error is
    // some 1e-16, far inside a float step), without a division per frame.
    const auto inverseRate = 1.0 / (double) (float) sampleRate;
    alignas (16) double arguments[maxRunLength];
    bool moved[maxRunLength];
    bool everyFrameMoved = false;

    if (cutoffTargets != nullptr && resonanceTargets == nullptr && ! resonance.isRamping() && cutoff.length > 1)
    {
        const auto allTangentsServed = glideCutoffRun (cutoff, resonance.getTarget(), cutoffTargets, inverseRate,
                                                       arguments, moved, dampings, gains, n);
        cutoffRamp.copyFrom (cutoff);
        finishTangents (arguments, moved, allTangentsServed, gains, n);
        return false;
    }

    for (int i = 0; i < n; ++i)
    {
        if (cutoffTargets != nullptr)
            cutoff.setTarget (limitedCutoff (cutoffTargets[i]));

        if (resonanceTargets != nullptr)
            resonance.setTarget (limitedResonance (resonanceTargets[i]));

        moved[i] = cutoff.isRamping() || resonance.isRamping();
        arguments[i] = 0.0;

        if (moved[i])
        {
            cutoffHz = cutoff.next();
            updateDamping (resonance.next());
            arguments[i] = (double) (float) ((double) (3.14159265358979323846f * cutoffHz) * inverseRate);
        }

        dampings[i] = r;
    }

    cutoffRamp.copyFrom (cutoff);
    resonanceRamp.copyFrom (resonance);
    tangentsOfRun (arguments, moved, everyFrameMoved, gains, n);
    return false;
}

void MultiModeFilter::tangentsOfRun (const double* arguments, const bool* moved, bool everyFrameMoved,
                                     float* gains, int n) noexcept
{
    const auto limit = _mm_set1_pd (filtermath::tanLimit);
    auto inside = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    int i = 0;

    for (; i + 1 < n; i += 2)
    {
        const auto x = _mm_load_pd (arguments + i);
        inside = _mm_and_pd (inside, _mm_cmple_pd (x, limit));
        _mm_storel_pi (reinterpret_cast<__m64*> (gains + i), _mm_cvtpd_ps (filtermath::tanLanes (x)));
    }

    if (i < n)
    {
        gains[i] = (float) filtermath::tan (arguments[i]);
        everyFrameMoved = everyFrameMoved && arguments[i] <= filtermath::tanLimit;
    }

    finishTangents (arguments, moved, everyFrameMoved && _mm_movemask_pd (inside) == 3, gains, n);
}

void MultiModeFilter::finishTangents (const double* arguments, const bool* moved, bool allServed,
                                      float* gains, int n) noexcept
{
    // Frames that did not move keep the gain before them; arguments past the own
    // tangent's range (or NaN) take the library's.
    if (! allServed)
    {
        for (int i = 0; i < n; ++i)
        {
            if (! moved[i])
                gains[i] = i > 0 ? gains[i - 1] : g;
            else if (! (arguments[i] <= filtermath::tanLimit))
                gains[i] = std::tan ((float) arguments[i]);
        }
    }

    g = gains[n - 1];
}

template <typename Coefficients>
bool MultiModeFilter::filterFrameByFrameIfNeeded (MultiModeFilter& first, MultiModeFilter* second, Coefficients&& coefficients,
                                                  float* left, float* right, int numSamples) noexcept
{
    auto glides = [] (const MultiModeFilter& stage) { return stage.type == bandBoost && stage.bandGainRamp.isRamping(); };

    if (! (glides (first) || (second != nullptr && (glides (*second) || second->type != first.type))))
        return false;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto c = coefficients (i);
        auto x = first.filterSample (left[i], 0, c[0], c[1]);
        auto y = first.filterSample (right[i], 1, c[0], c[1]);

        if (second != nullptr)
        {
            x = second->filterSample (x, 0, c[2], c[3]);
            y = second->filterSample (y, 1, c[2], c[3]);
        }

        left[i] = x;
        right[i] = y;
    }

    return true;
}

void MultiModeFilter::filterRunInSeries (MultiModeFilter& first, const float* gains1, const float* dampings1,
                                         MultiModeFilter* second, const float* gains2, const float* dampings2,
                                         float* left, float* right, int numSamples) noexcept
{
    auto perFrame = [=] (int i) { return std::array<float, 4> { gains1[i], dampings1[i],
                                                                second != nullptr ? gains2[i] : 0.0f,
                                                                second != nullptr ? dampings2[i] : 0.0f }; };

    if (filterFrameByFrameIfNeeded (first, second, perFrame, left, right, numSamples))
        return;

    using K = MultiModeFilterKernels;

    K::forType (first.type, [&] (auto type)
    {
        constexpr int output = decltype (type)::value;

        if (second == nullptr)
            K::runOne<output> (first, K::RunOne { gains1, dampings1 }, left, right, numSamples);
        else if (gains2 == gains1 && dampings2 == dampings1)
            K::runTwo<output> (first, *second, K::RunShared { gains1, dampings1 }, left, right, numSamples);
        else
            K::runTwo<output> (first, *second, K::RunTwo { gains1, dampings1, gains2, dampings2 }, left, right, numSamples);
    });
}

void MultiModeFilter::filterFixedInSeries (MultiModeFilter& first, float gain1, float damping1,
                                           MultiModeFilter* second, float gain2, float damping2,
                                           float* left, float* right, int numSamples) noexcept
{
    const std::array<float, 4> fixed { gain1, damping1, gain2, damping2 };

    if (filterFrameByFrameIfNeeded (first, second, [&fixed] (int) { return fixed; }, left, right, numSamples))
        return;

    using K = MultiModeFilterKernels;

    K::forType (first.type, [&] (auto type)
    {
        constexpr int output = decltype (type)::value;

        if (second == nullptr)
            K::runOne<output> (first, K::FixedOne (gain1, damping1), left, right, numSamples);
        else
            K::runTwo<output> (first, *second, K::FixedTwo (gain1, damping1, gain2, damping2), left, right, numSamples);
    });
}

bool MultiModeFilter::controlsMatch (const MultiModeFilter& other) const noexcept
{
    return sameBits (sampleRate, other.sampleRate) && sameBits (maxCutoffHz, other.maxCutoffHz)
        && sameBits (cutoffHz, other.cutoffHz) && sameBits (q, other.q) && sameBits (r, other.r)
        && sameBits (g, other.g)
        && rampsMoveAlike (cutoffRamp, other.cutoffRamp) && rampsMoveAlike (resonanceRamp, other.resonanceRamp);
}

void MultiModeFilter::copyControlsFrom (const MultiModeFilter& other) noexcept
{
    cutoffHz = other.cutoffHz;
    q = other.q;
    r = other.r;
    resonanceOfQ = other.resonanceOfQ;
    g = other.g;
    cutoffRamp = other.cutoffRamp;
    resonanceRamp = other.resonanceRamp;
}

} // namespace orrin
