/*
 * Runs the knob's Edit Value box. open sizes the box and places it below the knob, loads the
 * parameter's text, fades in to the owner's bubble alpha, and focuses the editor with everything
 * selected. Return parses the typed text, writes it to the parameter and then shows the
 * parameter's own text again. Escape and focus loss only start the timer, and the timer's callback
 * fades the box out. The box borrows the owner's look-and-feel and drops it in the destructor.
 */
#include "toolkit/OrrinBubbleEditValueKnob.h"

#include "toolkit/BubblePainting.h"
#include "toolkit/EditValueText.h"
#include "toolkit/PopupFade.h"

namespace orrin
{

namespace
{
    constexpr int boxHeight = 28;
    constexpr int textLength = 12;
}

OrrinKnob::OrrinBubbleEditValueKnob::OrrinBubbleEditValueKnob (OrrinKnob& k)
    : owner (k),
      editor (juce::String()),
      targetAlpha (k.bubbleAlpha)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&owner.getLookAndFeel());
    setAlpha (0.0f);
    setVisible (false);
    setWantsKeyboardFocus (true);

    // Colour and font first: the editor gives them to the text it is handed.
    editor.setFont (juce::Font (14.0f));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff202020));
    editor.setJustification (juce::Justification::centred);
    editor.setText ("0", false);
    editor.addListener (this);
    editor.setWantsKeyboardFocus (true);
    addAndMakeVisible (editor);
}

OrrinKnob::OrrinBubbleEditValueKnob::~OrrinBubbleEditValueKnob()
{
    editor.removeListener (this);
    setLookAndFeel (nullptr);
}

void OrrinKnob::OrrinBubbleEditValueKnob::open()
{
    // A box at or below its target alpha has its pending fade-out timer cancelled, so reopening it
    // does not close it again. A box still above the target keeps its timer.
    if (getAlpha() <= owner.bubbleAlpha)
        stopTimer();

    const int knobWidth = owner.getWidth();
    // If no width is set, the box is at least 50 wide. A knob 40 wide gives 50, and x = knobX +
    // offsetX - (50 - 40) / 2 = knobX + offsetX - 5, which centres the box under the knob.
    const int width = owner.editBoxWidth < 1 ? juce::jmax (50, knobWidth) : owner.editBoxWidth;
    const int x = owner.getX() + (int) owner.bubbleOffsetX - (width - knobWidth) / 2;
    const int y = owner.getY() + (int) owner.bubbleOffsetY + owner.getHeight() + 5;

    setBounds (x, y, width, boxHeight);
    // The editor fills the box's width and height but sits 2 pixels higher than the box.
    editor.setBounds (0, -2, width, boxHeight);
    showParameterText();
    repaint();

    PopupFade::fadeInFromZero (animator, *this, targetAlpha);
    focusAndSelectAll();
}

void OrrinKnob::OrrinBubbleEditValueKnob::showParameterText()
{
    if (auto* parameter = owner.parameter)
        editor.setText (parameter->getText (parameter->getValue(), textLength), false);
}

void OrrinKnob::OrrinBubbleEditValueKnob::focusAndSelectAll()
{
    editor.grabKeyboardFocus();
    editor.selectAll();
}

void OrrinKnob::OrrinBubbleEditValueKnob::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (auto* parameter = owner.parameter)
    {
        // A text the parameter cannot read leaves the value alone; the box then shows the
        // parameter's text again, so the user sees that nothing was taken.
        if (const auto value = EditValueText::parse (*parameter, editor.getText()))
        {
            // One gesture around the write, so the host records the typed value as one step.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (*value);
            parameter->endChangeGesture();
        }

        showParameterText();
    }

    focusAndSelectAll();
}

void OrrinKnob::OrrinBubbleEditValueKnob::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape fades the box after 250 ms and focus loss after 500 ms. Calling startTimer again
    // restarts the countdown, so only the last of these calls counts.
    startTimer (250);
}

void OrrinKnob::OrrinBubbleEditValueKnob::textEditorFocusLost (juce::TextEditor&)
{
    startTimer (500);
}

void OrrinKnob::OrrinBubbleEditValueKnob::fadeOut()
{
    stopTimer();
    PopupFade::fadeOut (animator, *this);
}

void OrrinKnob::OrrinBubbleEditValueKnob::timerCallback()
{
    fadeOut();
}

void OrrinKnob::OrrinBubbleEditValueKnob::paint (juce::Graphics& g)
{
    BubblePainting::body (g, owner, { 1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f }, 7.0f);
}

} // namespace orrin
