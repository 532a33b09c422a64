#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A caption that can act as a switch: with onClick set it shows the pointing hand and
    hands every click to the callback. */
class OrrinLabel : public juce::Label
{
public:
    OrrinLabel (const juce::String& componentName, const juce::String& labelText);

    /** Called with each mouse-down while set. */
    std::function<void (const juce::MouseEvent&)> onClick;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinLabel)
};
