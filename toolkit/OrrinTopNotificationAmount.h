#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The red badge on the bell with the number of new notifications; draws nothing at 0. */
class OrrinTopNotificationAmount : public juce::Component
{
public:
    OrrinTopNotificationAmount();

    void paint (juce::Graphics&) override;

    int cornerSize = 1;
    int count = 0;
    juce::Colour fillColour { 0xffe74f47 };
    juce::Colour textColour = juce::Colour (0xffffffff).darker (0.05f);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinTopNotificationAmount)
};

} // namespace orrin
