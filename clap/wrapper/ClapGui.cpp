#include "clap/wrapper/ClapExtensions.h"
#include "clap/wrapper/ClapPluginInstance.h"

#include <cmath>
#include <cstring>

// The gui extension: the editor embedded in the host's X11 window, and nothing else (no
// floating window, no other window system). Every entry checks the thread and the order of
// the host's calls at this boundary; a call out of order answers false and changes nothing.

namespace murlo::clap
{
namespace
{
bool CLAP_ABI isApiSupported (const clap_plugin_t* p, const char* api, bool isFloating)
{
    return ClapPluginInstance::from (p) != nullptr && ClapPluginInstance::guiIsApiSupported (api, isFloating);
}

bool CLAP_ABI getPreferredApi (const clap_plugin_t* p, const char** api, bool* isFloating)
{
    if (ClapPluginInstance::from (p) == nullptr || api == nullptr || isFloating == nullptr)
        return false;

    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool CLAP_ABI create (const clap_plugin_t* p, const char* api, bool isFloating)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiCreate (api, isFloating);
}

void CLAP_ABI destroy (const clap_plugin_t* p)
{
    if (auto* self = ClapPluginInstance::from (p))
        self->guiDestroy();
}

bool CLAP_ABI setScale (const clap_plugin_t*, double)
{
    // Refused: on X11 JUCE reads the display's scale itself (Xft.dpi and the X settings) and
    // its window applies it between the editor's points and the host's pixels. Applying the
    // host's factor as well would scale twice; false tells the host we size ourselves.
    return false;
}

bool CLAP_ABI getSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiGetSize (width, height);
}

bool CLAP_ABI canResize (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiCanResize();
}

bool CLAP_ABI getResizeHints (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiGetResizeHints (hints);
}

bool CLAP_ABI adjustSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiAdjustSize (width, height);
}

bool CLAP_ABI setSize (const clap_plugin_t* p, uint32_t width, uint32_t height)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiSetSize (width, height);
}

bool CLAP_ABI setParent (const clap_plugin_t* p, const clap_window_t* window)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiSetParent (window);
}

bool CLAP_ABI setTransient (const clap_plugin_t*, const clap_window_t*)
{
    return false;   // only floating windows have a transient parent
}

void CLAP_ABI suggestTitle (const clap_plugin_t*, const char*) {}

bool CLAP_ABI show (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiShow (true);
}

bool CLAP_ABI hide (const clap_plugin_t* p)
{
    auto* self = ClapPluginInstance::from (p);
    return self != nullptr && self->guiShow (false);
}

/** The ratio as small whole numbers (1030/600 as 103:60), as the host's hints want it. */
void ratioAsFraction (double ratio, uint32_t& numerator, uint32_t& denominator)
{
    for (uint32_t d = 1; d <= 10000; ++d)
    {
        const auto n = std::round (ratio * d);
        if (n >= 1.0 && std::abs (ratio * d - n) < 1.0e-6 * d)
        {
            numerator = (uint32_t) n;
            denominator = d;
            return;
        }
    }

    numerator = (uint32_t) std::max (1.0, std::round (ratio * 10000.0));
    denominator = 10000;
}
} // namespace

const clap_plugin_gui_t guiExtension {
    isApiSupported, getPreferredApi, create, destroy, setScale, getSize, canResize, getResizeHints,
    adjustSize, setSize, setParent, setTransient, suggestTitle, show, hide,
};

//==============================================================================
bool ClapPluginInstance::isGuiThread() const
{
    // JUCE's components may only be touched on its message thread, the thread that created
    // this instance (and the editor). A host without the thread-check extension cannot tell
    // us its main thread, so that is checked here as well.
    return isMainThread() && juce::MessageManager::existsAndIsCurrentThread();
}

bool ClapPluginInstance::guiIsApiSupported (const char* api, bool isFloating)
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! isFloating;
}

bool ClapPluginInstance::guiCreate (const char* api, bool isFloating)
{
    if (processor == nullptr || editor != nullptr || ! isGuiThread() || ! guiIsApiSupported (api, isFloating)
        || ! processor->hasEditor())
        return false;

    const auto* hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);
    auto requestResize = [this, hostGui] (uint32_t width, uint32_t height)
    {
        if (hostGui != nullptr && hostGui->request_resize != nullptr)
            hostGui->request_resize (&host, width, height);
    };

    editor = std::make_unique<ClapEmbeddedEditor> (*processor, std::move (requestResize));

    if (! editor->exists())
    {
        editor.reset();
        return false;
    }

    return true;
}

void ClapPluginInstance::guiDestroy()
{
    if (isGuiThread())
        editor.reset();
}

bool ClapPluginInstance::guiGetSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr || ! isGuiThread())
        return false;

    editor->getSize (*width, *height);
    return true;
}

bool ClapPluginInstance::guiCanResize() const
{
    return editor != nullptr && isGuiThread() && editor->getEditor()->isResizable();
}

bool ClapPluginInstance::guiGetResizeHints (clap_gui_resize_hints_t* hints) const
{
    if (editor == nullptr || hints == nullptr || ! isGuiThread())
        return false;

    const auto limits = editor->getLimits();
    const auto resizable = editor->getEditor()->isResizable();

    hints->can_resize_horizontally = resizable;
    hints->can_resize_vertically = resizable;
    hints->preserve_aspect_ratio = resizable && limits.aspectRatio > 0.0;
    hints->aspect_ratio_width = 1;
    hints->aspect_ratio_height = 1;

    if (hints->preserve_aspect_ratio)
        ratioAsFraction (limits.aspectRatio, hints->aspect_ratio_width, hints->aspect_ratio_height);

    return true;
}

bool ClapPluginInstance::guiAdjustSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr || ! isGuiThread())
        return false;

    editor->adjustSize (*width, *height);
    return true;
}

bool ClapPluginInstance::guiSetSize (uint32_t width, uint32_t height)
{
    return editor != nullptr && isGuiThread() && editor->setSize (width, height);
}

bool ClapPluginInstance::guiSetParent (const clap_window_t* window)
{
    if (editor == nullptr || window == nullptr || ! isGuiThread() || editor->isAttached()
        || ! guiIsApiSupported (window->api, false))
        return false;

    if (! editor->attachTo (window->x11))
        return false;

    // The editor has just opened JUCE's X11 connection: the host watches it from now on.
    if (runLoop != nullptr)
        runLoop->refreshDescriptors();

    return true;
}

bool ClapPluginInstance::guiShow (bool shouldBeVisible)
{
    return editor != nullptr && isGuiThread() && editor->setVisible (shouldBeVisible);
}

} // namespace murlo::clap
