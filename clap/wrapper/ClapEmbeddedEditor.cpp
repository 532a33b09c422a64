#include "clap/wrapper/ClapEmbeddedEditor.h"

#include "clap/wrapper/X11ErrorTrap.h"

#include <cmath>

namespace murlo::clap
{

ClapEmbeddedEditor::ClapEmbeddedEditor (juce::AudioProcessor& p, ResizeRequest onResizeRequest)
    : processor (p), requestResize (std::move (onResizeRequest))
{
    const X11ErrorTrap trap;
    editor.reset (processor.createEditorIfNeeded());

    if (editor != nullptr)
        editor->addComponentListener (this);
}

ClapEmbeddedEditor::~ClapEmbeddedEditor()
{
    if (editor == nullptr)
        return;

    editor->removeComponentListener (this);

    // Menus hold pointers into the editor's controls.
    juce::PopupMenu::dismissAllActiveMenus();
    processor.editorBeingDeleted (editor.get());

    // The host may have destroyed its window already, and ours with it. JUCE waits for the
    // server after destroying a window, so the errors of destroying ours again arrive here.
    const X11ErrorTrap trap;
    editor.reset();   // removes its X11 window from the host's
}

bool ClapEmbeddedEditor::attachTo (unsigned long x11ParentWindow)
{
    if (editor == nullptr || attached || x11ParentWindow == 0)
        return false;

    // An id that names no window (a host's mistake, or a window already gone) would make
    // every request about our window fail. Without an X server there is no parent to find.
    X11ErrorTrap trap (X11ErrorTrap::Connection::openIfNeeded);

    if (! trap.windowExists (x11ParentWindow))
        return false;

    editor->setVisible (false);
    editor->addToDesktop (0, reinterpret_cast<void*> (x11ParentWindow));

    // Without an X server the framework still makes a peer, but one without a window.
    if (editor->getWindowHandle() == nullptr)
    {
        editor->removeFromDesktop();
        return false;
    }

    editor->setTopLeftPosition (0, 0);
    editor->setVisible (true);
    attached = true;
    return true;
}

bool ClapEmbeddedEditor::setVisible (bool shouldBeVisible)
{
    if (editor == nullptr || ! attached)
        return false;

    const X11ErrorTrap trap;
    editor->setVisible (shouldBeVisible);
    return true;
}

double ClapEmbeddedEditor::pixelsPerPoint() const
{
    auto scale = 1.0;

    if (auto* peer = editor != nullptr ? editor->getPeer() : nullptr)
        scale = peer->getPlatformScaleFactor();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale = display->scale;

    scale *= (double) juce::Desktop::getInstance().getGlobalScaleFactor();
    return std::isfinite (scale) && scale > 0.0 ? scale : 1.0;
}

void ClapEmbeddedEditor::getSize (uint32_t& width, uint32_t& height) const
{
    const auto scale = pixelsPerPoint();
    width = (uint32_t) juce::roundToInt (editor->getWidth() * scale);
    height = (uint32_t) juce::roundToInt (editor->getHeight() * scale);
}

EditorSizeLimits ClapEmbeddedEditor::getLimits() const
{
    const auto scale = pixelsPerPoint();
    EditorSizeLimits limits;

    if (auto* constrainer = editor->getConstrainer(); constrainer != nullptr && editor->isResizable())
    {
        limits.minimumWidth = std::max (1, constrainer->getMinimumWidth()) * scale;
        limits.minimumHeight = std::max (1, constrainer->getMinimumHeight()) * scale;
        limits.maximumWidth = std::max (constrainer->getMinimumWidth(), constrainer->getMaximumWidth()) * scale;
        limits.maximumHeight = std::max (constrainer->getMinimumHeight(), constrainer->getMaximumHeight()) * scale;
        limits.aspectRatio = constrainer->getFixedAspectRatio();
    }
    else
    {
        // A fixed-size editor allows exactly its size.
        limits.minimumWidth = limits.maximumWidth = editor->getWidth() * scale;
        limits.minimumHeight = limits.maximumHeight = editor->getHeight() * scale;
    }

    return limits;
}

void ClapEmbeddedEditor::adjustSize (uint32_t& width, uint32_t& height) const
{
    constrainEditorSize (getLimits(), width, height);
}

bool ClapEmbeddedEditor::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr || width == 0 || height == 0)
        return false;

    auto allowedWidth = width, allowedHeight = height;
    adjustSize (allowedWidth, allowedHeight);

    const auto near = [] (uint32_t a, uint32_t b) { return (a > b ? a - b : b - a) <= 1; };
    if (! near (allowedWidth, width) || ! near (allowedHeight, height))
        return false;

    const auto scale = pixelsPerPoint();
    const juce::ScopedValueSetter<bool> fromHost (hostIsResizing, true);
    const X11ErrorTrap trap;
    editor->setSize (juce::roundToInt (width / scale), juce::roundToInt (height / scale));
    return true;
}

void ClapEmbeddedEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized || hostIsResizing || ! attached || requestResize == nullptr)
        return;

    uint32_t width = 0, height = 0;
    getSize (width, height);
    requestResize (width, height);
}

} // namespace murlo::clap
