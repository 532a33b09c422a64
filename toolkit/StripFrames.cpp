/*
 * Serves the frames of one in-memory strip image: the constructor derives the frame size from the
 * strip size and the count, and each request clips one frame out of the strip.
 */
#include "toolkit/StripFrames.h"

namespace orrin
{

StripFrames::StripFrames (const juce::Image& image, int numFrames, bool isHorizontal)
    : strip (image), horizontal (isHorizontal)
{
    if (! strip.isValid() || numFrames < 1)
        return;

    frameCount = numFrames;
    // Integer division drops the remainder: a width of 100 over 3 frames gives 33-pixel frames and
    // leaves one column unused.
    frameWidth = horizontal ? strip.getWidth() / frameCount : strip.getWidth();
    frameHeight = horizontal ? strip.getHeight() : strip.getHeight() / frameCount;
}

FrameSource::Shown StripFrames::frameToShow (int index, int)
{
    if (! isReady (index))
        return {};

    const auto origin = horizontal ? juce::Point<int> (index * frameWidth, 0) : juce::Point<int> (0, index * frameHeight);
    return { strip.getClippedImage ({ origin.x, origin.y, frameWidth, frameHeight }), index };
}

} // namespace orrin
