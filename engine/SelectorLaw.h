#pragma once

#include "processor/LinearRamp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>

namespace murlo
{

constexpr int numLayers = 8;

/** The selector law: a position 0..1 sweeps the enabled layers in layer order, crossfading
    linearly between neighbours, so that at x = j / (n - 1) enabled layer j plays alone.

    Sets the gain ramps' targets in a fixed order (a target set twice in one call restarts
    its ramp from where it stands, as it always has) and returns the position limited to 0..1.
    Layers that are switched off keep their targets: their switch ramps silence them.
*/
double applySelectorLaw (double position,
                         int enabledLayerCount,
                         const std::array<bool, numLayers>& layerSwitchedOn,
                         std::array<int, numLayers>& enabledLayers,
                         std::array<orrin::LinearRamp, numLayers>& layerGains) noexcept;

/** The first half of the law for n = enabledLayerCount of 2 or more: lists the switched-on
    layers in enabledLayers and returns how many of them the sweep uses (at most n). While
    "Trip" moves the selector every sample, the render lists once per block and then sweeps.
*/
int listEnabledLayers (int enabledLayerCount,
                       const std::array<bool, numLayers>& layerSwitchedOn,
                       std::array<int, numLayers>& enabledLayers) noexcept;

/** Where the sweep's segments meet for count enabled layers: at[k] = k x width with
    width = 1 / (count - 1), the very products the law compares the position with. While
    "Trip" moves the selector every sample they are worked out once per block. */
struct SweepEdges
{
    explicit SweepEdges (int count) noexcept
        : width (count > 1 ? 1.0 / (double) (count - 1) : 0.0)
    {
        for (int k = 0; k < count && k < numLayers; ++k)
            at[(size_t) k] = (double) k * width;
    }

    double width;
    std::array<double, numLayers> at {};
};

/** The second half of the law: sets the targets for a position x already limited to 0..1,
    over the first count entries of enabledLayers (count of 1 or more), with the edges
    built for that count. Works on the shared ramps or on plain copies of them. */
template <typename Ramp>
void sweepEnabledLayers (double x, int count,
                         const std::array<int, numLayers>& enabledLayers,
                         const SweepEdges& edges,
                         std::array<Ramp, numLayers>& layerGains) noexcept
{
    auto gainOf = [&] (int j) -> Ramp& { return layerGains[(size_t) enabledLayers[(size_t) j]]; };

    if (count == 1)
    {
        gainOf (0).setTarget (1.0f);
        return;
    }

    const auto width = edges.width;

    // The segment k (1..count-1) with at[k-1] <= x < at[k] crossfades layers k-1 and k.
    // The edges never decrease, so at most one segment holds x; 0 when none does.
    int segment = 0;

    for (int k = 1; k < count; ++k)
    {
        if (edges.at[(size_t) (k - 1)] <= x && x < edges.at[(size_t) k])
        {
            segment = k;
            break;
        }
    }

    // The targets go out in the law's fixed order: a layer set to 0 and then, as the
    // segment's lower layer, to its share restarts its ramp, as it always has.
    if (x == 0.0)
    {
        gainOf (0).setTarget (1.0f);
        for (int j = 1; j < count; ++j)
            gainOf (j).setTarget (0.0f);
    }
    else if (x >= width)
    {
        gainOf (0).setTarget (0.0f);
    }

    for (int k = 1; k < count; ++k)
    {
        if (k == segment)
        {
            const auto f = (float) ((x - edges.at[(size_t) (k - 1)]) * (double) (count - 1));
            gainOf (k - 1).setTarget (1.0f - f);
            gainOf (k).setTarget (f);
        }
        else
        {
            gainOf (k).setTarget (0.0f);
        }
    }

    if (x >= edges.at[(size_t) (count - 1)])
    {
        gainOf (count - 1).setTarget (1.0f);
        for (int j = 0; j < count - 1; ++j)
            gainOf (j).setTarget (0.0f);
    }
}

/** The enabled layers (entries first..last of the list) that a stretch of sweeps can move:
    first > last when none. */
struct SweepRange
{
    int first = 0;
    int last = -1;

    /** Every position lies above 0 inside segment last (of entries first and last), and no
        other layer holds a share: the case sweepOneSegment takes. */
    bool oneSegment = false;
};

template <typename Ramp>
SweepRange sweepRangeBetween (double low, double high, bool unordered, int count,
                              const std::array<int, numLayers>& enabledLayers,
                              const SweepEdges& edges,
                              const std::array<Ramp, numLayers>& layerGains) noexcept;

/** For the sweeps at positions xs[0..n-1] (each already limited to 0..1) over count enabled
    layers: the smallest run of list entries holding every layer the law gives a share (the
    two sides of each position's segment, the last layer at the top) and every layer whose
    target is not 0 now. Any layer outside it is only ever set to 0, which it already holds,
    so a sweep may leave it out (sweepEnabledLayersWithin). A NaN position gives them all. */
template <typename Ramp>
SweepRange sweepRangeFor (const double* xs, int n, int count,
                          const std::array<int, numLayers>& enabledLayers,
                          const SweepEdges& edges,
                          const std::array<Ramp, numLayers>& layerGains) noexcept
{
    SweepRange range;

    if (count < 1 || n < 1)
        return range;

    // Two at a time; a NaN anywhere shows in the unordered mask.
    auto lows = _mm_set1_pd (xs[0]), highs = lows;
    auto unorderedMask = _mm_cmpunord_pd (lows, lows);
    int i = 0;

    for (; i + 2 <= n; i += 2)
    {
        const auto x = _mm_loadu_pd (xs + i);
        lows = _mm_min_pd (lows, x);
        highs = _mm_max_pd (highs, x);
        unorderedMask = _mm_or_pd (unorderedMask, _mm_cmpunord_pd (x, x));
    }

    if (i < n)
    {
        const auto x = _mm_set1_pd (xs[i]);
        lows = _mm_min_pd (lows, x);
        highs = _mm_max_pd (highs, x);
        unorderedMask = _mm_or_pd (unorderedMask, _mm_cmpunord_pd (x, x));
    }

    const auto low = std::min (_mm_cvtsd_f64 (lows), _mm_cvtsd_f64 (_mm_unpackhi_pd (lows, lows)));
    const auto high = std::max (_mm_cvtsd_f64 (highs), _mm_cvtsd_f64 (_mm_unpackhi_pd (highs, highs)));
    return sweepRangeBetween (low, high, _mm_movemask_pd (unorderedMask) != 0, count, enabledLayers, edges, layerGains);
}

/** The segment k (1..count - 1, for count >= 2) with at[k - 1] <= x < at[k], which shares
    between list entries k - 1 and k; 0 for a position in none of them (at the top, where
    the last entry plays alone). x x (count - 1) lands on k - 1 or a neighbour (x lies in
    0..1): the edges decide. */
inline int sweepSegmentOf (double x, int count, const SweepEdges& edges) noexcept
{
    auto k = (int) (x * (double) (count - 1)) + 1;
    k = k < 1 ? 1 : (k > count - 1 ? count - 1 : k);

    if (k > 1 && x < edges.at[(size_t) (k - 1)])
        --k;
    else if (k < count - 1 && ! (x < edges.at[(size_t) k]))
        ++k;

    return edges.at[(size_t) (k - 1)] <= x && x < edges.at[(size_t) k] ? k : 0;
}

/** The part of a sweep range that the positions alone decide (lowest low, highest high, or
    NaN among them when unordered): the entries around their segments, and whether both
    lie above 0 in one segment. Returns true when that is already the whole range (fewer
    than two entries, or NaN), which then also is not one segment. */
inline bool sweepRangeOfPositions (double low, double high, bool unordered, int count, const SweepEdges& edges,
                                   SweepRange& range, bool& inOneSegment) noexcept
{
    inOneSegment = false;

    if (count < 1)
    {
        range = {};
        return true;
    }

    if (unordered || count == 1)
    {
        range = { 0, count - 1, false };
        return true;
    }

    const auto lowSegment = sweepSegmentOf (low, count, edges);
    const auto highSegment = sweepSegmentOf (high, count, edges);
    range.first = lowSegment > 0 ? lowSegment - 1 : count - 1;
    range.last = highSegment > 0 ? highSegment : count - 1;
    range.oneSegment = false;
    inOneSegment = lowSegment > 0 && lowSegment == highSegment && low > 0.0;
    return false;
}

/** sweepRangeFor from what it reads of the positions: the lowest and highest, and whether
    any is NaN (then low and high do not matter), for a caller that found them already. */
template <typename Ramp>
SweepRange sweepRangeBetween (double low, double high, bool unordered, int count,
                              const std::array<int, numLayers>& enabledLayers,
                              const SweepEdges& edges,
                              const std::array<Ramp, numLayers>& layerGains) noexcept
{
    SweepRange range;
    bool inOneSegment;

    if (sweepRangeOfPositions (low, high, unordered, count, edges, range, inOneSegment))
        return range;

    auto othersHoldShares = false;

    for (int j = 0; j < count; ++j)
    {
        if (layerGains[(size_t) enabledLayers[(size_t) j]].getTarget() != 0.0f)
        {
            othersHoldShares |= j < range.first || j > range.last;
            range.first = j < range.first ? j : range.first;
            range.last = j > range.last ? j : range.last;
        }
    }

    range.oneSegment = inOneSegment && ! othersHoldShares;
    return range;
}

/** The list entries (bit j for entry j, up to count) whose layer's target is not 0: what
    sweepRangeHeld takes in place of the ramps. */
template <typename Ramp>
std::uint32_t entriesHoldingShares (int count, const std::array<int, numLayers>& enabledLayers,
                                    const std::array<Ramp, numLayers>& layerGains) noexcept
{
    std::uint32_t held = 0;

    for (int j = 0; j < count; ++j)
        held |= (layerGains[(size_t) enabledLayers[(size_t) j]].getTarget() != 0.0f ? 1u : 0u) << j;

    return held;
}

/** sweepRangeBetween for a caller that keeps the entries holding a share as bits (see
    entriesHoldingShares), so a chunk need not read every ramp: the same range. The layers
    outside the positions' segments that hold a share widen it to the lowest and highest of
    them, and keep it from being one segment. */
inline SweepRange sweepRangeHeld (double low, double high, bool unordered, int count,
                                  const SweepEdges& edges, std::uint32_t heldEntries) noexcept
{
    SweepRange range;
    bool inOneSegment;

    if (sweepRangeOfPositions (low, high, unordered, count, edges, range, inOneSegment))
        return range;

    auto othersHoldShares = false;

    if (heldEntries != 0)
    {
        const auto inside = (2u << range.last) - (1u << range.first);
        othersHoldShares = (heldEntries & ~inside) != 0;
        range.first = std::min (range.first, __builtin_ctz (heldEntries));
        range.last = std::max (range.last, 31 - __builtin_clz (heldEntries));
    }

    range.oneSegment = inOneSegment && ! othersHoldShares;
    return range;
}

/** sweepEnabledLayers for the entries of a range from sweepRangeFor: the same targets set
    in the same order, leaving out only the calls that set a layer outside the range to the
    0 it holds (which change nothing). */
template <typename Ramp>
void sweepEnabledLayersWithin (double x, int count,
                               const std::array<int, numLayers>& enabledLayers,
                               const SweepEdges& edges,
                               std::array<Ramp, numLayers>& layerGains,
                               SweepRange range) noexcept
{
    auto gainOf = [&] (int j) -> Ramp& { return layerGains[(size_t) enabledLayers[(size_t) j]]; };

    if (count == 1)
    {
        gainOf (0).setTarget (1.0f);
        return;
    }

    const auto first = range.first, last = range.last;
    const auto from = first > 1 ? first : 1;

    // x lies in a segment within the range or in none (at the top).
    int segment = 0;

    for (int k = from; k <= last; ++k)
    {
        if (edges.at[(size_t) (k - 1)] <= x && x < edges.at[(size_t) k])
        {
            segment = k;
            break;
        }
    }

    if (x == 0.0)
    {
        gainOf (0).setTarget (1.0f);
        for (int j = from; j <= last; ++j)
            gainOf (j).setTarget (0.0f);
    }
    else if (x >= edges.width)
    {
        if (first == 0)
            gainOf (0).setTarget (0.0f);
    }

    for (int k = from; k <= last; ++k)
    {
        if (k == segment)
        {
            const auto f = (float) ((x - edges.at[(size_t) (k - 1)]) * (double) (count - 1));
            gainOf (k - 1).setTarget (1.0f - f);
            gainOf (k).setTarget (f);
        }
        else
        {
            gainOf (k).setTarget (0.0f);
        }
    }

    if (x >= edges.at[(size_t) (count - 1)])
    {
        gainOf (count - 1).setTarget (1.0f);
        for (int j = first; j <= last && j < count - 1; ++j)
            gainOf (j).setTarget (0.0f);
    }
}

/** sweepOneSegment's two ramps (of two samples or more) when every sample restarts both,
    as a moving position mostly does: then each sample sets share 1 - f and f as the targets
    and steps each ramp once from where it stands, with the step (target - current) x
    perSample. Works out f and the shares for the chunk first, four at a time, and whether
    every sample restarts both (the lower one, set to 0 first when zeroFirst, restarts
    unless its target and share are both 0; otherwise each restarts when its target
    changes); only then sweeps, and returns true. Leaves everything untouched and returns
    false when some sample does not restart a ramp, or for more than 64 samples.
    The sweep runs in host (n, step), which calls step (j) once for each j of 0..n-1 in
    order: in a loop of its own or beside other work (see sweepOneSegment). */
template <typename Host>
bool sweepRestartingEverySample (const double* xs, int n, double edge, double scale, bool zeroFirst,
                                 float perSampleA, float perSampleB,
                                 float& currentA, float& targetA, float& stepA,
                                 float& currentB, float& targetB, float& stepB,
                                 float* lower, float* upper, Host&& host) noexcept
{
    constexpr int most = 64;

    if (n < 1 || n > most)
        return false;

    // shares[i + 1] and fs[i + 1] are sample i's targets; [0] the targets the ramps hold now.
    float shares[most + 4], fs[most + 4];
    shares[0] = targetA;
    fs[0] = targetB;

    const auto edges = _mm_set1_pd (edge), scales = _mm_set1_pd (scale);
    const auto one = _mm_set1_ps (1.0f);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto f = _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (_mm_sub_pd (_mm_loadu_pd (xs + i), edges), scales)),
                                      _mm_cvtpd_ps (_mm_mul_pd (_mm_sub_pd (_mm_loadu_pd (xs + i + 2), edges), scales)));
        _mm_storeu_ps (fs + i + 1, f);
        _mm_storeu_ps (shares + i + 1, _mm_sub_ps (one, f));
    }

    for (; i < n; ++i)
    {
        fs[i + 1] = (float) ((xs[i] - edge) * scale);
        shares[i + 1] = 1.0f - fs[i + 1];
    }

    // A lane that compares equal somewhere keeps a ramp from restarting there. The lanes
    // past n (only when n is not a multiple of four) compare padding that restarts: not 0,
    // and unlike its left neighbour.
    if (n % 4 != 0)
    {
        for (int j = n + 1; j < n + 4; ++j)
        {
            fs[j] = fs[j - 1] == 1.0f ? 2.0f : 1.0f;
            shares[j] = shares[j - 1] == 1.0f ? 2.0f : 1.0f;
        }
    }

    auto same = _mm_setzero_ps();

    for (int j = 0; j < n; j += 4)
    {
        const auto f = _mm_loadu_ps (fs + j + 1), share = _mm_loadu_ps (shares + j + 1);
        same = _mm_or_ps (same, _mm_cmpeq_ps (f, _mm_loadu_ps (fs + j)));
        same = _mm_or_ps (same, zeroFirst ? _mm_cmpeq_ps (share, _mm_setzero_ps())
                                          : _mm_cmpeq_ps (share, _mm_loadu_ps (shares + j)));
    }

    if (_mm_movemask_ps (same) != 0)
        return false;

    float a = currentA, b = currentB, sa = stepA, sb = stepB;

    host (n, [&] (int j)
    {
        sa = (shares[j + 1] - a) * perSampleA;
        a = a + sa;
        lower[j] = a;
        sb = (fs[j + 1] - b) * perSampleB;
        b = b + sb;
        upper[j] = b;
    });

    currentA = a; currentB = b; stepA = sa; stepB = sb;
    targetA = shares[n];
    targetB = fs[n];
    return true;
}

/** A host for the sweeps that runs them in a loop of their own. */
struct OwnLoop
{
    template <typename Step>
    void operator() (int n, Step&& step) const noexcept
    {
        for (int j = 0; j < n; ++j)
            step (j);
    }
};

inline bool sweepRestartingEverySample (const double* xs, int n, double edge, double scale, bool zeroFirst,
                                        float perSampleA, float perSampleB,
                                        float& currentA, float& targetA, float& stepA,
                                        float& currentB, float& targetB, float& stepB,
                                        float* lower, float* upper) noexcept
{
    return sweepRestartingEverySample (xs, n, edge, scale, zeroFirst, perSampleA, perSampleB, currentA, targetA, stepA,
                                       currentB, targetB, stepB, lower, upper, OwnLoop());
}

/** The sweeps at xs[0..n-1] when they all fall inside one segment above 0: every position
    satisfies 0 < x, at[segment - 1] <= x < at[segment], and no layer but the segment's two
    holds a share (sweepRangeFor gives exactly segment - 1..segment). The law then only ever
    sets those two (the others are set to the 0 they hold), so the chunk is swept with the
    two ramps alone: the same targets in the same order (the lower one first set to 0 and
    then to its share, restarting its ramp, when the segment is not the first), each ramp
    advanced after each sweep, its values written to lower and upper.
    When every sample restarts both ramps (see sweepRestartingEverySample) the sweeps run in
    host, which may run other work in the same loop; otherwise in the function's own loop.
    Returns whether it took that way: a position then moved at every sample. */
template <typename Ramp, typename Host = OwnLoop>
bool sweepOneSegment (const double* xs, int n, int count,
                      const std::array<int, numLayers>& enabledLayers,
                      const SweepEdges& edges,
                      std::array<Ramp, numLayers>& layerGains,
                      int segment, float* lower, float* upper, Host&& host = {}) noexcept
{
    auto& below = layerGains[(size_t) enabledLayers[(size_t) (segment - 1)]];
    auto& above = layerGains[(size_t) enabledLayers[(size_t) segment]];
    auto a = below, b = above;
    const auto edge = edges.at[(size_t) (segment - 1)];
    const auto scale = (double) (count - 1);

    if (a.getLength() >= 2 && b.getLength() >= 2)
    {
        // The two calls' effects written out for ramps of two samples or more: a new target
        // restarts the ramp towards it from where it stands, and the lower one, first set to
        // 0, restarts whenever either its target or its share is not 0. The step multiplies
        // by the length's reciprocal rather than dividing by the length: with the target
        // moving every sample the division sat in each ramp's chain from one sample to the
        // next and set the sweep's pace; the two differ by a last bit of the step now and then.
        float currentA = a.current, targetA = a.target, stepA = a.step;
        float currentB = b.current, targetB = b.target, stepB = b.step;
        int countdownA = a.countdown, countdownB = b.countdown;
        const auto lengthA = a.getLength(), lengthB = b.getLength();
        const auto perSampleA = 1.0f / (float) lengthA, perSampleB = 1.0f / (float) lengthB;

        // Mostly the position moves every sample, so both ramps restart at every sample:
        // then each only steps towards its share, and the loop is just those two chains.
        if (sweepRestartingEverySample (xs, n, edge, scale, segment > 1, perSampleA, perSampleB,
                                        currentA, targetA, stepA, currentB, targetB, stepB, lower, upper, host))
        {
            a.current = currentA; a.target = targetA; a.step = stepA; a.countdown = lengthA - 1;
            b.current = currentB; b.target = targetB; b.step = stepB; b.countdown = lengthB - 1;
            below = a;
            above = b;
            return true;
        }

        auto sweep = [&] (auto zeroFirst)
        {
            for (int i = 0; i < n; ++i)
            {
                const auto f = (float) ((xs[i] - edge) * scale);
                const auto share = 1.0f - f;

                if (zeroFirst ? (targetA != 0.0f || share != 0.0f) : share != targetA)
                {
                    targetA = share;
                    stepA = (share - currentA) * perSampleA;
                    countdownA = lengthA;
                }

                if (f != targetB)
                {
                    targetB = f;
                    stepB = (f - currentB) * perSampleB;
                    countdownB = lengthB;
                }

                // next(): a running ramp steps (landing on its target with its last step),
                // an idle one gives its target.
                if (countdownA > 0)
                {
                    currentA = countdownA == 1 ? targetA : currentA + stepA;
                    --countdownA;
                    lower[i] = currentA;
                }
                else
                {
                    lower[i] = targetA;
                }

                if (countdownB > 0)
                {
                    currentB = countdownB == 1 ? targetB : currentB + stepB;
                    --countdownB;
                    upper[i] = currentB;
                }
                else
                {
                    upper[i] = targetB;
                }
            }
        };

        if (segment > 1)
            sweep (std::true_type{});
        else
            sweep (std::false_type{});

        a.current = currentA; a.target = targetA; a.step = stepA; a.countdown = countdownA;
        b.current = currentB; b.target = targetB; b.step = stepB; b.countdown = countdownB;
        below = a;
        above = b;
        return false;
    }

    for (int i = 0; i < n; ++i)
    {
        const auto f = (float) ((xs[i] - edge) * scale);

        if (segment > 1)
            a.setTarget (0.0f);

        a.setTarget (1.0f - f);
        b.setTarget (f);
        lower[i] = a.next();
        upper[i] = b.next();
    }

    below = a;
    above = b;
    return false;
}

} // namespace murlo
