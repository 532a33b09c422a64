#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The top bar's frame: drawn like RoundedBox but repainted with the bar, not buffered. */
class OrrinTopBox : public juce::Component
{
public:
    OrrinTopBox();

    void paint (juce::Graphics&) override;

    int cornerSize = 3;
    juce::Colour fillColour { 0xff1f2020 };
    juce::Colour outlineColour { 0xff000000 };
    juce::Colour lowerEdgeColour = juce::Colour (0xff232526).darker (0.1f);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinTopBox)
};

} // namespace orrin
