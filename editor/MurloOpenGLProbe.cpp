// Kept apart from the framework's headers: the X headers define macros (None, Bool, Status,
// ...) that clash with names the framework uses.

#include "editor/MurloOpenGLProbe.h"

#include <X11/Xlib.h>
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
        queryExtension = reinterpret_cast<int (*) (Display*, const char*, int*, int*, int*)> (dlsym (library, "XQueryExtension"));
    }

    ~XlibCalls()
    {
        if (library != nullptr)
            dlclose (library);
    }

    bool usable() const { return openDisplay != nullptr && closeDisplay != nullptr && queryExtension != nullptr; }

    XlibCalls (const XlibCalls&) = delete;
    XlibCalls& operator= (const XlibCalls&) = delete;

    void* library = nullptr;
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    int (*queryExtension) (Display*, const char*, int*, int*, int*) = nullptr;
};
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

    // Asked of the server alone: no GL driver is loaded for the question, so none is loaded
    // and unloaded again behind the framework's back.
    int opcode = 0, firstEvent = 0, firstError = 0;
    const auto offered = x.queryExtension (display, "GLX", &opcode, &firstEvent, &firstError) != 0;

    x.closeDisplay (display);
    return offered;
}
} // namespace murloEditor
