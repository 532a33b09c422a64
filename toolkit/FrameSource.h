#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

namespace orrin
{

/** Where a knob takes the frames of its filmstrip from: a strip held whole in memory, or the
    image store, which decodes a frame when it is first drawn. A paint never waits for a
    decode: it draws the nearest frame there is and draws again when the one it wants arrives.
*/
class FrameSource
{
public:
    /** A frame to draw and which one it is; a null image (index -1) when none can be drawn. */
    struct Shown
    {
        juce::Image image;
        int index = -1;
    };

    virtual ~FrameSource() = default;

    virtual int getNumFrames() const = 0;
    virtual int getFrameWidth() const = 0;
    virtual int getFrameHeight() const = 0;

    /** Frame `index` when it can be drawn at once, else the nearest one that can; a missing
        frame is asked for. `move` is how many frames the caller's value moved since it last
        asked (0 at rest): a source that decodes frames may then decode the ones the next
        moves reach. */
    virtual Shown frameToShow (int index, int move) = 0;

    /** Whether frame `index` can be drawn at once. */
    virtual bool isReady (int index) const = 0;

    /** Sends a change message on the message thread when frames asked for have arrived; null
        for a source whose frames are always there. */
    virtual juce::ChangeBroadcaster* getArrivals() = 0;
};

} // namespace orrin
