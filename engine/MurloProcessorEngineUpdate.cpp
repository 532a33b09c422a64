#include "processor/MurloProcessor.h"

#include "engine/EngineParameters.h"
#include "engine/TripTempo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float maxSemitones = 36.0f;

float semitonesFor (float normalisedPitch) noexcept
{
    return std::clamp (72.0f * (normalisedPitch - 0.5f), -maxSemitones, maxSemitones);
}

// Filter Type choices come in 2-pole/4-pole pairs; the pair picks the filter's output.
int filterOutputFor (int typeIndex) noexcept
{
    switch (typeIndex)
    {
        case 0: case 1: return orrin::MultiModeFilter::lowPass;
        case 2: case 3: return orrin::MultiModeFilter::highPass;
        case 4: case 5: return orrin::MultiModeFilter::unitBandPass;
        case 6: case 7: return orrin::MultiModeFilter::notch;
        default:        return -1;
    }
}
} // namespace

void MurloProcessor::updateEngineFromParameters()
{
    using namespace murlo;

    // Loads, gain targets, switches and the selector all come through here.
    layerSumPlan.forget();

    juce::ADSR::Parameters envelopeTimes;
    envelopeTimes.attack = 4.0f * parameterNormalised (param::attack);
    envelopeTimes.decay = 0.0f;
    envelopeTimes.sustain = 1.0f;
    envelopeTimes.release = 4.0f * parameterNormalised (param::release);
    envelope.setParameters (envelopeTimes);

    const auto bankIndex = (int) std::nearbyint (parameterValue (param::noise));
    const auto forced = forceBankReload.exchange (false);
    const auto bankSwitched = forced || (bankIndex != currentBank.load() && ! noBanks.load());

    if (bankSwitched)
    {
        currentBank = bankIndex;

        // The reader keeps the list alive while the layers copy their files out of it; an
        // index outside the list gives empty files, which leave the layers as they were.
        const auto list = banks.read();

        // The request first: it starts the old sound's fade-out, which the prepare then
        // leaves alone (re-timing its seam now would cut it with a click).
        for (int k = 0; k < numLayers; ++k)
        {
            layers[(size_t) k].requestLoad (list->sampleFile (bankIndex, k));
            layers[(size_t) k].prepare (sampleRate);
        }
    }

    const auto layerGain = parameterIsOn (param::bypass) ? 1.0f : 0.0f;
    const auto globalSemitones = semitonesFor (parameterNormalised (param::pitch));
    int switchedOn = 0;

    for (int k = 0; k < numLayers; ++k)
    {
        auto& layer = layers[(size_t) k];
        layer.setGainTarget (layerGain);

        const auto semitones = globalSemitones + semitonesFor (parameterNormalised (param::layerPitchOf (k)));
        layer.setPitchRatio ((double) std::exp2 (semitones / 12.0f), bankSwitched);

        if (parameterIsOn (param::layerEnableOf (k)))
            ++switchedOn;
    }

    enabledLayerCount = switchedOn;

    const auto tripOn = parameterIsOn (param::tripEnable);

    if (! tripOn)
        updateLayerGains ((double) parameterNormalised (param::selector));

    crusher.setBitsTarget (parameterNormalised (param::crusherBits));
    crusher.setDownsampleTarget (parameterNormalised (param::crusherDownsample));

    const auto typeIndex = (int) std::nearbyint (parameterValue (param::filterType));

    if (const auto output = filterOutputFor (typeIndex); output >= 0)
        for (auto& stage : filterStages)
            stage.setType (output);

    fourPole = (typeIndex % 2) != 0;
    filterStagesInStep = false;   // the targets below may reach the stages apart

    if (! tripOn || parameterNormalised (param::tripCutoff) == 0.5f)
        for (auto& stage : filterStages)
            stage.setCutoff (parameterValue (param::filterCutoff));

    if (! tripOn || parameterNormalised (param::tripResonance) == 0.5f)
        for (auto& stage : filterStages)
            stage.setResonance (0.98f * parameterNormalised (param::filterResonance));

    lastTripSyncInputs = {};

    if (! parameterIsOn (param::tripSync))
        tripLfo.setFrequency ((double) triptempo::freeFrequency (parameterNormalised (param::tripSpeed)));

    tripLfo.setWaveform (parameterIsOn (param::tripMode) ? orrin::Lfo::sampleAndHold : orrin::Lfo::triangle);

    // At full "Trip Fuzzy" the jitter spans a quarter of one selector segment.
    const auto fuzz = parameterNormalised (param::tripFuzzy);
    fuzzLfo.setAmount (switchedOn > 1 ? (float) ((1.0 / (double) (switchedOn - 1)) * (double) (fuzz * 0.25f))
                                      : fuzz * 0.1f);

    setBypassed (! parameterIsOn (param::bypass));
}
