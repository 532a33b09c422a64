#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The loading bar of bank scans and sample loading: a filled share of a rounded outline.
    Draws nothing once progress reaches 1. */
class LoadingProgress : public juce::Component
{
public:
    LoadingProgress();

    void paint (juce::Graphics&) override;

    /** 0..1. */
    double progress = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadingProgress)
};
