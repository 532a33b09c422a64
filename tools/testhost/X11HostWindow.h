#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace murlo::testhost
{

/** Makes Xlib errors of this process be counted instead of ending it. A DAW installs such a
    handler (its toolkit does); plug-in window systems rely on it, because an embedded editor
    may query properties a bare X server without a window manager does not have. */
void installForgivingXErrorHandler();
int xErrorCount();
/** Whether the process's error handler is still ours (a plug-in that sets its own for a while
    must put ours back). */
bool forgivingXErrorHandlerIsInPlace();

struct RgbImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // 3 bytes a pixel, rows top to bottom

    uint32_t pixel (int x, int y) const
    {
        const auto* p = rgb.data() + ((size_t) y * (size_t) width + (size_t) x) * 3;
        return (uint32_t) p[0] << 16 | (uint32_t) p[1] << 8 | p[2];
    }
};

/** The host's own top-level window that a plug-in editor is embedded in, on a connection of
    the host's own (as a DAW has), mapped at once. */
class X11HostWindow
{
public:
    X11HostWindow() = default;
    ~X11HostWindow();

    X11HostWindow (const X11HostWindow&) = delete;
    X11HostWindow& operator= (const X11HostWindow&) = delete;

    bool create (uint32_t width, uint32_t height, std::string& error);
    void destroy();

    unsigned long id() const noexcept { return window; }
    bool isOpen() const noexcept { return window != 0; }
    void resize (uint32_t width, uint32_t height);
    uint32_t width() const noexcept { return currentWidth; }
    uint32_t height() const noexcept { return currentHeight; }

    /** Handles the host window's own events and waits until the server has done all requests. */
    void sync();

    /** The size of the first window embedded in ours (the plug-in's editor), 0x0 when none. */
    std::pair<int, int> embeddedWindowSize() const;

    /** What the window shows, its embedded children included, cut to the part on the screen
        (the server has no pixels for the rest). */
    RgbImage capture() const;
    /** One pixel of the window as 0xRRGGBB. */
    uint32_t pixelAt (int x, int y) const;

    /** Moves the mouse pointer to a point of the window, as a hand on the mouse does: the
        window under it there hears of the move from the server. */
    void movePointer (int x, int y);
    /** Where the mouse pointer is, in the window's coordinates. */
    std::pair<int, int> pointerPosition() const;

    /** Every window below the screen's root, the plug-in's top-level ones included. */
    int countAllWindows() const;
    /** The windows embedded in the host window (direct children). */
    int countChildWindows() const;

private:
    void* display = nullptr;
    unsigned long window = 0;
    uint32_t currentWidth = 0, currentHeight = 0;
};

/** Writes 8-bit RGB PNG. */
bool writePng (const std::string& path, const RgbImage& image);

} // namespace murlo::testhost
