#pragma once

#include "toolkit/OrrinKnob.h"

namespace orrin
{

/** The knob's popup mode 2: a rounded bubble with the value text, centred below the knob in
    the popup parent. It fades in when shown and its timer fades it out again; between uses
    it stays, hidden at alpha 0. */
class OrrinKnob::OrrinBubbleKnob : public juce::Component,
                                   private juce::Timer
{
public:
    explicit OrrinBubbleKnob (OrrinKnob& owner);

    /** Jumps any fade to its end, takes the knob's value text and places itself below the knob. */
    void update();

    /** Fades in to the knob's bubble alpha when it is not already there. */
    void fadeIn();

    /** Fades out (the end of its timer). */
    void fadeOut();

    const juce::String& getText() const noexcept    { return text; }
    float getTargetAlpha() const noexcept           { return targetAlpha; }

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    juce::ComponentAnimator animator;
    OrrinKnob& owner;
    juce::Font font;
    juce::String text;
    float targetAlpha;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinBubbleKnob)
};

} // namespace orrin
