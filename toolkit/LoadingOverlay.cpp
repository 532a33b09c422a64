/*
 * Paints a translucent veil with a caption and trailing dots inside a dashed border. Each timer
 * tick adds a dot and repaints.
 */
#include "toolkit/LoadingOverlay.h"

#include "toolkit/OrrinLookAndFeel.h"
#include "toolkit/ScrambledText.h"

namespace orrin
{

LoadingOverlay::LoadingOverlay()
{
    // Kept above its siblings, so the veil covers the editor while it is shown.
    setAlwaysOnTop (true);
}

// The word is decoded afresh at each call, so every paint decodes it again.
juce::String LoadingOverlay::caption()
{
    static constexpr unsigned char scrambled[] = { 0x16, 0x35, 0x3b, 0x3e, 0x33, 0x34, 0x3d };
    return ScrambledText::decode (scrambled);
}

void LoadingOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    g.fillAll (juce::Colour (0xffd2d2d2).darker (0.04f).withAlpha (0.55f));

    g.setFont (OrrinLookAndFeel::regularFont (50.0f));
    g.setColour (juce::Colour (0xff202020).brighter (0.15f));
    // The caption ends 50 pixels right of centre and the dots start there, so the caption stays
    // still while the dots grow.
    g.drawText (caption(), 0, h / 2 - 25, w / 2 + 50, 50, juce::Justification::centredRight, true);
    g.drawText (dots, w / 2 + 50, h / 2 - 25, w / 2, 50, juce::Justification::centredLeft, true);

    const float dashes[] = { 12.0f, 12.0f };
    const auto left = 7.0f, top = 7.0f, right = (float) (w - 7), bottom = (float) (h - 7);

    // Each side is drawn as its own dashed line, 7 pixels in from the edge.
    for (auto line : { juce::Line<float> (left, top, right, top), juce::Line<float> (right, top, right, bottom),
                       juce::Line<float> (right, bottom, left, bottom), juce::Line<float> (left, bottom, left, top) })
        g.drawDashedLine (line, dashes, 2, 5.0f);
}

void LoadingOverlay::timerCallback()
{
    dots += ".";

    // The fourth dot empties the string, so the dots cycle through four states.
    if (dots.length() > 3)
        dots.clear();

    repaint();
}

} // namespace orrin
