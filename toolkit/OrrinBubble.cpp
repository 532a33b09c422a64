#include "toolkit/OrrinBubble.h"

#include "toolkit/BubblePainting.h"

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
    BubblePainting::body (g, *this, { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f }, 4.0f);

    g.setFont (font);
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

} // namespace orrin
