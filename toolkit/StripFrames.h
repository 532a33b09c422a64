#pragma once

#include "toolkit/FrameSource.h"

namespace orrin
{

/** The frames of a filmstrip held whole in memory, stacked top to bottom (or side by side):
    every frame is always there, cut from the strip without a copy. */
class StripFrames : public FrameSource
{
public:
    /** A null strip or a count below 1 gives no frames. */
    StripFrames (const juce::Image& strip, int numFrames, bool horizontal);

    int getNumFrames() const override       { return frameCount; }
    int getFrameWidth() const override      { return frameWidth; }
    int getFrameHeight() const override     { return frameHeight; }

    Shown frameToShow (int index, int move) override;
    bool isReady (int index) const override { return juce::isPositiveAndBelow (index, frameCount); }
    juce::ChangeBroadcaster* getArrivals() override { return nullptr; }

private:
    juce::Image strip;
    bool horizontal;
    int frameCount = 0, frameWidth = 0, frameHeight = 0;
};

} // namespace orrin
