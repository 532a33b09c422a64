#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/PeerMouse.h"
#include "toolkit/OrrinLookAndFeel.h"

namespace juce
{
// The framework's own step of its message loop (no public header declares it). Tests run
// without a dispatch loop of their own, so timers and animations advance only through this.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace murlo::test
{

/** Runs the message loop for a while: timers fire, animations advance, async calls run. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Runs the message loop until `done()` holds, for at most `limitMs`. Fades and timers take
    longer on a loaded machine (sanitizer builds, parallel tests): wait for the state a test
    needs rather than for a fixed time. Returns whether the state was reached. */
template <typename Condition>
inline bool pumpMessagesUntil (Condition done, int limitMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** A mouse press at a position of `target`, as the framework would deliver it. */
inline juce::MouseEvent mouseDownAt (juce::Component& target, juce::Point<float> position,
                                     juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, false };
}

/** Hands a press to the component's own mouseDown only (no hit-test, no listeners). */
inline void click (juce::Component& target, juce::Point<float> position,
                   juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
{
    target.mouseDown (mouseDownAt (target, position, buttons));
}

/** The panel's background and look behind a component under test, as the window has them. */
struct Backdrop : juce::Component
{
    explicit Backdrop (juce::Component& content, int margin = 8)
    {
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (content);
        setSize (content.getWidth() + 2 * margin, content.getHeight() + 2 * margin);
        content.setTopLeftPosition (margin, margin);
    }

    ~Backdrop() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2c2c2d)); }

    orrin::OrrinLookAndFeel lookAndFeel;
};

/** Whether an image holds more than one colour: a blank render has a single one. */
inline bool hasVisibleContent (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto first = image.getPixelAt (0, 0);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != first)
                return true;

    return false;
}

/** Writes a render to MURLO_SNAPSHOT_DIR when that is set (for looking at), else nowhere. */
inline void keepSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("MURLO_SNAPSHOT_DIR", {});

    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace murlo::test
