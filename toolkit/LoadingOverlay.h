#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The veil shown over the editor while the artwork is re-rendered: a large caption whose
    trailing dots count up with the timer, inside a dashed border. The options menu shows it
    and starts the timer (350 ms); the editor stops and hides it when the render is done. */
class LoadingOverlay : public juce::Component,
                       public juce::Timer
{
public:
    LoadingOverlay();

    /** The seven-letter word before the dots. */
    static juce::String caption();

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    /** "", ".", ".." or "...", one more at each tick. */
    juce::String dots;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadingOverlay)
};

} // namespace orrin
