#pragma once

#include "clap/wrapper/EditorSizeRules.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace murlo::clap
{

/** The processor's editor while a host shows it: created with the host's gui.create, put into
    the host's X11 window by set_parent, deleted with gui.destroy. Sizes cross this boundary
    in the host's (physical) pixels; the editor works in JUCE's logical points, and JUCE's
    X11 peer applies the display's scale between the two. Whatever here makes JUCE talk to the
    X server runs inside an X11ErrorTrap, so an error of ours never reaches the host's handler.

    Message (host main) thread only.
*/
class ClapEmbeddedEditor final : private juce::ComponentListener
{
public:
    /** Called with the editor's new size in pixels when it resizes itself (its corner, its
        menus), never for a size the host set. */
    using ResizeRequest = std::function<void (uint32_t width, uint32_t height)>;

    ClapEmbeddedEditor (juce::AudioProcessor& processor, ResizeRequest onResizeRequest);
    ~ClapEmbeddedEditor() override;

    /** False when the processor gave no editor; nothing else works then. */
    bool exists() const noexcept { return editor != nullptr; }
    bool isAttached() const noexcept { return attached; }

    /** Makes the editor a child window of the host's window and shows it. Once only. */
    bool attachTo (unsigned long x11ParentWindow);
    bool setVisible (bool shouldBeVisible);

    void getSize (uint32_t& width, uint32_t& height) const;
    EditorSizeLimits getLimits() const;
    void adjustSize (uint32_t& width, uint32_t& height) const;
    /** Takes a size that adjustSize leaves as it is (give or take a pixel of rounding). */
    bool setSize (uint32_t width, uint32_t height);

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    /** Host pixels per editor point. */
    double pixelsPerPoint() const;

    juce::AudioProcessor& processor;
    ResizeRequest requestResize;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool attached = false;
    bool hostIsResizing = false;

    JUCE_DECLARE_NON_COPYABLE (ClapEmbeddedEditor)
};

} // namespace murlo::clap
