#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"
#include "engine/SoftClip.h"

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
void MurloProcessor::updateLayerGains (double position)
{
    updateLayerGains (position, readLayerSwitches());
}

void MurloProcessor::updateLayerGains (double position, const std::array<bool, murlo::numLayers>& layerSwitchedOn)
{
    const auto shown = murlo::applySelectorLaw (position, enabledLayerCount.load (std::memory_order_relaxed),
                                                layerSwitchedOn, enabledLayers, layerGains);
    selectorDisplay.store ((float) shown, std::memory_order_relaxed);
}

std::array<bool, murlo::numLayers> MurloProcessor::readLayerSwitches() const noexcept
{
    std::array<bool, murlo::numLayers> switchedOn {};

    for (int k = 0; k < murlo::numLayers; ++k)
        switchedOn[(size_t) k] = parameterIsOn (murlo::param::layerEnableOf (k));

    return switchedOn;
}

//==============================================================================
void MurloProcessor::renderStereo (juce::AudioBuffer<float>& buffer, int numSamples)
{
    using namespace murlo;

    numSamples = std::min ({ numSamples, buffer.getNumSamples(), modulationBuffer.getNumSamples() });

    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    juce::ScopedNoDenormals noDenormals;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    auto* modulation = modulationBuffer.getWritePointer (0);

    sumLayers (left, right, modulation, numSamples);

    applyDriftDelayAndLevel (left, right, numSamples);

    if (parameterIsOn (param::routing))
    {
        processCrusher (left, right, numSamples);
        processFilter (left, right, numSamples);
    }
    else
    {
        processFilter (left, right, numSamples);
        processCrusher (left, right, numSamples);
    }

    envelope.applyEnvelopeToBuffer (buffer, 0, numSamples);

    applyOutputStage (left, right, numSamples);
}

void MurloProcessor::applyDriftDelayAndLevel (float* left, float* right, int numSamples)
{
    auto& levelRamp = *parameterRamps[(size_t) murlo::param::level];

    for (int i = 0; i < numSamples; ++i)
    {
        // The drift targets move nearly every sample, so each gain ramp behaves like a
        // smoother whose time constant is its (randomised) length.
        const auto amount = driftAmount.next();
        driftGainLeft.setTarget (1.0f - (0.0096f * driftRandom.nextFloat() + driftLfoLeft.nextUnipolarValue (orrin::WavetableLfo::random)) * amount);
        driftGainRight.setTarget (1.0f - (0.0088f * driftRandom.nextFloat() + driftLfoRight.nextUnipolarValue (orrin::WavetableLfo::random)) * amount);

        auto l = left[i] * driftGainLeft.next();
        auto r = right[i] * driftGainRight.next();

        modulatedDelay.processSample (l, r);

        const auto level = levelRamp.next();
        left[i] = l * level * level;
        right[i] = r * level * level;
    }
}

void MurloProcessor::applyOutputStage (float* left, float* right, int numSamples)
{
    auto& gainRamp = *parameterRamps[(size_t) murlo::param::outGain];
    const auto clip = parameterIsOn (murlo::param::softClip);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = gainRamp.next();
        auto l = left[i] * gain;
        auto r = right[i] * gain;

        if (clip)
        {
            l = murlo::softClip (l);
            r = murlo::softClip (r);
        }

        const auto fade = outputFade.next();
        left[i] = l * fade;
        right[i] = r * fade;
    }
}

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

        auto secondStage = [&] (float x, int channel)
        {
            return shared ? second.processSampleWithCoefficientsOf (first, x, channel)
                          : second.processSample (x, channel);
        };

        for (int i = 0; i < numSamples; ++i)
        {
            if (const auto depth = cutoffDepth.next(); depth != 0.0f)
            {
                const auto hz = cutoffForPosition (depth / 100.0f * modulation[i] + baseCutoff);
                first.setCutoff (hz);

                if (! shared)
                    second.setCutoff (hz);
            }

            if (const auto depth = resonanceDepth.next(); depth != 0.0f)
            {
                const auto resonance = depth / 100.0f * modulation[i] + baseResonance;
                first.setResonance (resonance);

                if (! shared)
                    second.setResonance (resonance);
            }

            auto l = left[i], r = right[i];

            if (! enableRamp.isRamping())
            {
                l = first.processSample (l, leftChannel);
                r = first.processSample (r, rightChannel);

                if (fourPole)
                {
                    l = secondStage (l, leftChannel);
                    r = secondStage (r, rightChannel);
                }
            }
            else
            {
                const auto e = enableRamp.next();
                l = blend (first.processSample (l, leftChannel), l, e);
                r = blend (first.processSample (r, rightChannel), r, e);

                if (fourPole)
                {
                    l = blend (secondStage (l, leftChannel), l, e);
                    r = blend (secondStage (r, rightChannel), r, e);
                }
            }

            left[i] = l;
            right[i] = r;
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
    if (! enableRamp.isRamping() && enableRamp.getTarget() <= 0.0f)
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
