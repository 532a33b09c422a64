#include "support/AssignedDisplay.h"

#include <dlfcn.h>
#include <cstdlib>

namespace
{
/** Names that a window manager normally registers with the X server.

    The framework looks some of them up without creating them, once, when it first talks to
    the display, and then sets window properties with them unchecked: on a bare virtual
    display (no window manager, as the tests run) they do not exist yet, and the first
    window a test puts on the desktop dies with an X protocol error. Registering them before
    main, on a connection kept for the whole run (a display without clients forgets its
    names), gives the tests the server a desktop would have.
*/
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        // The first connection to the X server of the process: it must go to the right one.
        murlo::test::useAssignedDisplay();

        if (std::getenv ("DISPLAY") == nullptr)
            return;

        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);   // a round trip: registered when it returns
    }

    void* display = nullptr;   // kept open until the process ends
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
