#pragma once

#include "processor/PluginSettings.h"
#include "toolkit/DesktopOpener.h"
#include "toolkit/PresetFolderListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orrin
{

/** The preset box of the top bar: a label with the current preset's name and, on a click, a
    menu of every preset file under the presets folder, one submenu per sub-folder.

    It keeps the presets' paths in menu order, steps to the previous or next one with
    wrap-around, and tells its change listener (the window) when another preset was chosen;
    the listener reads getCurrentPresetPath() and loads that file. The menu is read from the
    disk when it is rebuilt (on every choice and step, and a second after a deferred request),
    not in between.

    Item ids number the presets depth-first: inside each folder first its sub-folders (each
    completely, in name order), then its own presets; the root's own presets come last.
*/
class ComboboxSubmenu : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::ChangeBroadcaster,
                        private juce::Timer
{
public:
    static constexpr int openFolderItemId = 99999;

    ComboboxSubmenu();
    ~ComboboxSubmenu() override;

    /** The look-and-feel of the label and the menu (the processor's). */
    void setMenuLookAndFeel (juce::LookAndFeel* lookAndFeel);

    /** Deferred: forgets the current preset and rebuilds a second after the last request
        (a preset was deleted); otherwise rebuilds now. */
    void rebuildMenu (bool deferred);

    /** Shows a preset. Verbatim: the text as it stands, nothing else changes. "Init": the Init
        preset (item 1). Otherwise a path, whose preset becomes the current one. */
    void setPreset (const juce::String& path, bool verbatim, bool rebuild);

    /** The current preset's path, or empty when there is none. */
    juce::String getCurrentPresetPath() const;

    /** One preset on / back, wrapping around; both send a change message. */
    void nextPreset();
    void previousPreset();

    /** Acts on a menu result: 0 nothing, 99999 opens the presets folder, else a preset. */
    void menuResult (int result);

    //==============================================================================
    const juce::PopupMenu& getMenu() const noexcept         { return menu; }
    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }
    int getCurrentIndex() const noexcept                    { return currentIndex; }
    int getNextId() const noexcept                          { return nextId; }
    bool isMenuBuilt() const noexcept                       { return menuBuilt; }
    juce::String getText() const                            { return label.getText(); }

    /** How the presets folder is shown to the user (the desktop's file manager). */
    std::function<void (const juce::File& folder)> revealFolder = [] (const juce::File& folder) { DesktopOpener::showFolderOf (folder); };

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;

private:
    void timerCallback() override;
    void rebuildNow();
    void addFolder (const juce::File& folder, juce::PopupMenu& into, PresetFolderListing::Budget& budget, int depth);
    void tickCurrentItem();
    juce::String pathOfItem (int itemId) const;
    static void menuCallback (int result, ComboboxSubmenu* browser);

    bool menuBuilt = false;
    juce::Label label;
    juce::PopupMenu menu;
    juce::StringArray presetPaths;
    int nextId = 1;
    int currentIndex = 0;
    PluginSettings settings { "Murlo", "Korvex" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboboxSubmenu)
};

} // namespace orrin
