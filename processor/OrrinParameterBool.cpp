/*
 * Implements a two-state switch parameter. Construction seeds the value and the default from a
 * bool. setValue keeps whatever finite number it gets, retargets the ramp and reports through the
 * callback. Typed text is turned into a state by textToBool.
 */
#include "processor/OrrinParameterBool.h"
#include "processor/NumberText.h"

#include <cmath>

namespace orrin
{

OrrinParameterBool::OrrinParameterBool (const juce::ParameterID& displayId,
                                        bool defaultState,
                                        ParameterChangeCallback changeCallback,
                                        const juce::StringArray& labels)
    : juce::RangedAudioParameter (idWithoutSpaces (displayId), displayId.getParamID()),
      offLabel (labels[0]),
      onLabel (labels[1]),
      onChange (std::move (changeCallback)),
      callbackName (getName (callbackNameLength))
{
    const float initial = defaultState ? 1.0f : 0.0f;
    value.store (initial);
    defaultValue.store (initial);
}

void OrrinParameterBool::setValue (float newValue)
{
    // NaN becomes 0 and +inf 1, -inf 0; finite values outside 0..1, such as 0.7 or 5, pass through
    // unchanged.
    if (std::isnan (newValue))
        newValue = 0.0f;
    else if (std::isinf (newValue))
        newValue = newValue > 0.0f ? 1.0f : 0.0f;

    value.store (newValue);   // sequentially consistent: a full fence on every store
    ramp.setTarget (newValue);

    if (onChange != nullptr)
        onChange (callbackName, getValue());
}

juce::String OrrinParameterBool::getText (float normalisedValue, int) const
{
    // The test is inclusive, so exactly 0.5 shows the on label.
    return normalisedValue >= 0.5f ? onLabel : offLabel;
}

float OrrinParameterBool::getValueForText (const juce::String& text) const
{
    return textToBool (text) ? 1.0f : 0.0f;
}

bool OrrinParameterBool::textToBool (const juce::String& text) const
{
    const auto lower = text.toLowerCase();

    // The order decides clashes: the on words and the on label are tried before any off word, so
    // an on label of "no" makes "no" mean on.
    for (auto* word : { "on", "yes", "true", "enable", "enabled" })
        if (lower == word)
            return true;

    if (lower == onLabel.toLowerCase())
        return true;

    for (auto* word : { "off", "no", "false", "disable", "disabled" })
        if (lower == word)
            return false;

    if (lower == offLabel.toLowerCase())
        return false;

    // Text matching no word or label falls back to its leading integer: "2" and "-1" are on, while
    // "0", "0.7" (read as 0) and "abc" are off.
    return numberText::readInt (text) != 0;
}

} // namespace orrin
