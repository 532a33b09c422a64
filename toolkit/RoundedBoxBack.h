#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The fill of a framed panel whose content sits between this and a RoundedBoxFront of
    the same bounds. */
class RoundedBoxBack : public juce::Component
{
public:
    RoundedBoxBack();

    void paint (juce::Graphics&) override;
    void resized() override;

    int cornerSize = 3;
    juce::Colour fillColour { 0xff1f2020 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedBoxBack)
};

} // namespace orrin
