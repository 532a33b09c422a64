#pragma once

#include "processor/LinearRamp.h"
#include "processor/ParameterIdentity.h"

#include <atomic>

namespace orrin
{

/** A switch with a word for each state ("off"/"on", "Free"/"Host" ...).

    It stores the normalised value exactly as set (a host may send 0.7) and reads at least
    0.5 as on. Typed texts accept the two labels and the usual words in any case, else a
    number. The audio thread reads the value and advances the ramp over it.
*/
class OrrinParameterBool : public juce::RangedAudioParameter
{
public:
    /** labels[0] names the off state, labels[1] the on state. */
    OrrinParameterBool (const juce::ParameterID& displayId,
                        bool defaultState,
                        ParameterChangeCallback changeCallback,
                        const juce::StringArray& labels);

    ~OrrinParameterBool() override = default;

    float getValue() const override        { return value.load(); }

    /** Stores v as given (out-of-range values too; only NaN and infinities are made 0 and 1
        so no ramp ever runs into them), ramps towards it and reports it. */
    void setValue (float newValue) override;

    float getDefaultValue() const override { return defaultValue.load(); }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    int getNumSteps() const override       { return 2; }
    bool isDiscrete() const override       { return true; }
    bool isBoolean() const override        { return true; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** True when the stored value is at least 0.5. */
    bool isOn() const noexcept             { return value.load() >= 0.5f; }

    /** The label of a state. */
    const juce::String& getStateLabel (bool state) const noexcept { return state ? onLabel : offLabel; }

    /** Makes the current value the default (a loaded Init preset sets the defaults). */
    void adoptCurrentValueAsDefault() noexcept
    {
        // A switch keeps any value it is set to (a preset may say "5"), but hosts require a
        // default inside the parameter's range; the state's meaning (on at 0.5 and above)
        // is the same either way.
        defaultValue.store (juce::jlimit (0.0f, 1.0f, value.load()));
    }

    //==============================================================================
    /** The normalised value as last set; the audio thread reads it without a lock. */
    std::atomic<float> value { 0.0f };

    /** Smoothing over the value, advanced once per sample by the audio thread. */
    LinearRamp ramp;

private:
    bool textToBool (const juce::String& text) const;

    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> defaultValue { 0.0f };
    const juce::String offLabel, onLabel;
    const ParameterChangeCallback onChange;
    const juce::String callbackName;   // cached so reporting a change never allocates

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinParameterBool)
};

} // namespace orrin
