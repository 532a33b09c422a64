#include "processor/ParameterRange.h"
#include "processor/NumberText.h"

namespace orrin::parameterRange
{

// The framework's range keeps its functions private and asserts on values outside 0..1, so
// every input is limited here before it reaches the range, and every result after.

float from0To1 (const juce::NormalisableRange<float>& range, float normalised)
{
    return range.convertFrom0to1 (numberText::limit (0.0f, 1.0f, normalised));
}

float to0To1 (const juce::NormalisableRange<float>& range, float plain)
{
    if (! (range.end > range.start))
        return 0.0f;

    const float inside = numberText::limit (range.start, range.end, plain);
    return numberText::limit (0.0f, 1.0f, range.convertTo0to1 (inside));
}

float snapAndLimit (const juce::NormalisableRange<float>& range, float plain)
{
    const float snapped = range.snapToLegalValue (plain);
    return numberText::limit (range.start, juce::jmax (range.start, range.end), snapped);
}

} // namespace orrin::parameterRange
