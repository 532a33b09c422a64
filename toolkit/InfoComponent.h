#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bank information card: the bank's photo in a square, its name and its description
    beside it, on a veil over the editor. A click on the shown card fades it out (35 ms).

    With margin m and reserve r on a component of height h, the card is a rounded rectangle
    (m, m, 2s, s) with s = h - r: the photo fills its left square, the texts its right half.
*/
class InfoComponent : public juce::Component
{
public:
    InfoComponent();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The card's rectangle for the current size (empty when the reserve leaves no room). */
    juce::Rectangle<float> cardBounds() const;

    juce::String title;
    juce::String description;
    juce::Image photo;
    juce::ComponentAnimator animator;
    int margin = 105;
    int reserve = 210;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoComponent)
};
