#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The frame of a framed panel, laid over its content and a RoundedBoxBack: outlines only. */
class RoundedBoxFront : public juce::Component
{
public:
    RoundedBoxFront();

    void paint (juce::Graphics&) override;
    void resized() override;

    int cornerSize = 3;
    juce::Colour outlineColour { 0xff000000 };
    juce::Colour lowerEdgeColour = juce::Colour (0xff232526).darker (0.1f);
    juce::ComponentAnimator animator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedBoxFront)
};

} // namespace orrin
