#include "processor/MurloProcessor.h"

#include "engine/CutoffLaw.h"
#include "engine/EngineParameters.h"
#include "engine/FilterMath.h"
#include "engine/RampChunk.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace
{
using murlo::cutoffForPosition;
using murlo::cutoffsForPositions;

constexpr float resonanceScale = 0.98f;   // keeps the filter just short of self-oscillation

// Whether none, all or only some of a run of depths are non-zero.
enum class DepthRun { none, all, some };

DepthRun depthRun (const float* depths, int n) noexcept
{
    int nonZero = 0;

    for (int i = 0; i < n; ++i)
        nonZero += depths[i] != 0.0f ? 1 : 0;

    return nonZero == 0 ? DepthRun::none : (nonZero == n ? DepthRun::all : DepthRun::some);
}

/** A chunk of a depth ramp: whether none, all or only some of its values are non-zero, and
    either the one value of a settled ramp (nearly always) or every value in the chunk's
    array. A settled ramp needs no array, nor a look at each value. */
struct DepthChunk
{
    DepthRun run;
    const float* values;   // null when settled
    float settled;
};

template <typename Ramp>
DepthChunk readDepths (Ramp& ramp, float* depths, int n) noexcept
{
    if (ramp.isRamping())
    {
        murlo::readRamp (ramp, depths, n);
        return { depthRun (depths, n), depths, 0.0f };
    }

    const auto depth = ramp.getTarget();
    return { depth != 0.0f ? DepthRun::all : DepthRun::none, nullptr, depth };
}

/** Each frame's depth / 100 x modulation + base, over a chunk. */
inline void modulate (const DepthChunk& depths, const float* modulation, float base, float* out, int n) noexcept
{
    if (depths.values == nullptr)
    {
        // The same quotient each frame's would be.
        const auto scaled = depths.settled / 100.0f;

        for (int i = 0; i < n; ++i)
            out[i] = scaled * modulation[i] + base;

        return;
    }

    for (int i = 0; i < n; ++i)
        out[i] = depths.values[i] / 100.0f * modulation[i] + base;
}

/** A chunk's depths as an array, for the frame-by-frame path. */
inline const float* depthValues (const DepthChunk& depths, float* scratch, int n) noexcept
{
    if (depths.values != nullptr)
        return depths.values;

    std::fill (scratch, scratch + n, depths.settled);
    return scratch;
}

/** One stage's output crossfaded with its input while an enable switch ramps. */
inline float blend (float wet, float dry, float amount) noexcept
{
    return wet * amount + dry * (1.0f - amount);
}
} // namespace

//==============================================================================
void MurloProcessor::processFilter (float* left, float* right, int numSamples)
{
    using namespace murlo;

    auto& enableRamp = *parameterRamps[(size_t) param::filterEnable];
    auto& first = filterStages[0];
    auto& second = filterStages[1];
    constexpr int leftChannel = 0, rightChannel = 1;

    // Only the shared path below leaves the stages in step.
    const auto stagesWereInStep = filterStagesInStep;
    filterStagesInStep = false;

    const auto modulated = parameterIsOn (param::tripEnable)
                        && parameterIsOn (param::filterEnable)
                        && ! (blockNormalised (param::tripCutoff) == 0.5f
                              && blockNormalised (param::tripResonance) == 0.5f);

    if (modulated)
    {
        auto& cutoffDepth = *parameterRamps[(size_t) param::tripCutoff];
        auto& resonanceDepth = *parameterRamps[(size_t) param::tripResonance];
        const auto* modulation = modulationBuffer.getReadPointer (0);
        const auto baseCutoff = blockNormalised (param::filterCutoff);
        const auto baseResonance = resonanceScale * blockNormalised (param::filterResonance);

        // Both stages get every target below, so when their controls match now they compute
        // the same coefficients all block: the second borrows the first's (one tangent per
        // frame instead of two) and takes its ramps over at the end.
        // Stages left in step by the last block still are (see filterStagesInStep).
        jassert (! stagesWereInStep || second.controlsMatch (first));
        const auto shared = fourPole && (stagesWereInStep || second.controlsMatch (first));
        const auto ownSecond = fourPole && ! shared;

        // Per chunk, first each frame's targets and the coefficients they give, then the
        // filter over the chunk with those coefficients: the same arithmetic per frame, with
        // the exponentials and tangents of a chunk computed together, out of the filter loop.
        constexpr int chunkSize = renderChunkSize;
        static_assert (chunkSize <= orrin::MultiModeFilter::maxRunLength, "a chunk is one run of coefficients");
        float gains[2][chunkSize], dampings[2][chunkSize];
        float cutoffDepths[chunkSize], resonanceDepths[chunkSize];
        float cutoffTargets[chunkSize], resonanceTargets[chunkSize];

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const auto n = std::min (chunkSize, numSamples - start);
            const auto* m = modulation + start;
            const auto cutoffChunk = readDepths (cutoffDepth, cutoffDepths, n);
            const auto resonanceChunk = readDepths (resonanceDepth, resonanceDepths, n);
            const auto cutoffRun = cutoffChunk.run, resonanceRun = resonanceChunk.run;
            auto stoodStill = false;   // every frame on each stage's coefficients in use

            if (cutoffRun != DepthRun::some && resonanceRun != DepthRun::some)
            {
                const float* cutoffs = nullptr;
                const float* resonances = nullptr;

                if (cutoffRun == DepthRun::all)
                {
                    float positions[chunkSize];
                    modulate (cutoffChunk, m, baseCutoff, positions, n);
                    cutoffsForPositions (positions, cutoffTargets, n);
                    cutoffs = cutoffTargets;
                }

                if (resonanceRun == DepthRun::all)
                {
                    modulate (resonanceChunk, m, baseResonance, resonanceTargets, n);
                    resonances = resonanceTargets;
                }

                stoodStill = first.advanceControlsRun (cutoffs, resonances, gains[0], dampings[0], n);

                if (ownSecond)
                {
                    // Both calls run: each stage's ramps move.
                    const auto secondStoodStill = second.advanceControlsRun (cutoffs, resonances, gains[1], dampings[1], n);
                    stoodStill = stoodStill && secondStoodStill;
                }
                else if (! shared)
                {
                    // A 2-pole filter's idle second stage still takes every target (its
                    // ramps restart with each), so a switch to 4-pole finds it where it would be.
                    for (int i = 0; i < n; ++i)
                    {
                        if (cutoffs != nullptr)
                            second.setCutoff (cutoffs[i]);

                        if (resonances != nullptr)
                            second.setResonance (resonances[i]);
                    }
                }
            }
            else
            {
                // A depth gliding through zero: frame by frame.
                const auto* cutoffDepthValues = depthValues (cutoffChunk, cutoffDepths, n);
                const auto* resonanceDepthValues = depthValues (resonanceChunk, resonanceDepths, n);

                for (int i = 0; i < n; ++i)
                {
                    if (const auto depth = cutoffDepthValues[i]; depth != 0.0f)
                    {
                        const auto hz = cutoffForPosition (depth / 100.0f * m[i] + baseCutoff);
                        first.setCutoff (hz);

                        if (! shared)
                            second.setCutoff (hz);
                    }

                    if (const auto depth = resonanceDepthValues[i]; depth != 0.0f)
                    {
                        const auto resonance = depth / 100.0f * m[i] + baseResonance;
                        first.setResonance (resonance);

                        if (! shared)
                            second.setResonance (resonance);
                    }

                    first.advanceControls();
                    gains[0][i] = first.getG();
                    dampings[0][i] = first.getR();

                    if (ownSecond)
                    {
                        second.advanceControls();
                        gains[1][i] = second.getG();
                        dampings[1][i] = second.getR();
                    }
                }
            }

            const auto* secondGains = shared ? gains[0] : gains[1];
            const auto* secondDampings = shared ? dampings[0] : dampings[1];
            auto* l = left + start;
            auto* r = right + start;

            if (! enableRamp.isRamping() && stoodStill)
            {
                // A sweep held at a limit: the same filtering with coefficients that stand.
                const auto& secondSource = shared ? first : second;
                orrin::MultiModeFilter::filterFixedInSeries (first, first.getG(), first.getR(),
                                                             fourPole ? &second : nullptr, secondSource.getG(), secondSource.getR(),
                                                             l, r, n);
                continue;
            }

            if (! enableRamp.isRamping())
            {
                orrin::MultiModeFilter::filterRunInSeries (first, gains[0], dampings[0],
                                                           fourPole ? &second : nullptr, secondGains, secondDampings,
                                                           l, r, n);
                continue;
            }

            for (int i = 0; i < n; ++i)
            {
                auto x = l[i], y = r[i];
                const auto e = enableRamp.next();
                x = blend (first.filterSample (x, leftChannel, gains[0][i], dampings[0][i]), x, e);
                y = blend (first.filterSample (y, rightChannel, gains[0][i], dampings[0][i]), y, e);

                if (fourPole)
                {
                    x = blend (second.filterSample (x, leftChannel, secondGains[i], secondDampings[i]), x, e);
                    y = blend (second.filterSample (y, rightChannel, secondGains[i], secondDampings[i]), y, e);
                }

                l[i] = x;
                r[i] = y;
            }
        }

        if (shared)
        {
            second.copyControlsFrom (first);
            filterStagesInStep = true;
        }

        return;
    }

    if (! enableRamp.isRamping())
    {
        if (enableRamp.getTarget() > 0.0f)
        {
            if (fourPole)
                orrin::MultiModeFilter::processStereoInSeries (first, second, left, right, numSamples);
            else
                first.processStereo (left, right, numSamples);
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto e = enableRamp.next();
        auto l = left[i], r = right[i];
        l = blend (first.processSample (l, leftChannel), l, e);
        r = blend (first.processSample (r, rightChannel), r, e);

        if (fourPole)
        {
            l = blend (second.processSample (l, leftChannel), l, e);
            r = blend (second.processSample (r, rightChannel), r, e);
        }

        left[i] = l;
        right[i] = r;
    }
}

namespace
{
// The crusher stage while its switch or its mix glides: each frame's amount from the two
// ramps. Out of line, so that the settled stage (nearly always) needs neither these arrays
// nor the registers they take.
template <typename Ramp>
[[gnu::noinline]] void crushGliding (orrin::SimpleCrusher& crusher, Ramp& enableRamp, Ramp& mixRamp,
                                 float* left, float* right, int numSamples) noexcept
{
    constexpr int chunkSize = murlo::renderChunkSize;
    static_assert (chunkSize <= orrin::SimpleCrusher::maxRunLength, "a chunk is one crusher run");
    float enables[chunkSize], mixes[chunkSize], crushedLeft[chunkSize], crushedRight[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        if (! enableRamp.isRamping() && ! mixRamp.isRamping())
        {
            // Both settled: one amount for the chunk, the same products as below.
            const auto amount = enableRamp.getTarget() * mixRamp.getTarget();
            crusher.processRunMixed (l, r, n, 1.0f - amount, amount);
            continue;
        }

        murlo::readRamp (enableRamp, enables, n);
        murlo::readRamp (mixRamp, mixes, n);
        crusher.processRun (l, r, crushedLeft, crushedRight, n);

        for (int i = 0; i < n; ++i)
        {
            const auto amount = enables[i] * mixes[i];
            l[i] = l[i] * (1.0f - amount) + crushedLeft[i] * amount;
            r[i] = r[i] * (1.0f - amount) + crushedRight[i] * amount;
        }
    }
}
} // namespace

void MurloProcessor::processCrusher (float* left, float* right, int numSamples)
{
    auto& enableRamp = *parameterRamps[(size_t) murlo::param::crusherEnable];

    // Switched off and settled: the crusher's hold counter and control ramps stand still.
    // Settled at 24 bits and no downsampling (the default) the crusher is inaudible: the dry
    // and crushed mix is the dry signal to within a 24-bit step.
    if (crusherStageIsIdle())
        return;

    auto& mixRamp = *parameterRamps[(size_t) murlo::param::crusherMix];

    if (enableRamp.isRamping() || mixRamp.isRamping())
    {
        crushGliding (crusher, enableRamp, mixRamp, left, right, numSamples);
        return;
    }

    // Both settled: one amount for every chunk.
    constexpr int chunkSize = murlo::renderChunkSize;
    const auto amount = enableRamp.getTarget() * mixRamp.getTarget();

    for (int start = 0; start < numSamples; start += chunkSize)
        crusher.processRunMixed (left + start, right + start, std::min (chunkSize, numSamples - start), 1.0f - amount, amount);
}
