// Kept apart from the framework's headers: the X and GLX headers define macros (None, Bool,
// Status, ...) that clash with names the framework uses.

#include "editor/MurloOpenGLProbe.h"

#include <GL/glx.h>
#include <dlfcn.h>

namespace
{
/** The few Xlib calls the question needs, loaded at run time as the framework loads its own:
    the plug-in does not link the X library. */
struct XlibCalls
{
    XlibCalls()
        : library (dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
    {
        if (library == nullptr)
            return;

        openDisplay = reinterpret_cast<Display* (*) (const char*)> (dlsym (library, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*) (Display*)> (dlsym (library, "XCloseDisplay"));
        defaultScreen = reinterpret_cast<int (*) (Display*)> (dlsym (library, "XDefaultScreen"));
        freeData = reinterpret_cast<int (*) (void*)> (dlsym (library, "XFree"));
    }

    ~XlibCalls()
    {
        if (library != nullptr)
            dlclose (library);
    }

    bool usable() const
    {
        return openDisplay != nullptr && closeDisplay != nullptr && defaultScreen != nullptr && freeData != nullptr;
    }

    XlibCalls (const XlibCalls&) = delete;
    XlibCalls& operator= (const XlibCalls&) = delete;

    void* library = nullptr;
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    int (*defaultScreen) (Display*) = nullptr;
    int (*freeData) (void*) = nullptr;
};

bool offersPlainRgbaVisual (const XlibCalls& x, Display* display)
{
    int errorBase = 0, eventBase = 0;

    if (! glXQueryExtension (display, &errorBase, &eventBase))
        return false;

    const int attributes[] = { GLX_RENDER_TYPE,  GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER, True,
                               GLX_RED_SIZE,     8,
                               GLX_GREEN_SIZE,   8,
                               GLX_BLUE_SIZE,    8,
                               GLX_ALPHA_SIZE,   8,
                               GLX_DEPTH_SIZE,   24,
                               GLX_STENCIL_SIZE, 8,
                               None };

    int count = 0;
    auto* configs = glXChooseFBConfig (display, x.defaultScreen (display), attributes, &count);

    if (configs != nullptr)
        x.freeData (configs);

    return configs != nullptr && count > 0;
}
} // namespace

namespace murloEditor
{
bool displayOffersOpenGL()
{
    const XlibCalls x;

    if (! x.usable())
        return false;

    auto* display = x.openDisplay (nullptr);

    if (display == nullptr)
        return false;

    const auto offered = offersPlainRgbaVisual (x, display);
    x.closeDisplay (display);
    return offered;
}
} // namespace murloEditor
