#include "processor/MurloProcessor.h"

#include "engine/DriftGains.h"
#include "engine/DriftRandom.h"
#include "engine/EngineParameters.h"
#include "engine/NoDenormals.h"
#include "engine/RampChunk.h"
#include "engine/RampSkip.h"
#include "engine/SilenceCheck.h"
#include "engine/SoftClip.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

//==============================================================================
void MurloProcessor::updateLayerGains (double position)
{
    // New targets (and a new list of enabled layers): the layer sum plans anew.
    layerSumPlan.forget();
    updateLayerGains (position, readLayerSwitches());
}

void MurloProcessor::updateLayerGains (double position, const std::array<bool, murlo::numLayers>& layerSwitchedOn)
{
    // Per sample while "Trip" runs with fewer than two layers listed; otherwise through the
    // overload above, which forgets the layer sum's plan.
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

    murlo::ScopedNoDenormals noDenormals;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    auto* modulation = modulationBuffer.getWritePointer (0);

    const auto sumMayHoldSound = sumLayers (left, right, modulation, numSamples);

    // After a tenth of a second of it, silence costs next to nothing. (Not at once: a sound
    // that only pauses for a block keeps its drift and sweep exactly where they would be.)
    // Once in silence the delay, filters and crusher have not run since they were found
    // empty, so only the layers' sum needs looking at; a sum that no layer was heard in
    // needs no looking at either.
    const auto alreadySilent = (double) silentSamples > 0.1 * sampleRate;
    const auto sumSilent = ! sumMayHoldSound || sumIsSilent (left, right, numSamples);

    if (sumSilent && (alreadySilent || stagesAreSilent()))
    {
        silentSamples = std::min (silentSamples + numSamples, 1 << 30);

        if ((double) silentSamples > 0.1 * sampleRate)
        {
            renderSilence (buffer, numSamples);
            return;
        }
    }
    else
    {
        silentSamples = 0;
    }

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

bool MurloProcessor::sumIsSilent (const float* left, const float* right, int numSamples) noexcept
{
    return murlo::isSilentStereo (left, right, numSamples);
}

bool MurloProcessor::stagesAreSilent() const noexcept
{
    // With nothing coming from the layers and nothing left in the delay, the filters or the
    // crusher's hold, every stage would turn the block into exact zeros, so the only work
    // left is to keep the envelope's and the output ramps' timing.
    return filterStages[0].isAtRest() && filterStages[1].isAtRest()
        && (crusherStageIsIdle() || crusher.holdsSilence()) && modulatedDelay.isSilent();
}

bool MurloProcessor::crusherStageIsIdle() const noexcept
{
    // Off and settled, or settled where it is inaudible: the stage then leaves the signal
    // (and the crusher's hold) alone.
    const auto& enableRamp = *parameterRamps[(size_t) murlo::param::crusherEnable];
    const auto& mixRamp = *parameterRamps[(size_t) murlo::param::crusherMix];

    if (! enableRamp.isRamping() && enableRamp.getTarget() <= 0.0f)
        return true;

    return crusher.isTransparent() && ! enableRamp.isRamping() && ! mixRamp.isRamping();
}

void MurloProcessor::renderSilence (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The drift, the delay's sweep and the filters' and crusher's control ramps wait where
    // they are; they only shape sound, and there is none. The envelope and the output ramps
    // keep time, so a note or a fade lands as it would have.
    // (A block that can go silent never has its drift worked out ahead: see sumLayers.)
    jassert (driftGainsAheadCount == 0);
    driftGainsAheadCount = 0;

    for (auto& stage : filterStages)
        stage.reset();

    envelope.applyEnvelopeToBuffer (buffer, 0, numSamples);

    // Their values would scale silence: only their timing matters, and settled (nearly
    // always) they have none to keep.
    murlo::skipRamp (*parameterRamps[(size_t) murlo::param::level], numSamples);
    murlo::skipRamp (*parameterRamps[(size_t) murlo::param::outGain], numSamples);
    murlo::skipRamp (outputFade, numSamples);
}


namespace
{
// A chunk of the drift gains applied to the sum.
template <typename Wobble, typename Amount>
void applyDriftChunk (murlo::InlineRandomPairs& random, murlo::StereoTargetFollower& gains, Amount&& amount,
                      Wobble&& wobble, float* l, float* r, int n) noexcept
{
    alignas (16) float interleaved[2 * murlo::renderChunkSize];   // left and right
    murlo::followDriftChunk (random, gains, amount, wobble, interleaved, n, [] (int) {});
    murlo::applyInterleavedGains (interleaved, l, r, n);
}
} // namespace

void MurloProcessor::applyDriftDelayAndLevel (float* left, float* right, int numSamples)
{
    // The drift gains, the delay, then "Level". The shared generator's draws keep their
    // left-right order; the two oscillators draw from generators of their own.
    // A block of one chunk has its drift gains in driftGainsAhead (worked out beside the
    // selector's sweep, or here); with "Level" settled (nearly always) the delay applies
    // them as it writes its ring, instead of in a pass of their own. (Named for what it
    // decides: levelSettled is also off while a test turns the delay's part off.)
    auto& levelRamp = *parameterRamps[(size_t) murlo::param::level];
    const auto levelSettled = ! levelRamp.isRamping() && driftGainsIntoDelay;

    if (driftGainsAheadCount > 0)
    {
        jassert (driftGainsAheadCount == numSamples);
        driftGainsAheadCount = 0;

        if (levelSettled)
        {
            modulatedDelay.processBlock (left, right, numSamples, levelRamp.getTarget(), driftGainsAhead);
            return;
        }

        murlo::applyInterleavedGains (driftGainsAhead, left, right, numSamples);
    }
    else if (levelSettled && numSamples <= murlo::renderChunkSize && followDriftGains (driftGainsAhead, numSamples, [] (int) {}))
    {
        modulatedDelay.processBlock (left, right, numSamples, levelRamp.getTarget(), driftGainsAhead);
        return;
    }
    else
    {
        applyDrift (left, right, numSamples);
    }

    applyDelayAndLevel (left, right, numSamples);
}

inline void MurloProcessor::applyDrift (float* left, float* right, int numSamples)
{
    murlo::InlineRandomPairs random (driftRandom);
    murlo::TargetFollower gainLeft (driftGainLeft), gainRight (driftGainRight);
    murlo::StereoTargetFollower gains (gainLeft, gainRight);

    constexpr int chunk = murlo::renderChunkSize;
    float amounts[chunk];

    if (orrin::WavetableLfo::UnipolarRandomPair::canRun (driftLfoLeft, driftLfoRight))
    {
        // Nearly always (the oscillators' amounts are set once): their recurrences, too,
        // run inside the followers' loop.
        orrin::WavetableLfo::UnipolarRandomPair wobbles (driftLfoLeft, driftLfoRight);
        auto wobble = [&wobbles] (int) { return wobbles.next(); };

        if (! driftAmount.isRamping())
        {
            // Settled now, settled all block (only this thread moves it): one amount, and a
            // chunk loop with a single body, which keeps its state in registers.
            const auto amount = _mm_set1_ps (driftAmount.getTarget());

            for (int start = 0; start < numSamples; start += chunk)
                applyDriftChunk (random, gains, [amount] (int) { return amount; }, wobble,
                                 left + start, right + start, std::min (chunk, numSamples - start));
        }
        else
        {
            for (int start = 0; start < numSamples; start += chunk)
            {
                const auto n = std::min (chunk, numSamples - start);

                if (driftAmount.isRamping())
                {
                    murlo::readRamp (driftAmount, amounts, n);
                    applyDriftChunk (random, gains, [&amounts] (int k) { return _mm_set1_ps (amounts[k]); }, wobble, left + start, right + start, n);
                }
                else
                {
                    const auto amount = _mm_set1_ps (driftAmount.getTarget());
                    applyDriftChunk (random, gains, [amount] (int) { return amount; }, wobble, left + start, right + start, n);
                }
            }
        }

        wobbles.finish();
    }
    else
    {
        float wobbleLeft[chunk], wobbleRight[chunk];

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto n = std::min (chunk, numSamples - start);
            orrin::WavetableLfo::nextUnipolarRandomValues (driftLfoLeft, driftLfoRight, wobbleLeft, wobbleRight, n);
            murlo::readRamp (driftAmount, amounts, n);
            applyDriftChunk (random, gains, [&amounts] (int k) { return _mm_set1_ps (amounts[k]); }, [&] (int k)
            {
                return _mm_unpacklo_ps (_mm_load_ss (wobbleLeft + k), _mm_load_ss (wobbleRight + k));
            }, left + start, right + start, n);
        }
    }

    gainLeft.writeBack (driftGainLeft);
    gainRight.writeBack (driftGainRight);
    random.writeBack (driftRandom);
}

namespace
{
// "Level" while it glides, applied after the delay: each frame's own factor. Out of line,
// so that the settled case needs neither the array nor the registers it takes.
template <typename Ramp>
[[gnu::noinline]] void applyGlidingLevel (Ramp& levelRamp, float* left, float* right, int numSamples) noexcept
{
    constexpr int chunk = murlo::renderChunkSize;
    float levels[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto n = std::min (chunk, numSamples - start);
        murlo::readRamp (levelRamp, levels, n);

        for (int i = 0; i < n; ++i)
        {
            left[start + i] = left[start + i] * levels[i] * levels[i];
            right[start + i] = right[start + i] * levels[i] * levels[i];
        }
    }
}
} // namespace

inline void MurloProcessor::applyDelayAndLevel (float* left, float* right, int numSamples)
{
    // "Level" settled (nearly always): the delay applies it as it writes its output.
    auto& levelRamp = *parameterRamps[(size_t) murlo::param::level];

    if (! levelRamp.isRamping())
    {
        modulatedDelay.processBlock (left, right, numSamples, levelRamp.getTarget());
        return;
    }

    modulatedDelay.processBlock (left, right, numSamples);
    applyGlidingLevel (levelRamp, left, right, numSamples);
}

namespace
{
// The output stage with its gain and fade settled: the same products as the ramped path, the
// two factors held in registers. A fade of exactly 1 is left out (x times 1 is x, NaN too).
template <bool withFade>
void applySettledOutput (float* left, float* right, int numSamples, bool clip, float gainValue, float fadeValue) noexcept
{
    const auto gain = _mm_set1_ps (gainValue), fade = _mm_set1_ps (fadeValue);
    auto faded = [fade] (__m128 x) { return withFade ? _mm_mul_ps (x, fade) : x; };
    int i = 0;

    if (clip)
    {
        for (; i + 4 <= numSamples; i += 4)
        {
            _mm_storeu_ps (left + i, faded (murlo::softClipFour (_mm_mul_ps (_mm_loadu_ps (left + i), gain))));
            _mm_storeu_ps (right + i, faded (murlo::softClipFour (_mm_mul_ps (_mm_loadu_ps (right + i), gain))));
        }

        for (; i < numSamples; ++i)
        {
            left[i] = _mm_cvtss_f32 (faded (murlo::softClipFour (_mm_set_ss (left[i] * gainValue))));
            right[i] = _mm_cvtss_f32 (faded (murlo::softClipFour (_mm_set_ss (right[i] * gainValue))));
        }

        return;
    }

    for (; i + 4 <= numSamples; i += 4)
    {
        _mm_storeu_ps (left + i, faded (_mm_mul_ps (_mm_loadu_ps (left + i), gain)));
        _mm_storeu_ps (right + i, faded (_mm_mul_ps (_mm_loadu_ps (right + i), gain)));
    }

    for (; i < numSamples; ++i)
    {
        left[i] = _mm_cvtss_f32 (faded (_mm_set_ss (left[i] * gainValue)));
        right[i] = _mm_cvtss_f32 (faded (_mm_set_ss (right[i] * gainValue)));
    }
}
} // namespace

namespace
{
// The output stage while its gain or the fade glides: each frame's two factors from the
// ramps. Out of line, so that the settled stage (nearly always) needs neither these arrays
// nor the registers they take.
template <typename GainRamp, typename FadeRamp>
[[gnu::noinline]] void applyGlidingOutput (float* left, float* right, int numSamples, bool clip,
                                           GainRamp& gainRamp, FadeRamp& outputFade) noexcept
{
    float gains[murlo::renderChunkSize], fades[murlo::renderChunkSize];

    for (int start = 0; start < numSamples; start += murlo::renderChunkSize)
    {
        const auto n = std::min (murlo::renderChunkSize, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;
        murlo::readRamp (gainRamp, gains, n);
        murlo::readRamp (outputFade, fades, n);

        if (clip)
        {
            int i = 0;

            for (; i + 4 <= n; i += 4)
            {
                const auto gain = _mm_loadu_ps (gains + i), fade = _mm_loadu_ps (fades + i);
                _mm_storeu_ps (l + i, _mm_mul_ps (murlo::softClipFour (_mm_mul_ps (_mm_loadu_ps (l + i), gain)), fade));
                _mm_storeu_ps (r + i, _mm_mul_ps (murlo::softClipFour (_mm_mul_ps (_mm_loadu_ps (r + i), gain)), fade));
            }

            // The last few through the same four-lane law, so that a sample's result does
            // not depend on where the block ends.
            for (; i < n; ++i)
            {
                l[i] = _mm_cvtss_f32 (murlo::softClipFour (_mm_set_ss (l[i] * gains[i]))) * fades[i];
                r[i] = _mm_cvtss_f32 (murlo::softClipFour (_mm_set_ss (r[i] * gains[i]))) * fades[i];
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                l[i] = l[i] * gains[i] * fades[i];
                r[i] = r[i] * gains[i] * fades[i];
            }
        }
    }
}
} // namespace

void MurloProcessor::applyOutputStage (float* left, float* right, int numSamples)
{
    auto& gainRamp = *parameterRamps[(size_t) murlo::param::outGain];
    const auto clip = parameterIsOn (murlo::param::softClip);

    if (gainRamp.isRamping() || outputFade.isRamping())
    {
        applyGlidingOutput (left, right, numSamples, clip, gainRamp, outputFade);
        return;
    }

    // Both settled (nearly always): no per-sample factors to read.
    const auto fade = outputFade.getTarget();

    if (fade == 1.0f)
        applySettledOutput<false> (left, right, numSamples, clip, gainRamp.getTarget(), fade);
    else
        applySettledOutput<true> (left, right, numSamples, clip, gainRamp.getTarget(), fade);
}
