#pragma once

#include "processor/LinearRamp.h"
#include "processor/ParameterIdentity.h"
#include "processor/RangeKind.h"

#include <atomic>

namespace orrin
{

/** A continuous parameter: the plain value lives in an atomic word, the audio thread reads it
    and advances its ramp, and every change reports to one change callback.

    Its law and texts come either from explicit functions (the rules written for a single
    parameter, which format the normalised value) or from a numbered RangeKind (which formats
    the plain value). Any number or text a host hands in is limited, never rejected.
*/
class OrrinParameterFloat : public juce::RangedAudioParameter
{
public:
    /** A parameter with its own law and text rules. Empty text functions fall back to the
        framework's: the plain value with 7 decimals, and the number as typed. */
    OrrinParameterFloat (const juce::ParameterID& displayId,
                         float defaultNormalised,
                         juce::NormalisableRange<float> valueRange,
                         ValueToText valueToTextFunction,
                         TextToValue textToValueFunction,
                         ParameterChangeCallback changeCallback,
                         bool isMeta);

    /** A parameter whose law and texts are those of a RangeKind over min..max. */
    OrrinParameterFloat (const juce::ParameterID& displayId,
                         float defaultNormalised,
                         ParameterChangeCallback changeCallback,
                         int kind,
                         float minValue,
                         float maxValue,
                         bool isMeta);

    ~OrrinParameterFloat() override = default;

    /** Normalised value of the stored plain value. */
    float getValue() const override;

    /** Limits v to 0..1, stores its plain value (sequentially consistent), ramps towards it
        and reports the normalised value recomputed from what was stored. */
    void setValue (float newNormalisedValue) override;

    float getDefaultValue() const override;

    /** The text of v; v is handed to the text rule unlimited, as hosts gave it. */
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** The plain value now and by default. */
    float getPlainValue() const noexcept   { return value.load(); }
    float getPlainDefault() const noexcept { return defaultValue.load(); }

    /** Makes the current value the default (a loaded Init preset sets the defaults). */
    void adoptCurrentValueAsDefault() noexcept { defaultValue.store (value.load()); }

    //==============================================================================
    /** The plain value; the audio thread reads it without a lock. */
    std::atomic<float> value { 0.0f };

    /** Smoothing over the plain value, advanced once per sample by the audio thread. */
    LinearRamp ramp;

private:
    void initialise (float defaultNormalised);

    const juce::NormalisableRange<float> range;
    std::atomic<float> defaultValue { 0.0f };
    const ValueToText valueToText;
    const TextToValue textToValue;
    const ParameterChangeCallback onChange;
    const juce::String callbackName;   // cached so reporting a change never allocates

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinParameterFloat)
};

} // namespace orrin
