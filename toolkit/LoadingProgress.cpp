/*
 * Paints the filled share of a rounded outline. Progress is clamped into 0..1, nothing is drawn at
 * 1 or above, and clicks pass through.
 */
#include "toolkit/LoadingProgress.h"

LoadingProgress::LoadingProgress()
{
    setInterceptsMouseClicks (false, false);
}

void LoadingProgress::paint (juce::Graphics& g)
{
    if (progress >= 1.0)
        return;

    const auto share = juce::jlimit (0.0, 1.0, progress);
    const auto w = (float) getWidth() - 2.0f, h = (float) getHeight() - 2.0f;

    g.setColour (juce::Colour (0xff41595f));
    // A bar 200 pixels wide at progress 0.25 fills 49.5 of its 198 inner pixels.
    g.fillRoundedRectangle (1.0f, 1.0f, w * (float) share, h, 4.0f);

    g.setColour (getLookAndFeel().findColour (juce::TextButton::textColourOffId).brighter (0.4f));
    g.drawRoundedRectangle (1.0f, 1.0f, w, h, 4.0f, 1.0f);
}
