#pragma once

#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/X11HostWindow.h"

#include <functional>
#include <optional>
#include <string>

namespace murlo::testhost
{

/** The plug-in's editor in a window of our host, opened and driven the way a DAW does it:
    gui.create, the host window at the editor's size, set_parent, show; the host's timers and
    the plug-in's descriptors turned by pump(); destroy on close. */
class ClapGuiSession
{
public:
    explicit ClapGuiSession (ClapHostSession& session);
    ~ClapGuiSession();

    ClapGuiSession (const ClapGuiSession&) = delete;
    ClapGuiSession& operator= (const ClapGuiSession&) = delete;

    const clap_plugin_gui_t* gui() const noexcept { return extension; }

    /** Opens the editor at its own size, or at the nearest size it allows to one given. */
    bool open (std::optional<std::pair<uint32_t, uint32_t>> size, std::string& error);
    void close();
    bool isOpen() const noexcept { return created; }

    /** Runs the host's main loop for a while: timers, ready descriptors, callbacks. */
    void pump (double seconds);
    /** Pumps until the condition holds or the time is up; says whether it held. */
    bool pumpUntil (const std::function<bool()>& condition, double timeoutSeconds);

    /** The editor's size as the plug-in reports it. */
    std::optional<std::pair<uint32_t, uint32_t>> editorSize() const;
    /** Asks the plug-in for the nearest allowed size and resizes window and editor to it. */
    bool resize (uint32_t width, uint32_t height);

    X11HostWindow& window() noexcept { return hostWindow; }

private:
    ClapHostSession& session;
    const clap_plugin_gui_t* extension = nullptr;
    X11HostWindow hostWindow;
    bool created = false;
};

} // namespace murlo::testhost
