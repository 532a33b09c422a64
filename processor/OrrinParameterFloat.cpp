/*
 * Implements a continuous parameter that stores a plain value within its range. Every normalised
 * input is turned into a plain value with from0To1, then snapAndLimit, before it is stored or
 * shown. Every normalised output is recomputed from the stored plain value with to0To1. Text rules
 * come from the caller or fall back to plain-value formatting and numberText::read.
 */
#include "processor/OrrinParameterFloat.h"
#include "processor/NumberText.h"
#include "processor/ParameterRange.h"

#include <cmath>

namespace orrin
{

namespace
{
    juce::AudioProcessorParameterWithIDAttributes attributesWithMeta (bool isMeta)
    {
        return juce::AudioProcessorParameterWithIDAttributes().withMeta (isMeta);
    }

    // Counts the decimals needed to show the interval, at most 7. For 0.25, 2500000 loses a zero
    // five times, leaving 25 and 2 decimals. An interval of 1 gives 0 decimals, and 0 or a
    // negative interval keeps 7.
    int decimalsForInterval (float interval)
    {
        int decimals = 7;

        if (interval > 0.0f)
        {
            auto digits = std::abs (juce::roundToInt (interval * std::pow (10.0f, (float) decimals)));
            while (digits % 10 == 0 && decimals > 0)
            {
                --decimals;
                digits /= 10;
            }
        }

        return decimals;
    }

    ValueToText orFrameworkText (ValueToText rule, float interval)
    {
        if (rule != nullptr)
            return rule;

        const int decimals = decimalsForInterval (interval);
        // The fallback text ignores the normalised argument. It cuts the text to maximumLength
        // only when that is positive.
        return [decimals] (float plain, float, int maximumLength)
        {
            const juce::String text (plain, decimals);
            return maximumLength > 0 ? text.substring (0, maximumLength) : text;
        };
    }

    TextToValue orFrameworkParse (TextToValue rule)
    {
        if (rule != nullptr)
            return rule;

        // Through read, NaN text yields 0 and infinities the largest float, which snapAndLimit
        // then brings into range.
        return [] (const juce::String& text) { return numberText::read (text); };
    }
} // namespace

OrrinParameterFloat::OrrinParameterFloat (const juce::ParameterID& displayId,
                                          float defaultNormalised,
                                          juce::NormalisableRange<float> valueRange,
                                          ValueToText valueToTextFunction,
                                          TextToValue textToValueFunction,
                                          ParameterChangeCallback changeCallback,
                                          bool isMeta)
    : juce::RangedAudioParameter (idWithoutSpaces (displayId), displayId.getParamID(), attributesWithMeta (isMeta)),
      range (std::move (valueRange)),
      valueToText (orFrameworkText (std::move (valueToTextFunction), range.interval)),
      textToValue (orFrameworkParse (std::move (textToValueFunction))),
      onChange (std::move (changeCallback)),
      callbackName (getName (callbackNameLength))
{
    // Runs in the constructor body, after range, text rules and callback are all set, because it
    // calls onChange and setValue.
    initialise (defaultNormalised);
}

OrrinParameterFloat::OrrinParameterFloat (const juce::ParameterID& displayId,
                                          float defaultNormalised,
                                          ParameterChangeCallback changeCallback,
                                          int kind,
                                          float minValue,
                                          float maxValue,
                                          bool isMeta)
    : OrrinParameterFloat (displayId, defaultNormalised, createRange (kind, minValue, maxValue),
                           kindValueToText (kind), kindTextToValue (kind), std::move (changeCallback), isMeta)
{
}

void OrrinParameterFloat::initialise (float defaultNormalised)
{
    // The default is snapped and limited just as setValue would do it, so value and defaultValue
    // start equal.
    const float plainDefault = parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, defaultNormalised));
    value.store (plainDefault);
    defaultValue.store (plainDefault);

    // The ramp starts at rest at 0.01 over 441 samples (its default state); prepareToPlay
    // re-times it for the host's rate.
    // The owner hears of the initial value at once, then again through setValue, which
    // also starts the ramp from its resting 0.01 towards the default.
    if (onChange != nullptr)
        onChange (callbackName, parameterRange::to0To1 (range, plainDefault));

    setValue (defaultNormalised);
}

float OrrinParameterFloat::getValue() const
{
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, value.load()));
}

void OrrinParameterFloat::setValue (float newNormalisedValue)
{
    // Converts the normalised value to a plain one, then snaps and limits it, so value only ever
    // holds a plain value inside the range.
    const float plain = parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, newNormalisedValue));

    value.store (plain);   // sequentially consistent: a full fence on every store
    ramp.setTarget (plain);

    // Reports the normalised form of what was stored, not the raw argument, so the callback sees
    // the limited value.
    if (onChange != nullptr)
        onChange (callbackName, parameterRange::to0To1 (range, plain));
}

float OrrinParameterFloat::getDefaultValue() const
{
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, defaultValue.load()));
}

juce::String OrrinParameterFloat::getText (float normalisedValue, int maximumLength) const
{
    // The rule sees v as given, out-of-range values included; only NaN, which no rule can
    // show, is read as 0.
    const float v = std::isnan (normalisedValue) ? 0.0f : normalisedValue;
    // The rule is handed both forms: the plain value already snapped into range, and v unlimited.
    const float plain = parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, v));
    return valueToText (plain, v, maximumLength);
}

float OrrinParameterFloat::getValueForText (const juce::String& text) const
{
    // The parsed number is taken as a plain value, then snapped and limited before normalising.
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, textToValue (text)));
}

} // namespace orrin
