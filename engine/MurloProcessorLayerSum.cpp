#include "processor/MurloProcessor.h"

#include "engine/DriftGains.h"
#include "engine/EngineParameters.h"
#include "engine/RampChunk.h"
#include "engine/TripPositions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <limits>
namespace
{
// Every value has the first one's bits (so +0 and -0 differ, as they may in a product).
bool holdsOneValue (const float* values, int n) noexcept
{
    std::uint32_t first;
    std::memcpy (&first, values, sizeof (first));
    const auto firsts = _mm_set1_epi32 ((int) first);
    auto differs = _mm_setzero_si128();
    int i = 1;

    for (; i + 4 <= n; i += 4)
        differs = _mm_or_si128 (differs, _mm_xor_si128 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (values + i)), firsts));

    std::uint32_t rest = 0;

    for (; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, values + i, sizeof (bits));
        rest |= bits ^ first;
    }

    return rest == 0 && _mm_movemask_epi8 (_mm_cmpeq_epi32 (differs, _mm_setzero_si128())) == 0xffff;
}

// +0 into every value, four at a time.
void fillWithZeros (float* values, int n) noexcept
{
    int i = 0;

    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (values + i, _mm_setzero_ps());

    for (; i < n; ++i)
        values[i] = 0.0f;
}

// Puts 0 in place of every infinite or NaN value, four at a time: |x| < infinity holds for
// exactly the finite values.
void keepFinite (float* values, int n) noexcept
{
    const auto infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto x = _mm_loadu_ps (values + i);
        _mm_storeu_ps (values + i, _mm_and_ps (x, _mm_cmplt_ps (_mm_and_ps (x, magnitude), infinity)));
    }

    for (; i < n; ++i)
        if (! std::isfinite (values[i]))
            values[i] = 0.0f;
}

// One layer into a chunk's sum: sum = sum + layer x weight, four at a time, the sum starting
// from +0 for the first layer, and for the last the sum kept finite as keepFinite() would,
// in the same pass. No layer can share the sum's memory, so the loops need no run-time checks.
template <bool firstLayer, bool lastLayer>
void addWeighted (float* sum, const float* layer, float weight, int n) noexcept
{
    const auto weights = _mm_set1_ps (weight);
    const auto infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto from = firstLayer ? _mm_setzero_ps() : _mm_loadu_ps (sum + i);
        auto x = _mm_add_ps (from, _mm_mul_ps (_mm_loadu_ps (layer + i), weights));

        if constexpr (lastLayer)
            x = _mm_and_ps (x, _mm_cmplt_ps (_mm_and_ps (x, magnitude), infinity));

        _mm_storeu_ps (sum + i, x);
    }

    for (; i < n; ++i)
    {
        auto x = (firstLayer ? 0.0f : sum[i]) + layer[i] * weight;

        if (lastLayer && ! std::isfinite (x))
            x = 0.0f;

        sum[i] = x;
    }
}

// The lowest and highest of some limited positions, and whether any is NaN.
struct PositionSpan
{
    double low, high;
    bool unordered;
};

// The selector positions limited to 0..1 in double, as std::clamp limits them (a NaN stays),
// and their span, which the sweep range is worked out from.
PositionSpan limitPositions (const float* positions, double* xs, int n) noexcept
{
    const auto zero = _mm_setzero_pd();
    const auto one = _mm_set1_pd (1.0);
    auto lows = _mm_set1_pd (std::clamp ((double) positions[0], 0.0, 1.0)), highs = lows;
    auto unordered = _mm_cmpunord_pd (lows, lows);
    int i = 0;

    auto take = [&] (__m128d x)
    {
        lows = _mm_min_pd (lows, x);
        highs = _mm_max_pd (highs, x);
        unordered = _mm_or_pd (unordered, _mm_cmpunord_pd (x, x));
    };

    for (; i + 2 <= n; i += 2)
    {
        const auto p = _mm_cvtps_pd (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (positions + i)));
        const auto x = _mm_min_pd (one, _mm_max_pd (zero, p));
        _mm_storeu_pd (xs + i, x);
        take (x);
    }

    for (; i < n; ++i)
    {
        xs[i] = std::clamp ((double) positions[i], 0.0, 1.0);
        take (_mm_set1_pd (xs[i]));
    }

    return { std::min (_mm_cvtsd_f64 (lows), _mm_cvtsd_f64 (_mm_unpackhi_pd (lows, lows))),
             std::max (_mm_cvtsd_f64 (highs), _mm_cvtsd_f64 (_mm_unpackhi_pd (highs, highs))),
             _mm_movemask_pd (unordered) != 0 };
}

// weights = crossfade x level x level x switch, four at a time; whether any is not zero.
bool weigh (const float* crossfade, const float* levels, const float* switches, float* weights, int n) noexcept
{
    const auto zero = _mm_setzero_ps();
    auto nonZero = _mm_setzero_ps();
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto level = _mm_loadu_ps (levels + i);
        const auto w = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (crossfade + i), level), level),
                                   _mm_loadu_ps (switches + i));
        _mm_storeu_ps (weights + i, w);
        nonZero = _mm_or_ps (nonZero, _mm_cmpneq_ps (w, zero));
    }

    auto any = _mm_movemask_ps (nonZero) != 0;

    for (; i < n; ++i)
    {
        weights[i] = crossfade[i] * levels[i] * levels[i] * switches[i];
        any |= weights[i] != 0.0f;
    }

    return any;
}

// weigh with level and switch standing still: the same products, in the same order.
bool weighSettled (const float* crossfade, float level, float switchValue, float* weights, int n) noexcept
{
    const auto zero = _mm_setzero_ps();
    const auto l = _mm_set1_ps (level);
    const auto s = _mm_set1_ps (switchValue);
    auto nonZero = _mm_setzero_ps();
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto w = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (crossfade + i), l), l), s);
        _mm_storeu_ps (weights + i, w);
        nonZero = _mm_or_ps (nonZero, _mm_cmpneq_ps (w, zero));
    }

    auto any = _mm_movemask_ps (nonZero) != 0;

    for (; i < n; ++i)
    {
        weights[i] = crossfade[i] * level * level * switchValue;
        any |= weights[i] != 0.0f;
    }

    return any;
}
/** A layer's weight over a chunk, crossfade gain x level^2 x switch, when its level and
    switch stand still (then true); false, leaving weight alone, while either ramps. */
template <typename Ramps>
bool settledLayerWeight (const Ramps& parameterRamps, int k, float crossfadeGain, float& weight) noexcept
{
    const auto& levelRamp = *parameterRamps[(size_t) murlo::param::layerLevelOf (k)];
    const auto& switchRamp = *parameterRamps[(size_t) murlo::param::layerEnableOf (k)];

    if (levelRamp.isRamping() || switchRamp.isRamping())
        return false;

    const auto level = levelRamp.getTarget();
    weight = crossfadeGain * level * level * switchRamp.getTarget();
    return true;
}
} // namespace

bool MurloProcessor::planSettledLayers() noexcept
{
    using namespace murlo;
    auto& plan = layerSumPlan;
    plan.numQuiet = plan.numAudible = 0;

    for (int k = 0; k < numLayers; ++k)
    {
        const auto& gainRamp = layerGains[(size_t) k];
        float weight;

        if (gainRamp.isRamping() || ! settledLayerWeight (parameterRamps, k, gainRamp.getTarget(), weight))
            return false;

        if (weight != 0.0f)
        {
            plan.audible[(size_t) plan.numAudible] = k;
            plan.weights[(size_t) plan.numAudible++] = weight;
        }
        else if (layers[(size_t) k].canSkipSilently())
        {
            plan.quiet[(size_t) plan.numQuiet++] = k;
        }
        else
        {
            // A layer weighted by zero that still has to be advanced (a load on its way, a
            // gain ramp, samples that may not be finite): the general sum handles it.
            return false;
        }
    }

    plan.settled = true;
    return true;
}

void MurloProcessor::readSweepBits() noexcept
{
    // From the ramps themselves; the sweep then keeps the bits up to date chunk by chunk.
    auto& plan = layerSumPlan;
    plan.rampingLayers = 0;

    for (int k = 0; k < murlo::numLayers; ++k)
        plan.rampingLayers |= (plan.sweptGains[(size_t) k].isRamping() ? 1u : 0u) << k;

    plan.heldEntries = murlo::entriesHoldingShares (std::max (plan.listed, 0), enabledLayers, plan.sweptGains);
}

bool MurloProcessor::sumSettledLayers (float* left, float* right, int numSamples)
{
    // The general sum's settled path, with what it would work out per call taken from the
    // plan: the same calls on the layers, the same products and sums in the same order.
    const auto& plan = layerSumPlan;

    for (int q = 0; q < plan.numQuiet; ++q)
        layers[(size_t) plan.quiet[(size_t) q]].skipKnownSilently (numSamples);

    if (plan.numAudible == 0)
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        return false;
    }

    constexpr int chunkSize = murlo::renderChunkSize;
    float layerLeft[chunkSize], layerRight[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        auto* sumLeft = left + start;
        auto* sumRight = right + start;

        // The sums start from +0, as the general sum's do: the first layer is added to a
        // +0 written in place rather than stored first and read back.
        // The last layer's pass also keeps the sums finite.
        const auto last = plan.numAudible - 1;

        for (int a = 0; a <= last; ++a)
        {
            const auto weight = plan.weights[(size_t) a];
            layers[(size_t) plan.audible[(size_t) a]].renderStereo (layerLeft, layerRight, n);

            if (a == 0 && a == last)
            {
                addWeighted<true, true> (sumLeft, layerLeft, weight, n);
                addWeighted<true, true> (sumRight, layerRight, weight, n);
            }
            else if (a == 0)
            {
                addWeighted<true, false> (sumLeft, layerLeft, weight, n);
                addWeighted<true, false> (sumRight, layerRight, weight, n);
            }
            else if (a == last)
            {
                addWeighted<false, true> (sumLeft, layerLeft, weight, n);
                addWeighted<false, true> (sumRight, layerRight, weight, n);
            }
            else
            {
                addWeighted<false, false> (sumLeft, layerLeft, weight, n);
                addWeighted<false, false> (sumRight, layerRight, weight, n);
            }
        }
    }

    return true;
}

// "Trip" and the selector law, then the eight layers weighted by crossfade gain, level
// squared and switch. Each sample adds the layers in layer order, starting from 0, so the
// sums are those of a per-sample loop over the layers.
bool MurloProcessor::sumLayers (float* left, float* right, float* modulation, int numSamples)
{
    using namespace murlo;

    const auto tripOn = parameterIsOn (param::tripEnable);
    auto& plan = layerSumPlan;

    if (! plan.enabled)
        plan.forget();

    // Without "Trip", while nothing ramps, the weights stand still from call to call.
    if (! tripOn)
    {
        plan.sweep = false;

        if (plan.enabled && (plan.settled || planSettledLayers()))
            return sumSettledLayers (left, right, numSamples);
    }
    else
    {
        plan.settled = false;
    }

    // Only "Trip" applies the selector law here; without it the switches are not needed.
    // While "Trip" moves the selector every sample the list of enabled layers stays the same
    // (switches and count change only with the engine update, which forgets the plan), so it
    // is built once and each sample only sweeps it. -1: the general law.
    if (tripOn && ! plan.sweep)
    {
        plan.switches = readLayerSwitches();
        const auto lawCount = enabledLayerCount.load (std::memory_order_relaxed);
        plan.listed = lawCount >= 2 ? listEnabledLayers (lawCount, plan.switches, enabledLayers) : -1;
        plan.edges = murlo::SweepEdges (std::max (plan.listed, 1));
        plan.mayGather = {};
        plan.mayGatherBits = 0;
        plan.numMayGather = 0;

        if (plan.listed >= 0)
        {
            for (size_t k = 0; k < (size_t) numLayers; ++k)
                plan.sweptGains[k].copyFrom (layerGains[k]);

            plan.entryOf.fill (-1);

            for (int j = 0; j < plan.listed; ++j)
            {
                const auto k = enabledLayers[(size_t) j];
                plan.layersBelow[(size_t) j + 1] = plan.layersBelow[(size_t) j] | 1u << k;
                plan.entryOf[(size_t) k] = j;
            }

            readSweepBits();
        }

        plan.sweep = true;
    }

    const auto layerSwitches = tripOn ? plan.switches : std::array<bool, numLayers> {};
    const auto listed = tripOn ? plan.listed : -1;

    // With the layer list built, only this thread writes the crossfade ramps while "Trip"
    // runs (the engine update, which would set them too, forgets the plan first), so the
    // sweep works on plain copies, taken when the plan is made, and hands them back at the
    // end of every block; the editor, which only reads the targets, sees them as they stand
    // after the block.
    const auto sweepLocally = tripOn && listed >= 0;
    const auto& edges = plan.edges;
    auto& sweptGains = plan.sweptGains;
    std::uint32_t touched = 0;   // layers swept or ramping in some chunk of this block

    constexpr int chunkSize = renderChunkSize;
    float crossfadeGains[numLayers][chunkSize];
    float layerLeft[chunkSize], layerRight[chunkSize], levels[chunkSize], switches[chunkSize], weights[chunkSize];

    // The layers whose crossfade gain stands still for the chunk ("Trip" moves it every
    // sample): each holds it in its first value alone.
    std::uint32_t settled = 0;

    // The layers weighted by zero for the whole block: they moved on over all of it at once.
    std::uint32_t movedOn = 0;

    // A layer that can skip silently (see Playback::canSkipSilently) and is weighted by zero
    // for a chunk gathers the chunk in pendingSkip (and its bit in pending); the layer moves
    // on over all it gathered at once before it next renders, or at the end of the block.
    // Without "Trip" no layer gathers (a silent one moves on over the whole block above).
    static constexpr bool neverGather[numLayers] {};
    const bool* mayGather = tripOn ? plan.mayGather.data() : neverGather;
    int pendingSkip[numLayers] = {};
    std::uint32_t pending = 0;

    auto catchUp = [&] (size_t k)
    {
        if ((pending >> k & 1u) != 0)
        {
            // Asked at the start of the block; a render of the layer since leaves it so.
            layers[k].skipKnownSilently (pendingSkip[k]);
            pendingSkip[k] = 0;
            pending &= ~(1u << k);
        }
    };

    auto gather = [&] (size_t k, int n)
    {
        pendingSkip[k] += n;
        pending |= 1u << k;
    };

    if (! tripOn)
    {
        for (size_t k = 0; k < (size_t) numLayers; ++k)
        {
            float weight;

            if (! layerGains[k].isRamping() && settledLayerWeight (parameterRamps, (int) k, layerGains[k].getTarget(), weight)
                && weight == 0.0f)
                movedOn |= (layers[k].skipSilently (numSamples) ? 1u : 0u) << k;
        }
    }
    else
    {
        if (plan.numMayGather < numLayers)
        {
            for (size_t k = 0; k < (size_t) numLayers; ++k)
            {
                if (! plan.mayGather[k] && layers[k].canSkipSilently())
                {
                    plan.mayGather[k] = true;
                    plan.mayGatherBits |= 1u << k;
                    ++plan.numMayGather;
                }
            }
        }
    }

    // A chunk's "Trip" positions may have been worked out beside the previous chunk's sweep
    // (see below). They go straight into modulation, where the filter reads them.
    bool positionsAhead = false;

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        auto* sumLeft = left + start;
        auto* sumRight = right + start;
        std::uint32_t gathered = 0;   // layers that gathered the chunk before the loop below

        if (tripOn)
        {
            const auto* positions = modulation + start;

            if (! positionsAhead)
                nextTripPositions (tripLfo, fuzzLfo, fuzzRateLfo, modulation + start, n);

            positionsAhead = false;

            if (! sweepLocally)
            {
                for (int i = 0; i < n; ++i)
                {
                    updateLayerGains ((double) positions[i], layerSwitches);

                    for (size_t k = 0; k < (size_t) numLayers; ++k)
                        crossfadeGains[k][i] = layerGains[k].next();
                }

                settled = 0;

                for (size_t k = 0; k < (size_t) numLayers; ++k)
                    settled |= (holdsOneValue (crossfadeGains[k], n) ? 1u : 0u) << k;
            }
            else
            {
                double xs[chunkSize];
                const auto span = limitPositions (positions, xs, n);

                // Working everything out anew reads the bits from the ramps every chunk,
                // where the plan only brings up to date those of the ramps a chunk moved.
                if (! plan.enabled)
                    readSweepBits();

                // The sweep gives shares to the two neighbours around each position, so over a
                // chunk only the few layers around the positions it spans (and any still
                // ramping) move; every other one holds its gain and is weighted once.
                const auto range = listed > 0 ? sweepRangeHeld (span.low, span.high, span.unordered, listed,
                                                                edges, plan.heldEntries)
                                              : SweepRange {};
                const auto swept = plan.layersBelow[(size_t) (range.last + 1)] & ~plan.layersBelow[(size_t) range.first];
                const auto movingBits = swept | plan.rampingLayers;
                touched |= movingBits;
                settled = ~movingBits & 0xffu;

                size_t moving[numLayers];
                int numMoving = 0;

                for (auto bits = movingBits; bits != 0; bits &= bits - 1)
                    moving[numMoving++] = (size_t) __builtin_ctz (bits);

                // Both of the segment's layers restarted at every sample: a position that
                // moves every sample leaves neither holding one value.
                std::uint32_t movedEverySample = 0;

                if (range.oneSegment)
                {
                    // The segment's two layers are swept on their own; any other layer that
                    // moves is only ramping on (the law sets it to the 0 it holds).
                    const auto lowerLayer = (size_t) enabledLayers[(size_t) range.first];
                    const auto upperLayer = (size_t) enabledLayers[(size_t) range.last];
                    // The two ramps' chains set the pace of their loop, and so do the "Trip"
                    // oscillators' of theirs: the next chunk's positions, which nothing here
                    // depends on, are worked out in the sweep's loop, where the chains overlap.
                    const auto nextCount = std::min (chunkSize, numSamples - start - chunkSize);

                    auto besideNextPositions = [&] (int count, auto&& step)
                    {
                        nextTripPositionsBeside (tripLfo, fuzzLfo, fuzzRateLfo, modulation + start + chunkSize, nextCount, step);

                        for (int j = nextCount; j < count; ++j)
                            step (j);

                        positionsAhead = true;
                    };

                    // A block of one chunk has no next chunk to work out: its drift gains,
                    // whose chain is the longest of the block's, run in the sweep's loop
                    // instead. Only when the block cannot go silent before the drift runs
                    // (silence leaves the drift where it is).
                    auto besideDrift = [&] (int count, auto&& step)
                    {
                        if (followDriftGains (driftGainsAhead, count, step))
                        {
                            driftGainsAheadCount = count;
                            return;
                        }

                        for (int j = 0; j < count; ++j)
                            step (j);
                    };

                    bool restarted;

                    if (nextCount > 0)
                        restarted = sweepOneSegment (xs, n, listed, enabledLayers, edges, sweptGains, range.last,
                                                     crossfadeGains[lowerLayer], crossfadeGains[upperLayer], besideNextPositions);
                    else if (driftBesideSweep && start == 0 && n == numSamples && (double) (silentSamples + numSamples) <= 0.1 * sampleRate)
                        restarted = sweepOneSegment (xs, n, listed, enabledLayers, edges, sweptGains, range.last,
                                                     crossfadeGains[lowerLayer], crossfadeGains[upperLayer], besideDrift);
                    else
                        restarted = sweepOneSegment (xs, n, listed, enabledLayers, edges, sweptGains, range.last,
                                                     crossfadeGains[lowerLayer], crossfadeGains[upperLayer]);

                    if (restarted && plan.enabled)
                        movedEverySample = 1u << lowerLayer | 1u << upperLayer;

                    for (int m = 0; m < numMoving; ++m)
                    {
                        const auto k = moving[m];

                        if (k != lowerLayer && k != upperLayer)
                        {
                            auto ramp = sweptGains[k];

                            for (int i = 0; i < n; ++i)
                                crossfadeGains[k][i] = ramp.next();

                            sweptGains[k] = ramp;
                        }
                    }
                }
                else
                {
                    for (int i = 0; i < n; ++i)
                    {
                        if (listed > 0)
                            sweepEnabledLayersWithin (xs[i], listed, enabledLayers, edges, sweptGains, range);

                        for (int m = 0; m < numMoving; ++m)
                            crossfadeGains[moving[m]][i] = sweptGains[moving[m]].next();
                    }
                }

                selectorDisplay.store ((float) xs[n - 1], std::memory_order_relaxed);

                // The sweep crossfades two neighbours at a time; the others hold one gain
                // (mostly zero) all chunk. With every value the same bits, the per-sample
                // weights are the settled weight over and over, so such a layer takes the
                // settled path below. Only the ramps moved here can have changed their bits.
                for (int m = 0; m < numMoving; ++m)
                {
                    const auto k = moving[m];
                    const auto bit = 1u << k;

                    if ((movedEverySample & bit) == 0 && holdsOneValue (crossfadeGains[k], n))
                        settled |= bit;

                    plan.rampingLayers = (plan.rampingLayers & ~bit) | (sweptGains[k].isRamping() ? bit : 0u);

                    if (const auto j = plan.entryOf[k]; j >= 0)
                        plan.heldEntries = (plan.heldEntries & ~(1u << j)) | (sweptGains[k].getTarget() != 0.0f ? 1u << j : 0u);
                }

                // The layers the sweep left alone hold their gain, mostly 0: those whose level
                // and switch stand still too and that are weighted by zero only gather the
                // chunk, as the loop below would have them do, without a pass of their own.
                for (auto bits = ~movingBits & 0xffu; bits != 0; bits &= bits - 1)
                {
                    const auto k = (size_t) __builtin_ctz (bits);
                    const auto gain = sweptGains[k].getTarget();
                    crossfadeGains[k][0] = gain;

                    float weight;

                    if ((plan.mayGatherBits >> k & 1u) != 0 && settledLayerWeight (parameterRamps, (int) k, gain, weight)
                        && weight == 0.0f)
                    {
                        pendingSkip[k] += n;
                        gathered |= 1u << k;
                    }
                }

                pending |= gathered;
            }
        }
        else
        {
            // A settled layer is weighted by its first value alone.
            settled = 0;

            for (size_t k = 0; k < (size_t) numLayers; ++k)
            {
                if (! layerGains[k].isRamping())
                {
                    settled |= 1u << k;
                    crossfadeGains[k][0] = layerGains[k].getTarget();
                }
                else
                {
                    readRamp (layerGains[k], crossfadeGains[k], n);
                }
            }
        }

        fillWithZeros (sumLeft, n);
        fillWithZeros (sumRight, n);

        for (auto bits = ~(movedOn | gathered) & 0xffu; bits != 0; bits &= bits - 1)
        {
            const auto k = (size_t) __builtin_ctz (bits);
            auto& levelRamp = *parameterRamps[(size_t) param::layerLevelOf ((int) k)];
            auto& switchRamp = *parameterRamps[(size_t) param::layerEnableOf ((int) k)];
            const auto crossfadeSettled = (settled >> k & 1u) != 0;

            // Settled ramps weight the whole chunk alike: one product, and a layer that it
            // puts at zero moves on without reading samples.
            if (float weight; crossfadeSettled && settledLayerWeight (parameterRamps, (int) k, crossfadeGains[k][0], weight))
            {

                if (weight == 0.0f && mayGather[k])
                {
                    gather (k, n);
                    continue;
                }

                catchUp (k);

                if (weight == 0.0f)
                {
                    if (! layers[k].advanceStereo (layerLeft, layerRight, n))
                        continue;
                }
                else
                {
                    layers[k].renderStereo (layerLeft, layerRight, n);
                }

                for (int i = 0; i < n; ++i)
                {
                    sumLeft[i] += layerLeft[i] * weight;
                    sumRight[i] += layerRight[i] * weight;
                }

                continue;
            }

            // A settled crossfade gain holds only its first value; the level or the switch
            // ramps, so the weights go sample by sample and need all of them.
            if (crossfadeSettled)
                std::fill (crossfadeGains[k] + 1, crossfadeGains[k] + n, crossfadeGains[k][0]);

            bool anyWeight;

            if (! levelRamp.isRamping() && ! switchRamp.isRamping())
            {
                anyWeight = weighSettled (crossfadeGains[k], levelRamp.getTarget(), switchRamp.getTarget(), weights, n);
            }
            else
            {
                readRamp (levelRamp, levels, n);
                readRamp (switchRamp, switches, n);
                anyWeight = weigh (crossfadeGains[k], levels, switches, weights, n);
            }

            // Most layers sit at zero weight most of the time. A finite sample times zero is
            // a zero, and adding a zero leaves every sum as it was (the sums start at +0 and
            // can never become -0), so such a layer only has to move on.
            if (! anyWeight && mayGather[k])
            {
                gather (k, n);
                continue;
            }

            catchUp (k);

            if (anyWeight)
                layers[k].renderStereo (layerLeft, layerRight, n);
            else if (! layers[k].advanceStereo (layerLeft, layerRight, n))
                continue;

            for (int i = 0; i < n; ++i)
            {
                sumLeft[i] += layerLeft[i] * weights[i];
                sumRight[i] += layerRight[i] * weights[i];
            }
        }

        // A damaged float sample file can hold NaN or infinite values; one of them would
        // lodge in the filter and delay states and silence (or blow up) the instrument for
        // good, so the chain only ever sees finite input.
        keepFinite (sumLeft, n);
        keepFinite (sumRight, n);
    }

    // A ramp that never moved this block still holds what the shared one holds (touched
    // stays empty unless the sweep ran locally).
    for (auto bits = pending; bits != 0; bits &= bits - 1)
    {
        const auto k = (size_t) __builtin_ctz (bits);
        layers[k].skipKnownSilently (pendingSkip[k]);
    }

    for (auto bits = touched; bits != 0; bits &= bits - 1)
    {
        const auto k = (size_t) __builtin_ctz (bits);
        layerGains[k].copyFrom (sweptGains[k]);
    }

    return true;
}
