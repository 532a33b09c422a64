/*
 * Gives the host a top-level X window of its own, on its own Xlib connection, for a plug-in editor
 * to embed in. Also offers ways to inspect that window: pixel reads, pointer moves, window counts
 * and the size of the embedded child. The process-wide error handler only counts Xlib errors, so a
 * failed request does not end the process. Until create succeeds, every other method returns an
 * empty or zero result. Most queries call XSync first, so the server has handled this connection's
 * earlier requests before it answers. writePng turns a captured image into a file.
 */
#include "tools/testhost/X11HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

namespace murlo::testhost
{
namespace
{
// Atomic, so the count can be read from any thread.
std::atomic<int> errors { 0 };

int countErrors (Display*, XErrorEvent*)
{
    ++errors;
    // Returning here, instead of exiting, lets the process carry on after the error.
    return 0;
}

Display* asDisplay (void* d) { return static_cast<Display*> (d); }

int countBelow (Display* display, Window parent, bool recursive)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A failed query counts as no windows.
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;

    int total = (int) count;
    if (recursive)
        for (unsigned int i = 0; i < count; ++i)
            total += countBelow (display, children[i], true);

    // Freed only after the recursion, which still reads from children.
    if (children != nullptr)
        XFree (children);
    return total;
}
} // namespace

void installForgivingXErrorHandler()
{
    XSetErrorHandler (countErrors);
}

int xErrorCount()
{
    return errors.load();
}

bool forgivingXErrorHandlerIsInPlace()
{
    // XSetErrorHandler returns the handler it replaces, so this both checks whether ours was in
    // place and leaves ours installed.
    return XSetErrorHandler (countErrors) == countErrors;
}

//==============================================================================
X11HostWindow::~X11HostWindow()
{
    destroy();
}

bool X11HostWindow::create (uint32_t w, uint32_t h, std::string& error)
{
    // Any earlier connection is closed first, so calling create again replaces the window.
    destroy();
    installForgivingXErrorHandler();

    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        error = "cannot open the X display (is DISPLAY set?)";
        return false;
    }

    display = d;
    const auto screen = DefaultScreen (d);
    window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, w, h, 0, BlackPixel (d, screen), BlackPixel (d, screen));
    XStoreName (d, window, "murlo_testhost");
    // StructureNotifyMask is what delivers the MapNotify that the loop below waits for.
    XSelectInput (d, window, StructureNotifyMask | ExposureMask);

    // The window and the editor in it draw into storage of their own, as under a compositing
    // window manager: what a picture or a pixel read shows is the editor, even while another
    // program's window lies over ours or has just left it exposed (tests share one display).
    int eventBase = 0, errorBase = 0;
    // Without the extension, the window draws straight to the screen.
    if (XCompositeQueryExtension (d, &eventBase, &errorBase))
        XCompositeRedirectWindow (d, window, CompositeRedirectAutomatic);

    XMapWindow (d, window);
    currentWidth = w;
    currentHeight = h;

    // Wait until the server shows the window, as a DAW does before it embeds an editor.
    for (;;)
    {
        XEvent event;
        // Blocks until the window is mapped; any other event read meanwhile is dropped.
        XNextEvent (d, &event);
        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }
    return true;
}

void X11HostWindow::destroy()
{
    if (display == nullptr)
        return;

    // The window is destroyed before its connection is closed; resetting both fields makes a
    // second call return at once.
    if (window != 0)
        XDestroyWindow (asDisplay (display), window);

    XCloseDisplay (asDisplay (display));
    display = nullptr;
    window = 0;
}

void X11HostWindow::resize (uint32_t w, uint32_t h)
{
    // Zero sizes are ignored, because X refuses windows of zero width or height.
    if (window == 0 || w == 0 || h == 0)
        return;

    XResizeWindow (asDisplay (display), window, w, h);
    currentWidth = w;
    currentHeight = h;
    // Waits until the server has applied the resize before returning.
    sync();
}

void X11HostWindow::sync()
{
    if (display == nullptr)
        return;

    auto* d = asDisplay (display);
    XSync (d, False);
    // Queued events are read and dropped, so they don't pile up on this connection.
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
    }
}

std::pair<int, int> X11HostWindow::embeddedWindowSize() const
{
    if (window == 0)
        return {};

    auto* d = asDisplay (display);
    XSync (d, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::pair<int, int> size;

    // Only the first child counts; when there is no child, the pair stays 0x0.
    if (XQueryTree (d, window, &root, &parent, &children, &count) != 0 && count > 0)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (d, children[0], &attributes) != 0)
            size = { attributes.width, attributes.height };
    }

    if (children != nullptr)
        XFree (children);
    return size;
}

RgbImage X11HostWindow::capture() const
{
    RgbImage result;
    if (window == 0)
        return result;

    auto* d = asDisplay (display);
    XSync (d, False);
    XWindowAttributes attributes {};
    XGetWindowAttributes (d, window, &attributes);

    // The window sits at the screen's top left (no window manager moves it); only what lies
    // on the screen can be read back.
    int x = 0, y = 0;
    Window ignored = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &ignored);
    // The window is clipped to the screen from its origin on the root: an 800-wide window at x 0
    // on a 640-wide screen yields 640 columns.
    const auto visibleWidth = std::min (attributes.width, DisplayWidth (d, DefaultScreen (d)) - x);
    const auto visibleHeight = std::min (attributes.height, DisplayHeight (d, DefaultScreen (d)) - y);
    if (visibleWidth <= 0 || visibleHeight <= 0)
        return result;

    auto* image = XGetImage (d, window, 0, 0, (unsigned) visibleWidth, (unsigned) visibleHeight, AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;

    result.width = visibleWidth;
    result.height = visibleHeight;
    result.rgb.resize ((size_t) result.width * (size_t) result.height * 3);

    auto* out = result.rgb.data();
    for (int y = 0; y < result.height; ++y)
    {
        for (int x = 0; x < result.width; ++x)
        {
            // Each pixel is unpacked into red, green and blue bytes, in the order RgbImage::pixel
            // reads them back.
            const auto p = XGetPixel (image, x, y);
            *out++ = (uint8_t) ((p & image->red_mask) >> 16);
            *out++ = (uint8_t) ((p & image->green_mask) >> 8);
            *out++ = (uint8_t) (p & image->blue_mask);
        }
    }

    XDestroyImage (image);
    return result;
}

uint32_t X11HostWindow::pixelAt (int x, int y) const
{
    if (window == 0)
        return 0;

    auto* d = asDisplay (display);
    XSync (d, False);
    // A point outside the window makes the read fail, and the method then returns 0.
    auto* image = XGetImage (d, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;

    const auto p = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    // Keeps the low 24 bits as 0xRRGGBB.
    return (uint32_t) (p & 0xffffff);
}

void X11HostWindow::movePointer (int x, int y)
{
    if (window == 0)
        return;

    auto* d = asDisplay (display);
    // The coordinates are relative to the window; the sync makes the server move the pointer, and
    // send its motion events, before the caller goes on.
    XWarpPointer (d, None, window, 0, 0, 0, 0, x, y);
    XSync (d, False);
}

std::pair<int, int> X11HostWindow::pointerPosition() const
{
    if (window == 0)
        return {};

    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    XQueryPointer (asDisplay (display), window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    // x and y are relative to the host window, not to the root.
    return { x, y };
}

int X11HostWindow::countAllWindows() const
{
    if (display == nullptr)
        return 0;

    auto* d = asDisplay (display);
    XSync (d, False);
    // Counts every window on the display at any depth, other programs' windows included.
    return countBelow (d, DefaultRootWindow (d), true);
}

int X11HostWindow::countChildWindows() const
{
    if (window == 0)
        return 0;

    auto* d = asDisplay (display);
    XSync (d, False);
    // Counts direct children only; windows nested inside the editor are left out.
    return countBelow (d, window, false);
}

//==============================================================================
bool writePng (const std::string& path, const RgbImage& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;

    auto* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    bool ok = false;

    // On an error, libpng jumps back here with a nonzero value, which leaves ok false.
    if (info != nullptr && setjmp (png_jmpbuf (png)) == 0)
    {
        png_init_io (png, file);
        png_set_IHDR (png, info, (png_uint_32) image.width, (png_uint_32) image.height, 8, PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);
        // Each row is width × 3 bytes of the image's buffer, taken top to bottom.
        for (int y = 0; y < image.height; ++y)
            png_write_row (png, image.rgb.data() + (size_t) y * (size_t) image.width * 3);
        png_write_end (png, nullptr);
        ok = true;
    }

    // info is passed only when it was created.
    png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
    // The file is closed on every path that got past fopen; success needs both libpng to finish
    // and the close to succeed.
    return std::fclose (file) == 0 && ok;
}

} // namespace murlo::testhost
