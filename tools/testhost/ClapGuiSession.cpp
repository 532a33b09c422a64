/*
 * Shows a CLAP plug-in's X11 editor inside a host window and keeps it running. It uses the gui
 * extension of the plug-in held by a ClapHostSession. open() goes through create, an optional size
 * negotiation, get_size, the host window, set_parent and show, and close() undoes this with hide
 * and destroy. pumpUntil() drives the session's main-thread work and the window in one loop.
 * Resize requests from the editor and resize() from the caller both end up changing the same host
 * window.
 */
#include "tools/testhost/ClapGuiSession.h"

#include <chrono>
#include <poll.h>

namespace murlo::testhost
{

ClapGuiSession::ClapGuiSession (ClapHostSession& s) : session (s)
{
    // As a DAW's toolkit does, before any window of the plug-in exists.
    installForgivingXErrorHandler();
    // The extension is looked up only here, so the session must already hold a created plug-in;
    // otherwise it stays null and every open() fails.
    extension = static_cast<const clap_plugin_gui_t*> (session.extension (CLAP_EXT_GUI));

    // The editor resizing itself: the host follows with its window and accepts.
    session.onResizeRequest = [this] (uint32_t width, uint32_t height)
    {
        // The request is always accepted, and the host window takes the size exactly as the editor
        // asked for it.
        hostWindow.resize (width, height);
        return true;
    };
}

ClapGuiSession::~ClapGuiSession()
{
    // The editor is closed before the callback is cleared, so resize requests made while it is
    // torn down still reach the window. Clearing it afterwards keeps the session from calling into
    // this destroyed object.
    close();
    session.onResizeRequest = nullptr;
}

bool ClapGuiSession::open (std::optional<std::pair<uint32_t, uint32_t>> size, std::string& error)
{
    // Reopening always tears down any previous editor and host window first.
    close();
    const auto* plugin = session.plugin();

    if (plugin == nullptr || extension == nullptr)
    {
        error = "the plug-in offers no gui extension";
        return false;
    }

    // Only embedded X11 (is_floating false) is offered; a plug-in without it fails here before
    // anything is created.
    if (! extension->is_api_supported (plugin, CLAP_WINDOW_API_X11, false) || ! extension->create (plugin, CLAP_WINDOW_API_X11, false))
    {
        error = "the plug-in cannot embed an X11 editor";
        return false;
    }
    // Set right after create, so a failure in any later step still leaves close() to hide and
    // destroy the editor.
    created = true;

    uint32_t width = 0, height = 0;
    if (size)
    {
        width = size->first;
        height = size->second;
        // adjust_size may change the values in place. If it turns 1000x700 into 960x640, set_size
        // gets 960x640, and the error text still reports the requested 1000x700.
        if (! extension->can_resize (plugin) || ! extension->adjust_size (plugin, &width, &height)
            || ! extension->set_size (plugin, width, height))
        {
            error = "the editor refused the size " + std::to_string (size->first) + "x" + std::to_string (size->second);
            return false;
        }
    }

    // The host window always follows the size the plug-in reports now, not the requested one,
    // whether or not a size was given.
    if (! extension->get_size (plugin, &width, &height))
    {
        error = "the editor gave no size";
        return false;
    }

    if (! hostWindow.create (width, height, error))
        return false;

    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = hostWindow.id();
    if (! extension->set_parent (plugin, &parent) || ! extension->show (plugin))
    {
        error = "the editor could not be embedded";
        return false;
    }

    return true;
}

void ClapGuiSession::close()
{
    if (created && session.plugin() != nullptr)
    {
        extension->hide (session.plugin());
        extension->destroy (session.plugin());
    }

    created = false;
    hostWindow.destroy();
}

void ClapGuiSession::pump (double seconds)
{
    // The condition never holds, so this always runs until the time is up.
    pumpUntil ([] { return false; }, seconds);
}

bool ClapGuiSession::pumpUntil (const std::function<bool()>& condition, double timeoutSeconds)
{
    using Clock = std::chrono::steady_clock;
    // With a timeout of zero or less, the loop still makes one full turn before it returns.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (timeoutSeconds));

    for (;;)
    {
        session.runMainThread();
        // Main-thread work runs before the condition is checked, so its effects are visible to the
        // condition on the same turn.
        hostWindow.sync();

        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;

        // Sleep until a descriptor wakes us or the next timer round (a DAW's loop at ~200 Hz).
        std::vector<pollfd> waiting;
        for (auto fd : session.fds)
            waiting.push_back ({ fd, POLLIN, 0 });
        // Waits at most 5 ms. With no registered descriptors, this is a plain 5 ms sleep.
        poll (waiting.data(), waiting.size(), 5);
    }
}

std::optional<std::pair<uint32_t, uint32_t>> ClapGuiSession::editorSize() const
{
    uint32_t width = 0, height = 0;
    // Null when the editor is not open, or when the plug-in declines to report its size.
    if (! created || ! extension->get_size (session.plugin(), &width, &height))
        return std::nullopt;
    return std::make_pair (width, height);
}

bool ClapGuiSession::resize (uint32_t width, uint32_t height)
{
    // Nothing is resized when the editor is not open or the plug-in rejects the size.
    if (! created || ! extension->adjust_size (session.plugin(), &width, &height))
        return false;

    // The window takes the adjusted size before set_size, so it stays resized even when set_size
    // then fails.
    hostWindow.resize (width, height);
    return extension->set_size (session.plugin(), width, height);
}

} // namespace murlo::testhost
