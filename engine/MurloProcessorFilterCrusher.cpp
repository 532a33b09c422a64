#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// ln 20 Hz and ln (20000 / 20): the cutoff's log scale, shared with the parameter's law.
constexpr float logMinCutoff = 2.9957323f;
constexpr float logCutoffSpan = 6.9077549f;
constexpr float resonanceScale = 0.98f;   // keeps the filter just short of self-oscillation

float cutoffForPosition (float position) noexcept
{
    if (position < 0.0f) return 20.0f;
    if (position > 1.0f) return 20000.0f;
    return std::exp (logMinCutoff + logCutoffSpan * position);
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

    const auto modulated = parameterIsOn (param::tripEnable)
                        && parameterIsOn (param::filterEnable)
                        && ! (parameterNormalised (param::tripCutoff) == 0.5f
                              && parameterNormalised (param::tripResonance) == 0.5f);

    if (modulated)
    {
        auto& cutoffDepth = *parameterRamps[(size_t) param::tripCutoff];
        auto& resonanceDepth = *parameterRamps[(size_t) param::tripResonance];
        const auto* modulation = modulationBuffer.getReadPointer (0);
        const auto baseCutoff = parameterNormalised (param::filterCutoff);
        const auto baseResonance = resonanceScale * parameterNormalised (param::filterResonance);

        // Both stages get every target below, so when their controls match now they compute
        // the same coefficients all block: the second borrows the first's (one tangent per
        // frame instead of two) and takes its ramps over at the end.
        const auto shared = fourPole && second.controlsMatch (first);
        const auto ownSecond = fourPole && ! shared;

        // Per chunk, first each frame's targets and the coefficients they give, then the
        // filter over the chunk with those coefficients: the same arithmetic per frame, with
        // the library calls (exp, tan) kept out of the filter loop.
        constexpr int chunkSize = 64;
        float gains[2][chunkSize], dampings[2][chunkSize];

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const auto n = std::min (chunkSize, numSamples - start);

            for (int i = 0; i < n; ++i)
            {
                const auto m = modulation[start + i];

                if (const auto depth = cutoffDepth.next(); depth != 0.0f)
                {
                    const auto hz = cutoffForPosition (depth / 100.0f * m + baseCutoff);
                    first.setCutoff (hz);

                    if (! shared)
                        second.setCutoff (hz);
                }

                if (const auto depth = resonanceDepth.next(); depth != 0.0f)
                {
                    const auto resonance = depth / 100.0f * m + baseResonance;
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

            const auto* secondGains = shared ? gains[0] : gains[1];
            const auto* secondDampings = shared ? dampings[0] : dampings[1];
            auto* l = left + start;
            auto* r = right + start;

            for (int i = 0; i < n; ++i)
            {
                auto x = l[i], y = r[i];

                if (! enableRamp.isRamping())
                {
                    x = first.filterSample (x, leftChannel, gains[0][i], dampings[0][i]);
                    y = first.filterSample (y, rightChannel, gains[0][i], dampings[0][i]);

                    if (fourPole)
                    {
                        x = second.filterSample (x, leftChannel, secondGains[i], secondDampings[i]);
                        y = second.filterSample (y, rightChannel, secondGains[i], secondDampings[i]);
                    }
                }
                else
                {
                    const auto e = enableRamp.next();
                    x = blend (first.filterSample (x, leftChannel, gains[0][i], dampings[0][i]), x, e);
                    y = blend (first.filterSample (y, rightChannel, gains[0][i], dampings[0][i]), y, e);

                    if (fourPole)
                    {
                        x = blend (second.filterSample (x, leftChannel, secondGains[i], secondDampings[i]), x, e);
                        y = blend (second.filterSample (y, rightChannel, secondGains[i], secondDampings[i]), y, e);
                    }
                }

                l[i] = x;
                r[i] = y;
            }
        }

        if (shared)
            second.copyControlsFrom (first);

        return;
    }

    if (! enableRamp.isRamping())
    {
        if (enableRamp.getTarget() > 0.0f)
        {
            first.processStereo (left, right, numSamples);

            if (fourPole)
                second.processStereo (left, right, numSamples);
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

void MurloProcessor::processCrusher (float* left, float* right, int numSamples)
{
    auto& enableRamp = *parameterRamps[(size_t) murlo::param::crusherEnable];

    // Switched off and settled: the crusher's hold counter and control ramps stand still.
    // Settled at 24 bits and no downsampling (the default) the crusher is inaudible: the dry
    // and crushed mix is the dry signal to within a 24-bit step.
    if (crusherStageIsIdle())
        return;

    auto& mixRamp = *parameterRamps[(size_t) murlo::param::crusherMix];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto amount = enableRamp.next() * mixRamp.next();
        auto crushedLeft = left[i], crushedRight = right[i];
        crusher.process (crushedLeft, crushedRight);
        left[i] = left[i] * (1.0f - amount) + crushedLeft * amount;
        right[i] = right[i] * (1.0f - amount) + crushedRight * amount;
    }
}
