/*
 * Implements a choice parameter whose stored value is a float index in 0..n-1. Normalised values
 * go through the choice range, which scales, limits and rounds ties to even. The result is snapped
 * and limited before it is stored or shown. The texts sit in a shared list that is published and
 * read only with atomic_store and atomic_load, so renaming can run alongside other readers.
 */
#include "processor/OrrinParameterChoice.h"
#include "processor/NumberText.h"
#include "processor/ParameterRange.h"

namespace orrin
{

namespace
{
    // Scales by the last index in both directions and rounds ties to even. With 5 choices (end 4),
    // v 0.625 gives 2.5 and rounds to 2, while v 0.875 gives 3.5 and rounds to 4.
    juce::NormalisableRange<float> choiceRange (int numChoices)
    {
        // The jmax keeps the end at 0, not -1, for an empty list; the inverse lambda then returns
        // 0 instead of dividing by zero.
        const float lastIndex = (float) juce::jmax (0, numChoices - 1);

        return { 0.0f, lastIndex,
                 [] (float, float end, float v) { return numberText::limit (0.0f, end, v * end); },
                 [] (float, float end, float x) { return end > 0.0f ? numberText::limit (0.0f, 1.0f, x / end) : 0.0f; },
                 [] (float start, float end, float x) { return numberText::roundHalfEven (numberText::limit (start, end, x)); } };
    }
} // namespace

OrrinParameterChoice::OrrinParameterChoice (const juce::ParameterID& displayId,
                                            float defaultNormalised,
                                            ParameterChangeCallback changeCallback,
                                            const juce::StringArray& choiceTexts,
                                            bool isAutomatable)
    : juce::RangedAudioParameter (idWithoutSpaces (displayId), displayId.getParamID(),
                                  juce::AudioProcessorParameterWithIDAttributes().withAutomatable (isAutomatable)),
      numChoices (choiceTexts.size()),
      range (choiceRange (numChoices)),
      onChange (std::move (changeCallback)),
      callbackName (getName (callbackNameLength))
{
    // Even the first store goes through atomic_store, so the member is never touched any other
    // way.
    std::atomic_store (&choices, makeList (choiceTexts));

    // The default is turned into an index by the same path setValue uses.
    const float index = parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, defaultNormalised));
    value.store (index);
    defaultValue.store (index);
}

OrrinParameterChoice::TextList OrrinParameterChoice::makeList (const juce::StringArray& texts) const
{
    auto list = std::make_shared<juce::StringArray>();
    // The list always has exactly numChoices entries, whatever the size of texts.
    list->ensureStorageAllocated (numChoices);

    for (int i = 0; i < numChoices; ++i)
        list->add (texts[i]);   // StringArray gives an empty text past its end

    return list;
}

float OrrinParameterChoice::getValue() const
{
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, value.load()));
}

void OrrinParameterChoice::setValue (float newNormalisedValue)
{
    value.store (parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, newNormalisedValue)));

    if (onChange != nullptr)
        onChange (callbackName, getValue());
}

float OrrinParameterChoice::getDefaultValue() const
{
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, defaultValue.load()));
}

int OrrinParameterChoice::getIndex() const noexcept
{
    return (int) parameterRange::snapAndLimit (range, value.load());
}

juce::String OrrinParameterChoice::getText (float normalisedValue, int) const
{
    const auto index = (int) parameterRange::snapAndLimit (range, parameterRange::from0To1 (range, normalisedValue));
    return getChoiceText (index);
}

float OrrinParameterChoice::getValueForText (const juce::String& text) const
{
    // indexOf gives -1 for an unmatched text, and snapAndLimit pulls that up to index 0.
    return parameterRange::to0To1 (range, parameterRange::snapAndLimit (range, (float) textToIndex (text)));
}

int OrrinParameterChoice::textToIndex (const juce::String& text) const
{
    // The local shared_ptr keeps this list alive even if setChoices publishes a new one during the
    // search.
    const auto list = std::atomic_load (&choices);
    return list->indexOf (text, false);
}

juce::StringArray OrrinParameterChoice::getChoices() const
{
    return *std::atomic_load (&choices);
}

juce::String OrrinParameterChoice::getChoiceText (int index) const
{
    const auto list = std::atomic_load (&choices);
    // Returns a copy, so the caller holds nothing that a later setChoices could free.
    return juce::isPositiveAndBelow (index, list->size()) ? list->getReference (index) : juce::String();
}

void OrrinParameterChoice::setChoices (const juce::StringArray& newTexts)
{
    std::atomic_store (&choices, makeList (newTexts));
}

} // namespace orrin
