#include "toolkit/OrrinBubble.h"

namespace orrin
{

OrrinBubble::OrrinBubble()
{
    setAlwaysOnTop (true);
    setAlpha (0.0f);
    setVisible (false);
}

void OrrinBubble::mouseDown (const juce::MouseEvent&)
{
    // A bubble still fading in counts as shown; a fully transparent one is not there.
    if (getAlpha() <= 0.0f)
        return;

    animator.fadeOut (this, 300);
    sendChangeMessage();
}

void OrrinBubble::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> body (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f);
    auto& lookAndFeel = getLookAndFeel();

    g.setColour (lookAndFeel.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (lookAndFeel.findColour (juce::BubbleComponent::outlineColourId));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    g.setFont (font);
    g.setColour (lookAndFeel.findColour (juce::TooltipWindow::textColourId));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

} // namespace orrin
