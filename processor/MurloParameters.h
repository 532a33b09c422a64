#pragma once

#include "processor/OrrinParameterBool.h"
#include "processor/OrrinParameterChoice.h"
#include "processor/OrrinParameterFloat.h"
#include "processor/ParameterIndex.h"
#include "processor/ParameterTextContext.h"

#include <array>
#include <memory>

/** The processor's table of its 53 parameters, indexed by ParameterIndex. The framework's
    parameter list owns the objects; the table only points at them. */
using ParameterTable = std::array<juce::RangedAudioParameter*, ParameterIndex::count>;

namespace murloParameters
{
    /** The display name of the parameter at an index ("Noise 3 Pitch", "Filter Cutoff"). */
    juce::String nameOf (int index);

    /** What "Noise" offers before any bank is known: "none" twice, then "empty" up to 200. */
    juce::StringArray noBankChoices();

    /** Creates the 53 parameters in host registration order, registers each with the owner
        as soon as it exists and fills the table. Every parameter reports to onChange; the
        pitch and "Trip Speed" texts read the text context, which learns "Trip Sync" here. */
    void createAll (juce::AudioProcessor& owner,
                    ParameterTable& table,
                    const juce::StringArray& noiseChoices,
                    const orrin::ParameterChangeCallback& onChange,
                    const std::shared_ptr<ParameterTextContext>& textContext);

    /** Sets every parameter, "Snapshot" included, to its default, telling the host, in
        registration order. */
    void restoreDefaults (const ParameterTable& table);

    /** Re-times the ramp of every float and switch parameter to 10 ms at a sample rate and
        lands it on its target (the engine's preparation calls this, never the block path). */
    void resetRamps (const ParameterTable& table, double sampleRate);
} // namespace murloParameters
