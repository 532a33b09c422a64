#pragma once

#include "toolkit/OrrinKnob.h"

namespace orrin
{

/** The knob's popup mode 1: the framework's speech bubble with an arrow, pointing at the
    knob and showing its value text. It lives for one use: its timer deletes it. */
class OrrinKnob::PopupDisplayComponent : public juce::BubbleComponent,
                                         private juce::Timer
{
public:
    explicit PopupDisplayComponent (OrrinKnob& owner);

    /** Shows the text for the knob's present value and points the bubble at the knob. */
    void updatePosition();

    const juce::String& getText() const noexcept    { return text; }

    using juce::Timer::startTimer;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics&, int width, int height) override;
    void timerCallback() override;

private:
    OrrinKnob& owner;
    juce::Font font;
    juce::String text;
    float alpha;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
};

} // namespace orrin
