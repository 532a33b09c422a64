#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** A section panel: a filled rounded frame with a slightly lighter lower edge. Buffered,
    and transparent to the mouse, so the controls laid over it get every click. */
class RoundedBox : public juce::Component
{
public:
    RoundedBox();

    void paint (juce::Graphics&) override;

    int cornerSize = 3;
    juce::Colour fillColour { 0xff1f2020 };
    juce::Colour outlineColour { 0xff000000 };
    juce::Colour lowerEdgeColour = juce::Colour (0xff232526).darker (0.1f);
    juce::ComponentAnimator animator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedBox)
};

} // namespace orrin
