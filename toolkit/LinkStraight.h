#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A connector between two parts of the panel: a thin dark rule with a dot at its left end. */
class LinkStraight : public juce::Component
{
public:
    LinkStraight();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkStraight)
};
