#pragma once

#include "processor/ParameterIdentity.h"

#include <atomic>
#include <memory>

namespace orrin
{

/** A parameter that picks one of n texts. The number of choices is fixed at construction
    (it is the range hosts store automation in); the texts may be replaced later.

    The stored value is the choice index as a float. A text that matches no choice picks
    the first; an index outside the list shows an empty text.
*/
class OrrinParameterChoice : public juce::RangedAudioParameter
{
public:
    OrrinParameterChoice (const juce::ParameterID& displayId,
                          float defaultNormalised,
                          ParameterChangeCallback changeCallback,
                          const juce::StringArray& choiceTexts,
                          bool isAutomatable);

    ~OrrinParameterChoice() override = default;

    /** index / (n - 1). */
    float getValue() const override;

    /** Picks the index nearest to v x (n - 1) (ties to even), stores it and reports. */
    void setValue (float newNormalisedValue) override;

    float getDefaultValue() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;

    /** The first choice equal to the text, case included; the first choice when none is. */
    float getValueForText (const juce::String& text) const override;

    int getNumSteps() const override       { return numChoices; }
    bool isDiscrete() const override       { return true; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** The current choice index. */
    int getIndex() const noexcept;

    /** The number of choices, fixed for the parameter's life. */
    int getNumChoices() const noexcept     { return numChoices; }

    /** A copy of the current texts. Never call from the audio thread. */
    juce::StringArray getChoices() const;

    /** The text at an index, empty outside the list. Never call from the audio thread. */
    juce::String getChoiceText (int index) const;

    /** Replaces the texts (a bank rescan renames the banks) while other threads may be
        reading them: the new list is published whole, so a reader sees either the old or
        the new one. The count stays: extra texts are dropped, missing ones are empty. */
    void setChoices (const juce::StringArray& newTexts);

    /** Makes the current index the default (a loaded Init preset sets the defaults). */
    void adoptCurrentValueAsDefault() noexcept { defaultValue.store (value.load()); }

    //==============================================================================
    /** The choice index as a float; the audio thread reads it without a lock. */
    std::atomic<float> value { 0.0f };

private:
    using TextList = std::shared_ptr<const juce::StringArray>;

    TextList makeList (const juce::StringArray& texts) const;
    int textToIndex (const juce::String& text) const;

    const int numChoices;
    const juce::NormalisableRange<float> range;
    std::atomic<float> defaultValue { 0.0f };
    TextList choices;   // read and replaced only with std::atomic_load / std::atomic_store
    const ParameterChangeCallback onChange;
    const juce::String callbackName;   // cached so reporting a change never allocates

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinParameterChoice)
};

} // namespace orrin
