#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The about window's speech bubble: its text on the look-and-feel's bubble colours, every
    line of it, centred. Starts hidden and transparent; a click on the shown bubble fades it
    out over 300 ms and sends a change message, so the about window knows it was clicked away. */
class OrrinBubble : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    OrrinBubble();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The text as it is drawn: its lines one below the other, each centred, the block centred
        in the bubble; a line too wide for the bubble ends in an ellipsis. */
    juce::GlyphArrangement layOutText() const;

    juce::Font font;
    juce::String text;
    juce::ComponentAnimator animator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinBubble)
};

} // namespace orrin
