#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orrin::parameterRange
{

/** The range conversions every in-house parameter uses.

    They follow the range's own functions when it has them and the linear law otherwise,
    like juce::NormalisableRange, but they also limit their inputs and results themselves
    (NaN included) instead of asserting: hosts and preset files hand us any number.
*/

/** Normalised 0..1 (limited first) to a plain value. */
float from0To1 (const juce::NormalisableRange<float>& range, float normalised);

/** A plain value to normalised 0..1, limited. */
float to0To1 (const juce::NormalisableRange<float>& range, float plain);

/** A plain value snapped by the range's rule, then limited to start..end. */
float snapAndLimit (const juce::NormalisableRange<float>& range, float plain);

} // namespace orrin::parameterRange
