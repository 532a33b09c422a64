#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace orrin
{

/** Decides whether a value typed into a knob's Edit Value box says anything, and if so what.

    The parameter parses the text (its own text-to-value rule); this only keeps out the texts
    a rule would quietly turn into some value: empty text, words that are not the parameter's
    own ("abc" reads as 0 for a number rule, and as the first choice for a choice list), NaN,
    and numbers too large for a float. Such a text leaves the parameter where it was.
*/
struct EditValueText
{
    /** The normalised value the text stands for, or nothing when it does not parse. */
    static std::optional<float> parse (const juce::AudioProcessorParameter& parameter, const juce::String& typed);
};

} // namespace orrin
