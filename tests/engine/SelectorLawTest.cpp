#include <gtest/gtest.h>

#include "engine/SelectorLaw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

namespace
{
using murlo::numLayers;

struct SelectorFixture
{
    explicit SelectorFixture (std::initializer_list<int> onLayers)
    {
        for (auto k : onLayers)
            switches[(size_t) k] = true;

        for (int k = 0; k < numLayers; ++k)
        {
            enabled[(size_t) k] = k;
            gains[(size_t) k] = orrin::LinearRamp (44100.0, 0.01f, 0.01f, 441);
        }
    }

    int count() const
    {
        int n = 0;
        for (auto s : switches)
            n += s ? 1 : 0;
        return n;
    }

    double apply (double x) { return murlo::applySelectorLaw (x, count(), switches, enabled, gains); }

    std::array<bool, numLayers> switches {};
    std::array<int, numLayers> enabled {};
    std::array<orrin::LinearRamp, numLayers> gains;
};
} // namespace

TEST (SelectorLaw, CrossfadesBetweenNeighbouringEnabledLayers)
{
    struct Case { double x; std::array<float, numLayers> targets; };
    // Layers 1, 4 and 6 (indices 0, 3, 5) are on; the others keep their 0.01 start target.
    const Case cases[] = {
        { 0.0,  { 1.0f, 0.01f, 0.01f, 0.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.25, { 0.5f, 0.01f, 0.01f, 0.5f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.5,  { 0.0f, 0.01f, 0.01f, 1.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
        { 0.75, { 0.0f, 0.01f, 0.01f, 0.5f, 0.01f, 0.5f, 0.01f, 0.01f } },
        { 1.0,  { 0.0f, 0.01f, 0.01f, 0.0f, 0.01f, 1.0f, 0.01f, 0.01f } },
        { 1.7,  { 0.0f, 0.01f, 0.01f, 0.0f, 0.01f, 1.0f, 0.01f, 0.01f } },
        { -0.3, { 1.0f, 0.01f, 0.01f, 0.0f, 0.01f, 0.0f, 0.01f, 0.01f } },
    };

    for (const auto& c : cases)
    {
        SelectorFixture f { 0, 3, 5 };
        const auto shown = f.apply (c.x);
        EXPECT_DOUBLE_EQ (shown, std::clamp (c.x, 0.0, 1.0));

        for (int k = 0; k < numLayers; ++k)
            EXPECT_NEAR (f.gains[(size_t) k].getTarget(), c.targets[(size_t) k], 1e-6f) << "x " << c.x << " layer " << k;

        EXPECT_EQ (f.enabled[0], 0);
        EXPECT_EQ (f.enabled[1], 3);
        EXPECT_EQ (f.enabled[2], 5);
    }
}

TEST (SelectorLaw, GainsOfNeighboursSumToOneAcrossTheSweep)
{
    SelectorFixture f { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (double x = 0.0; x <= 1.0; x += 1.0 / 97.0)
    {
        f.apply (x);
        float sum = 0.0f;
        int audible = 0;
        for (auto& g : f.gains)
        {
            sum += g.getTarget();
            audible += g.getTarget() > 0.0f ? 1 : 0;
        }

        EXPECT_NEAR (sum, 1.0f, 1e-5f) << x;
        EXPECT_LE (audible, 2) << x;
    }

    f.apply (3.0 / 7.0);
    EXPECT_NEAR (f.gains[3].getTarget(), 1.0f, 1e-5f);
}

TEST (SelectorLaw, OneLayerPlaysAloneAndNoLayerChangesNothing)
{
    SelectorFixture one { 4 };
    one.apply (0.8);
    for (int k = 0; k < numLayers; ++k)
        EXPECT_FLOAT_EQ (one.gains[(size_t) k].getTarget(), k == 4 ? 1.0f : 0.0f);

    SelectorFixture none {};
    EXPECT_DOUBLE_EQ (none.apply (0.3), 0.3);
    for (auto& g : none.gains)
        EXPECT_FLOAT_EQ (g.getTarget(), 0.01f);
}

TEST (SelectorLaw, UnchangedTargetsDoNotRestartRamps)
{
    SelectorFixture f { 0, 1 };
    f.apply (0.25);
    for (int i = 0; i < 100; ++i)
        for (auto& g : f.gains)
            g.next();

    const auto before = f.gains[0].countdown;
    f.apply (0.25);
    EXPECT_EQ (f.gains[0].countdown, before);
}

TEST (SelectorLaw, CountAheadOfTheSwitchesStaysInsideTheList)
{
    // The count is refreshed per block while the switches may flip mid-block.
    SelectorFixture f { 2, 6 };
    murlo::applySelectorLaw (0.5, 5, f.switches, f.enabled, f.gains);
    EXPECT_FLOAT_EQ (f.gains[2].getTarget(), 0.5f);
    EXPECT_FLOAT_EQ (f.gains[6].getTarget(), 0.5f);
}

// A chunk's sweeps restricted to the range sweepRangeFor gives must leave every ramp exactly
// as the full sweeps do, sample by sample: positions wandering, jumping, resting (a share set
// again to its own value), on segment edges and at both ends, over lists of several lengths and ramps short enough to settle.
struct RangeCase
{
    const char* name;
    std::vector<int> onLayers;
    int rampLength;
};

std::ostream& operator<< (std::ostream& os, const RangeCase& c) { return os << c.name; }

class SelectorSweepRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P (SelectorSweepRange, MatchesTheFullSweepSampleBySample)
{
    const auto& c = GetParam();

    // The one-segment sweep steps its two ramps by a multiply with the length's reciprocal
    // where a ramp divides by its length: the two differ in a last bit now and then, and a
    // ramp that restarts every sample pulls such a difference back in. Everything else
    // (which layers move, targets, countdowns, the ranged sweep) matches exactly.
    constexpr float gainTolerance = 2.5e-7f;   // a few float steps of a full-scale gain

    std::array<int, numLayers> enabled {};
    int count = 0;
    for (auto k : c.onLayers)
        enabled[(size_t) count++] = k;

    const murlo::SweepEdges edges (count);
    std::array<orrin::PlainLinearRamp, numLayers> full, ranged;
    for (auto* ramps : { &full, &ranged })
        for (auto& r : *ramps)
            r = orrin::PlainLinearRamp (48000.0, 0.0f, 0.0f, c.rampLength);

    juce::Random random (1234);
    double x = 0.3;
    const int chunkSizes[] = { 1, 7, 33, 64, 64, 5 };
    int oneSegmentChunks = 0;

    for (int chunk = 0; chunk < 600; ++chunk)
    {
        const auto n = chunkSizes[chunk % 6];
        std::vector<double> xs ((size_t) n);

        // Each chunk starts from the full sweep's ramps, so the ranged sweep is held to the
        // exact bits and the one-segment sweep's last-bit differences do not carry over.
        ranged = full;

        for (auto& v : xs)
        {
            const auto kind = random.nextInt (20);

            if (kind == 0)
                x = edges.at[(size_t) random.nextInt (count)];          // on an edge
            else if (kind == 1)
                x = random.nextBool() ? 0.0 : 1.0;                      // at an end
            else if (kind == 2)
                x = random.nextDouble();                                // a jump
            else if (kind < 6)
                x += 0.0;                                               // a rest
            else
                x += (random.nextDouble() - 0.5) * 0.02;                // a wander

            x = std::clamp (x, 0.0, 1.0);
            v = x;
        }

        const auto range = murlo::sweepRangeFor (xs.data(), n, count, enabled, edges, ranged);

        // The range from the entries holding a share, kept as bits, is the same range.
        {
            const auto [low, high] = std::minmax_element (xs.begin(), xs.end());
            const auto held = murlo::entriesHoldingShares (count, enabled, ranged);
            const auto fromBits = murlo::sweepRangeHeld (*low, *high, false, count, edges, held);
            ASSERT_EQ (fromBits.first, range.first) << "chunk " << chunk;
            ASSERT_EQ (fromBits.last, range.last) << "chunk " << chunk;
            ASSERT_EQ (fromBits.oneSegment, range.oneSegment) << "chunk " << chunk;
        }
        std::vector<std::array<float, numLayers>> expected ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            murlo::sweepEnabledLayers (xs[(size_t) i], count, enabled, edges, full);

            for (size_t k = 0; k < (size_t) numLayers; ++k)
                expected[(size_t) i][k] = full[k].next();
        }

        if (range.oneSegment)
        {
            // The segment's two layers swept on their own, every other one only advanced.
            ++oneSegmentChunks;
            const auto lower = (size_t) enabled[(size_t) range.first];
            const auto upper = (size_t) enabled[(size_t) range.last];
            ASSERT_EQ (range.last, range.first + 1);
            std::vector<float> lowerValues ((size_t) n), upperValues ((size_t) n);
            murlo::sweepOneSegment (xs.data(), n, count, enabled, edges, ranged, range.last,
                                    lowerValues.data(), upperValues.data());

            for (int i = 0; i < n; ++i)
            {
                ASSERT_NEAR (lowerValues[(size_t) i], expected[(size_t) i][lower], gainTolerance) << "chunk " << chunk << ", sample " << i;
                ASSERT_NEAR (upperValues[(size_t) i], expected[(size_t) i][upper], gainTolerance) << "chunk " << chunk << ", sample " << i;
            }

            for (size_t k = 0; k < (size_t) numLayers; ++k)
            {
                if (k == lower || k == upper)
                    continue;

                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (ranged[k].next(), expected[(size_t) i][k]) << "layer " << k << ", chunk " << chunk;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                murlo::sweepEnabledLayersWithin (xs[(size_t) i], count, enabled, edges, ranged, range);

                for (size_t k = 0; k < (size_t) numLayers; ++k)
                    ASSERT_EQ (ranged[k].next(), expected[(size_t) i][k]) << "layer " << k << ", chunk " << chunk << ", sample " << i;
            }
        }

        for (size_t k = 0; k < (size_t) numLayers; ++k)
        {
            ASSERT_NEAR (full[k].getCurrent(), ranged[k].getCurrent(), gainTolerance);
            ASSERT_EQ (full[k].getTarget(), ranged[k].getTarget());
            ASSERT_EQ ((int) full[k].countdown, (int) ranged[k].countdown);
            ASSERT_NEAR ((float) full[k].step, (float) ranged[k].step, gainTolerance);
        }
    }

    // The wander keeps most chunks inside one segment, so that case is held here too.
    EXPECT_GT (oneSegmentChunks, 100);
}

INSTANTIATE_TEST_SUITE_P (Lists, SelectorSweepRange, ::testing::Values (
    RangeCase { "AllEightLongRamps", { 0, 1, 2, 3, 4, 5, 6, 7 }, 441 },
    RangeCase { "AllEightShortRamps", { 0, 1, 2, 3, 4, 5, 6, 7 }, 3 },
    RangeCase { "ThreeSpreadOut", { 1, 4, 6 }, 20 },
    RangeCase { "TwoAtTheEnds", { 0, 7 }, 1 },
    RangeCase { "FiveWithoutRamps", { 0, 2, 3, 5, 6 }, 0 }),
    [] (const ::testing::TestParamInfo<RangeCase>& info) { return std::string (info.param.name); });

namespace
{
struct RestartCase
{
    const char* name;
    int segment;      // of eight layers
    int n;
    int restAt;       // a sample whose position repeats the one before; -1: none
    bool shareAtZero; // the last position on the segment's upper edge side: the lower share 0
};

// Failures name the case rather than print its bytes.
void PrintTo (const RestartCase& c, std::ostream* os) { *os << c.name; }

class SelectorRestartingSweep : public ::testing::TestWithParam<RestartCase> {};

// The shortcut for a moving position: taken exactly when every sample restarts both ramps,
// and then the ramps step as the law's (up to the step's last bit, as sweepOneSegment's
// general loop); otherwise nothing is touched.
TEST_P (SelectorRestartingSweep, TakesOnlyChunksThatRestartEverySample)
{
    const auto& c = GetParam();
    constexpr int count = 8;
    constexpr float gainTolerance = 2.5e-7f;
    const murlo::SweepEdges edges (count);
    std::array<int, numLayers> enabled {};
    for (int k = 0; k < numLayers; ++k)
        enabled[(size_t) k] = k;

    std::array<orrin::PlainLinearRamp, numLayers> law;
    for (auto& r : law)
        r = orrin::PlainLinearRamp (48000.0, 0.0f, 0.0f, 441);

    // Start inside the segment with the ramps partway to the law's targets.
    const auto low = edges.at[(size_t) (c.segment - 1)];
    murlo::sweepEnabledLayers (low + 0.3 * edges.width, count, enabled, edges, law);
    for (int i = 0; i < 100; ++i)
        for (auto& r : law)
            r.next();

    std::vector<double> xs ((size_t) c.n);
    for (int i = 0; i < c.n; ++i)
        xs[(size_t) i] = low + edges.width * (0.35 + 0.6 * (double) i / (double) std::max (1, c.n - 1));
    if (c.restAt > 0)
        xs[(size_t) c.restAt] = xs[(size_t) c.restAt - 1];
    else if (c.restAt == 0)
        xs[0] = low + 0.3 * edges.width;   // where the ramps' targets were set
    if (c.shareAtZero)
        xs.back() = std::nextafter (edges.at[(size_t) c.segment], 0.0);   // f rounds to 1

    auto lowerRamp = law[(size_t) c.segment - 1], upperRamp = law[(size_t) c.segment];
    const auto shareOfLast = 1.0f - (float) ((xs.back() - low) * (double) (count - 1));
    float currentA = lowerRamp.current, targetA = lowerRamp.target, stepA = lowerRamp.step;
    float currentB = upperRamp.current, targetB = upperRamp.target, stepB = upperRamp.step;
    std::vector<float> lower ((size_t) c.n, -1.0f), upper ((size_t) c.n, -1.0f);

    const auto taken = murlo::sweepRestartingEverySample (xs.data(), c.n, low, (double) (count - 1), c.segment > 1,
                                                          1.0f / 441.0f, 1.0f / 441.0f, currentA, targetA, stepA,
                                                          currentB, targetB, stepB, lower.data(), upper.data());
    ASSERT_EQ (shareOfLast == 0.0f, c.shareAtZero);
    const auto restarts = c.n <= 64 && c.restAt < 0 && ! (c.segment > 1 && c.shareAtZero);
    ASSERT_EQ (taken, restarts);

    if (! taken)
    {
        EXPECT_EQ (currentA, lowerRamp.current);
        EXPECT_EQ (targetA, lowerRamp.target);
        EXPECT_EQ (stepA, lowerRamp.step);
        EXPECT_EQ (currentB, upperRamp.current);
        EXPECT_EQ (targetB, upperRamp.target);
        EXPECT_EQ (stepB, upperRamp.step);
        EXPECT_EQ (lower[0], -1.0f);
        return;
    }

    for (int i = 0; i < c.n; ++i)
    {
        murlo::sweepEnabledLayers (xs[(size_t) i], count, enabled, edges, law);
        ASSERT_NEAR (lower[(size_t) i], law[(size_t) c.segment - 1].next(), gainTolerance) << i;
        ASSERT_NEAR (upper[(size_t) i], law[(size_t) c.segment].next(), gainTolerance) << i;
    }

    EXPECT_EQ (targetA, law[(size_t) c.segment - 1].getTarget());
    EXPECT_EQ (targetB, law[(size_t) c.segment].getTarget());
    EXPECT_EQ ((int) law[(size_t) c.segment - 1].countdown, 440);
    EXPECT_EQ ((int) law[(size_t) c.segment].countdown, 440);
    EXPECT_NEAR (currentA, law[(size_t) c.segment - 1].getCurrent(), gainTolerance);
    EXPECT_NEAR (currentB, law[(size_t) c.segment].getCurrent(), gainTolerance);
}

INSTANTIATE_TEST_SUITE_P (Chunks, SelectorRestartingSweep, ::testing::Values (
    RestartCase { "FirstSegmentOneSample", 1, 1, -1, false },
    RestartCase { "FirstSegmentOddChunk", 1, 7, -1, false },
    RestartCase { "InnerSegmentFullChunk", 4, 64, -1, false },
    RestartCase { "LastSegmentOddChunk", 7, 33, -1, false },
    RestartCase { "RestAtTheStart", 4, 33, 0, false },
    RestartCase { "RestInTheMiddle", 4, 64, 31, false },
    RestartCase { "RestAtTheEnd", 1, 7, 6, false },
    RestartCase { "LowerShareReachesZero", 3, 33, -1, true },
    RestartCase { "FirstSegmentShareAtZeroStillRestarts", 1, 33, -1, true },
    RestartCase { "LongerThanAChunk", 4, 65, -1, false }),
    [] (const ::testing::TestParamInfo<RestartCase>& info) { return std::string (info.param.name); });
} // namespace

namespace
{
// The range from held-share bits against the range read from the ramps, at the cases a
// wandering position rarely meets: a NaN position, a list of one, a share held by a layer
// far from the positions, targets of -0 (no share) and NaN (a share), both ends.
struct HeldRangeCase
{
    const char* name;
    int count;
    std::vector<float> targets;   // per list entry
    double low, high;
    bool unordered;
};

void PrintTo (const HeldRangeCase& c, std::ostream* os) { *os << c.name; }

class SelectorHeldRange : public ::testing::TestWithParam<HeldRangeCase> {};

TEST_P (SelectorHeldRange, IsTheRangeReadFromTheRamps)
{
    const auto& c = GetParam();
    const murlo::SweepEdges edges (c.count);
    std::array<int, numLayers> enabled {};
    std::array<orrin::PlainLinearRamp, numLayers> gains;

    // The list skips layer 0 and runs backwards, so entries and layers differ.
    for (int j = 0; j < c.count; ++j)
    {
        enabled[(size_t) j] = numLayers - 1 - j;
        gains[(size_t) enabled[(size_t) j]].setCurrentAndTarget (c.targets[(size_t) j]);
    }

    const auto expected = murlo::sweepRangeBetween (c.low, c.high, c.unordered, c.count, enabled, edges, gains);
    const auto got = murlo::sweepRangeHeld (c.low, c.high, c.unordered, c.count, edges,
                                            murlo::entriesHoldingShares (c.count, enabled, gains));
    EXPECT_EQ (got.first, expected.first);
    EXPECT_EQ (got.last, expected.last);
    EXPECT_EQ (got.oneSegment, expected.oneSegment);
}

const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P (Cases, SelectorHeldRange, ::testing::Values (
    HeldRangeCase { "InsideOneSegment", 7, { 0, 0, 0.4f, 0.6f, 0, 0, 0 }, 0.40, 0.45, false },
    HeldRangeCase { "FarShareBelow", 7, { 0.2f, 0, 0.4f, 0.4f, 0, 0, 0 }, 0.40, 0.45, false },
    HeldRangeCase { "FarShareAbove", 7, { 0, 0, 0.5f, 0.5f, 0, 0, 1 }, 0.40, 0.45, false },
    HeldRangeCase { "NegativeZeroHoldsNoShare", 7, { -0.0f, 0, 0.5f, 0.5f, 0, 0, -0.0f }, 0.40, 0.45, false },
    HeldRangeCase { "NaNTargetHoldsAShare", 7, { 0, 0, 0.5f, 0.5f, 0, nan, 0 }, 0.40, 0.45, false },
    HeldRangeCase { "AcrossTwoSegments", 7, { 0, 0, 0.5f, 0.5f, 0, 0, 0 }, 0.30, 0.55, false },
    HeldRangeCase { "AtZero", 5, { 1, 0, 0, 0, 0 }, 0.0, 0.1, false },
    HeldRangeCase { "AtTheTop", 5, { 0, 0, 0, 0.3f, 0.7f }, 0.9, 1.0, false },
    HeldRangeCase { "NaNPosition", 6, { 0, 0, 1, 0, 0, 0 }, 0.5, 0.5, true },
    HeldRangeCase { "OneEntry", 1, { 1 }, 0.5, 0.6, false },
    HeldRangeCase { "TwoEntriesNothingHeld", 2, { 0, 0 }, 0.2, 0.7, false },
    HeldRangeCase { "AllEightHeld", 8, { 1, 1, 1, 1, 1, 1, 1, 1 }, 0.5, 0.52, false }),
    [] (const ::testing::TestParamInfo<HeldRangeCase>& info) { return std::string (info.param.name); });
} // namespace

// Positions on and a last bit either side of every edge, and spans from nothing to a whole
// segment, for every list length: the range from held-share bits is the one read from the
// ramps (with nothing held, so the positions alone decide it).
TEST (SelectorHeldRangeEdges, IsTheRangeReadFromTheRampsAroundEveryEdge)
{
    for (int count = 2; count <= numLayers; ++count)
    {
        const murlo::SweepEdges edges (count);
        std::array<int, numLayers> enabled {};
        std::array<orrin::PlainLinearRamp, numLayers> gains;

        for (int j = 0; j < count; ++j)
        {
            enabled[(size_t) j] = j;
            gains[(size_t) j].setCurrentAndTarget (0.0f);
        }

        std::vector<double> lows;

        for (int k = 0; k < count; ++k)
        {
            const auto e = edges.at[(size_t) k];
            for (auto x : { std::nextafter (e, -1.0), e, std::nextafter (e, 2.0), e + 0.5 * edges.width })
                if (x >= 0.0 && x <= 1.0)
                    lows.push_back (x);
        }

        for (const auto low : lows)
        {
            for (const auto span : { 0.0, 1.0e-12, 0.25 * edges.width, 0.5 * edges.width, edges.width, 2.0 * edges.width })
            {
                for (const auto high : { std::min (1.0, low + span), std::nextafter (std::min (1.0, low + span), 2.0) })
                {
                    const auto expected = murlo::sweepRangeBetween (low, std::min (high, 1.0), false, count, enabled, edges, gains);
                    const auto got = murlo::sweepRangeHeld (low, std::min (high, 1.0), false, count, edges, 0u);
                    ASSERT_EQ (got.first, expected.first) << count << " entries, " << low << " to " << high;
                    ASSERT_EQ (got.last, expected.last) << count << " entries, " << low << " to " << high;
                    ASSERT_EQ (got.oneSegment, expected.oneSegment) << count << " entries, " << low << " to " << high;
                }
            }
        }
    }
}
