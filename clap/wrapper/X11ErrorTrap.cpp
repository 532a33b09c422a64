// JUCE's X11 connection and its loaded Xlib functions are declared only for a file that asks
// for them before the module header: this one is built without the precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "clap/wrapper/X11ErrorTrap.h"

#include <atomic>

namespace murlo::clap
{
namespace
{
// The handler is the process's, and another thread of the host may call it for its own
// connection while a trap is set: what it reads is atomic, and no trap object is touched.
std::atomic<::Display*> trappedDisplay { nullptr };
std::atomic<XErrorHandler> handlerBefore { nullptr };
int trapDepth = 0;   // message thread only

int dropOurErrors (::Display* display, XErrorEvent* event)
{
    // Ours fail only when the host's windows went away under us; there is nothing to repair.
    if (display == trappedDisplay.load())
        return 0;

    if (auto* handler = handlerBefore.load())
        return handler (display, event);

    return 0;
}

::Display* jucesDisplay (X11ErrorTrap::Connection connection)
{
    auto* windowSystem = connection == X11ErrorTrap::Connection::openIfNeeded ? juce::XWindowSystem::getInstance()
                                                                              : juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

X11ErrorTrap::X11ErrorTrap (Connection connection)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto* ourDisplay = jucesDisplay (connection);

    if (ourDisplay == nullptr)
        return;

    display = ourDisplay;

    if (trapDepth++ == 0)
    {
        trappedDisplay = ourDisplay;
        handlerBefore = juce::X11Symbols::getInstance()->xSetErrorHandler (dropOurErrors);
    }
}

X11ErrorTrap::~X11ErrorTrap()
{
    if (display == nullptr)
        return;

    // Still trapped while JUCE handles them; a trap set meanwhile (the host resizing us from
    // an event's resize request) is an inner one.
    if (trapDepth == 1)
        handQueuedEventsToJuce();

    if (--trapDepth > 0)
        return;

    juce::X11Symbols::getInstance()->xSetErrorHandler (handlerBefore.load());
    handlerBefore = nullptr;
    trappedDisplay = nullptr;
}

bool X11ErrorTrap::windowExists (unsigned long windowId)
{
    if (display == nullptr || windowId == 0)
        return false;

    XWindowAttributes attributes {};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (static_cast<::Display*> (display),
                                                                   (::Window) windowId, &attributes) != 0;
}

void X11ErrorTrap::handQueuedEventsToJuce()
{
    // A reply waited for, JUCE's or ours, reads every event that came before it into Xlib's
    // queue. JUCE reads that queue when its connection's descriptor becomes readable, which
    // for those events it never will: without this they wait for the next unrelated one.
    auto* symbols = juce::X11Symbols::getInstance();
    auto* ourDisplay = static_cast<::Display*> (display);

    if (symbols->xEventsQueued (ourDisplay, QueuedAlready) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (symbols->xConnectionNumber (ourDisplay));
}

} // namespace murlo::clap
