#pragma once

#include "toolkit/OrrinKnob.h"

namespace orrin
{

/** The knob's Edit Value box: a rounded box below the knob with a one-line text editor.

    Return writes the typed value to the parameter (when the parameter can read it) and shows
    the parameter's own text for the result; the box stays open. Escape and losing the focus
    fade it out a moment later.
*/
class OrrinKnob::OrrinBubbleEditValueKnob : public juce::Component,
                                            private juce::Timer,
                                            private juce::TextEditor::Listener
{
public:
    explicit OrrinBubbleEditValueKnob (OrrinKnob& owner);
    ~OrrinBubbleEditValueKnob() override;

    /** Places the box below the knob with the parameter's present text, fades it in and
        gives the editor the focus with everything selected. */
    void open();

    /** Fades the box out now (its timer's action). */
    void fadeOut();

    juce::TextEditor& getEditor() noexcept          { return editor; }
    float getTargetAlpha() const noexcept           { return targetAlpha; }

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void showParameterText();
    void focusAndSelectAll();

    OrrinKnob& owner;
    juce::TextEditor editor;
    float targetAlpha;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinBubbleEditValueKnob)
};

} // namespace orrin
