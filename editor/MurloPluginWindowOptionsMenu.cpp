// The options menu behind the top bar's options button: the settings, the banks folder, the
// crossfade time, clipboard and snapshots, appearance, window size, the web page and the about
// window. The menu is rebuilt before every showing, so its ticks always show the values of
// that moment (a rescan re-reads the settings files, another instance may have written them).
// Every item carries its own action; the menu has no result ids.

#include "editor/MurloPluginWindow.h"

#include "editor/MurloEditor.h"
#include "editor/MurloOptionsMenuTables.h"
#include "editor/MurloProductSettings.h"
#include "processor/MurloProcessor.h"
#include "toolkit/EmbeddedResources.h"

#include <atomic>

namespace options = murloEditor::options;

void MurloPluginWindow::initMorePopupMenu()
{
    optionsMenu.clear();

    auto settingsIcon = orrin::EmbeddedResources::drawableInColour ("settings_svg", getLookAndFeel().findColour (juce::Label::textColourId));
    optionsMenu.addSubMenu (TRANS ("Global Settings"), makeGlobalSettingsMenu(), true, std::move (settingsIcon));
    optionsMenu.addSeparator();
    optionsMenu.addSubMenu (TRANS ("Max Crossfade Time"), makeCrossfadeMenu());
    optionsMenu.addSeparator();
    optionsMenu.addSubMenu (options::clipboardMenu, makeClipboardMenu());
    optionsMenu.addSubMenu (options::snapshotsMenu, makeSnapshotsMenu());
    optionsMenu.addSeparator();

    // The maker-wide switches are shared by every product of the maker: read afresh.
    settings.loadGlobalSettings (true);
    const auto notificationsShown = settings.getGlobalBool ("KX-pn1", true);
    const auto accelerated = settings.getGlobalBool ("KX-AccelerateGUI", false);
    processor->accelerateGui = accelerated;

    optionsMenu.addItem (options::notificationsItem, true, notificationsShown,
                         [this, notificationsShown] { toggleNotifications (notificationsShown); });
    optionsMenu.addItem (options::leftHandedItem, true, processor->leftHandedMouse.load(), [this] { toggleLeftHandedMouse(); });
    optionsMenu.addSeparator();
    optionsMenu.addItem (options::accelerationItem, true, accelerated, [this] { toggleGraphicsAcceleration(); });
    optionsMenu.addSubMenu (options::appearanceMenu, makeAppearanceMenu());
    optionsMenu.addSubMenu (options::windowSizeMenu, makeWindowSizeMenu());
    optionsMenu.addSeparator();
    optionsMenu.addItem (options::webPageItem, [this] { desktop.openAddress (juce::URL (options::webPageAddress)); });
    optionsMenu.addItem (options::aboutItem, [this] { aboutWindow.show (1); });
}

//==============================================================================
juce::PopupMenu MurloPluginWindow::makeGlobalSettingsMenu()
{
    auto& p = *processor;

    // A mapping change only takes effect for the notes that follow; the pitch mapping also
    // moves the layers' playback pitch, so the layers are reloaded and every value re-applied.
    const auto toggled = [this] (std::atomic<bool>& flag, const char* key, bool refreshEngine)
    {
        return [this, &flag, key, refreshEngine]
        {
            changeProductSettings ({ key }, [&flag] { flag = ! flag.load(); });

            if (refreshEngine)
                refreshEngineFully();
        };
    };

    juce::PopupMenu midi;
    midi.addItem (options::midiToPitchItem, true, p.midiToPitch.load(), toggled (p.midiToPitch, "MIDItoPitch", true));
    midi.addItem (options::midiToCutoffItem, true, p.midiToCutoff.load(), toggled (p.midiToCutoff, "MIDItoCutoff", false));
    midi.addItem (options::midiToSelectorItem, true, p.midiToSelector.load(), toggled (p.midiToSelector, "MIDItoSelector", false));
    midi.addSeparator();

    juce::PopupMenu bend;
    const auto bendAmount = p.pitchBendAmount.load();

    for (int semitones = 0; semitones <= options::maxPitchBendSemitones; ++semitones)
    {
        bend.addItem (semitones == 0 ? juce::String ("off") : juce::String (semitones), true, bendAmount == (double) semitones,
                      [this, semitones]
                      {
                          changeProductSettings ({ "PitchBendAmount" }, [this, semitones] { processor->pitchBendAmount = (double) semitones; });
                      });

        if (semitones == 0)
            bend.addSeparator();
    }

    midi.addSubMenu (TRANS ("Pitch Bend Amount"), bend);

    juce::PopupMenu unit;
    for (int index = 0; index < 2; ++index)
    {
        unit.addItem (options::pitchUnitItems[index], true, p.pitchUnit.load() == index, [this, index]
                      {
                          changeProductSettings ({ "PitchUnit" }, [this, index] { processor->pitchUnit = index; });
                      });
    }

    juce::PopupMenu banks;
    banks.addItem (options::chooseBanksFolderItem, [this] { chooseBanksFolder(); });
    banks.addItem (options::resetBanksFolderItem, [this] { resetBanksFolder(); });
    banks.addSeparator();
    banks.addItem (options::openBanksFolderItem, [this] { openBanksFolder(); });

    juce::PopupMenu global;
    global.addSubMenu (TRANS ("MIDI"), midi);
    global.addSubMenu (TRANS ("Pitch Unit"), unit);
    global.addSubMenu (TRANS ("Banks Path"), banks);
    global.addItem (options::restartOnTriggerItem, true, p.restartSampleOnTrigger.load(), toggled (p.restartSampleOnTrigger, "RestartSampleOnTrigger", false));
    return global;
}

juce::PopupMenu MurloPluginWindow::makeCrossfadeMenu()
{
    juce::PopupMenu menu;

    for (const auto milliseconds : options::crossfadeTimesMs)
    {
        const auto text = milliseconds == 0 ? juce::String (options::noCrossfadeItem) : juce::String (milliseconds) + " ms";
        menu.addItem (text, true, processor->crossFadeMs == milliseconds, [this, milliseconds] { setCrossfadeTime (milliseconds); });

        if (milliseconds == 0)
            menu.addSeparator();
    }

    return menu;
}

juce::PopupMenu MurloPluginWindow::makeClipboardMenu()
{
    juce::PopupMenu menu;
    menu.addItem (options::copyStateItem, [this] { processor->copyStateToClipboard(); });
    menu.addItem (options::pasteStateItem, [this] { pasteState(); });
    return menu;
}

juce::PopupMenu MurloPluginWindow::makeSnapshotsMenu()
{
    juce::PopupMenu store, recall;

    for (int slot = 0; slot < options::snapshotSlots; ++slot)
    {
        store.addItem (juce::String (slot + 1), [this, slot] { processor->storeSnapshot (slot); });
        recall.addItem (juce::String (slot + 1), [this, slot] { processor->recallSnapshot (slot); });
    }

    juce::PopupMenu menu;
    menu.addSubMenu (options::storeSnapshotMenu, store);
    menu.addSubMenu (options::recallSnapshotMenu, recall);
    return menu;
}

juce::PopupMenu MurloPluginWindow::makeAppearanceMenu()
{
    juce::PopupMenu brightnessMenu, contrastMenu;

    for (const auto& step : options::appearanceSteps)
    {
        const auto value = step.value;

        brightnessMenu.addItem (step.label, true, processor->brightness.load() == value,
                                [this, value] { setAppearance (value, processor->contrast.load()); });
        contrastMenu.addItem (step.label, true, processor->contrast.load() == value,
                              [this, value] { setAppearance (processor->brightness.load(), value); });
    }

    juce::PopupMenu menu;
    menu.addSubMenu (options::brightnessMenu, brightnessMenu);
    menu.addSubMenu (options::contrastMenu, contrastMenu);
    menu.addSeparator();
    menu.addItem ("Reset", [this] { setAppearance (0.0f, 0.0f); });
    return menu;
}

juce::PopupMenu MurloPluginWindow::makeWindowSizeMenu()
{
    juce::PopupMenu menu;
    const auto scale = processor->windowSize.load();

    for (const auto& size : options::windowSizes)
    {
        menu.addItem (size.label, true, size.ticksScale (scale),
                      [this, width = size.width, height = size.height] { setWindowSize (width, height); });
    }

    return menu;
}

//==============================================================================
void MurloPluginWindow::changeProductSettings (const juce::StringArray& changedKeys, const std::function<void()>& change)
{
    // The change and its save under one hold of the processor's settings lock, at once even
    // while a rescan runs: the rescan's settings load then comes wholly before (and the save
    // writes over what it read) or wholly after (and reads the saved file), never between the
    // change and its save, where it would put the field back to the value stored before.
    const juce::ScopedLock hold (processor->settingsFileLock);
    change();
    murloEditor::saveProductSettings (*processor, changedKeys);
}

void MurloPluginWindow::whenRescanIdle (std::function<void()> action)
{
    if (! processor->rescanThread.isThreadRunning())
    {
        action();
        return;
    }

    juce::Timer::callAfterDelay (rescanPollMs, [safeWindow = juce::Component::SafePointer<MurloPluginWindow> (this),
                                                action = std::move (action)]() mutable
                                 {
                                     if (auto* window = safeWindow.getComponent())
                                         window->whenRescanIdle (std::move (action));
                                 });
}

void MurloPluginWindow::refreshEngineFully()
{
    // The next engine update reloads all eight layers. The request flag is what the audio
    // thread acts on: a bank number alone could be overwritten by an update already running.
    processor->currentBank = -1;
    processor->forceBankReload = true;

    // Each parameter's change callback runs again; "Snapshot" re-applies its slot when that
    // slot holds a snapshot.
    for (auto* parameter : processor->getParameters())
        parameter->setValue (parameter->getValue());

    processor->parametersChanged.store (true);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

void MurloPluginWindow::setCrossfadeTime (int milliseconds)
{
    // The time travels with the saved state, which a host may be writing on its own thread.
    const juce::ScopedLock lock (processor->stateLock);

    if (processor->crossFadeMs == milliseconds)
        return;

    processor->crossFadeMs = milliseconds;
    processor->applyCrossFadeTimeToLayers();
}

//==============================================================================
void MurloPluginWindow::chooseBanksFolder()
{
    // Read afresh: the folder may have been chosen or reset since this store last read it.
    settings.loadProductSettings (true);
    const auto startFolder = settings.getSamplesFolder();

    fileChooser = std::make_unique<juce::FileChooser> (TRANS ("Choose the Banks Folder"), startFolder, juce::String(), true, false, nullptr);

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [safeWindow = juce::Component::SafePointer<MurloPluginWindow> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (auto* window = safeWindow.getComponent())
                                      window->banksFolderChosen (chooser.getResult());
                              });
}

void MurloPluginWindow::banksFolderChosen (const juce::File& folder)
{
    // A cancelled chooser gives no file.
    if (folder == juce::File())
        return;

    setBanksFolder (folder.getFullPathName(), "Custom Banks Folder saved!", "The Custom Banks Folder has been saved.");
}

void MurloPluginWindow::resetBanksFolder()
{
    setBanksFolder ({}, "Banks Folder reset!", "The Banks Folder has been reset to default.");
}

void MurloPluginWindow::setBanksFolder (const juce::String& path, const juce::String& title, const juce::String& text)
{
    // A rescan that is running already has read the old folder, and a start request while it
    // runs is dropped: so the new folder is stored and scanned once that scan has ended.
    rescanPending = true;

    whenRescanIdle ([this, path, title, text]
                    {
                        changeProductSettings ({ "CustomSamplesPath" }, [this, &path] { processor->setCustomSamplesPath (path); });
                        desktop.showMessage (title, text);
                        startBankRescan();
                    });
}

void MurloPluginWindow::openBanksFolder()
{
    // The store reads the file afresh, so a folder chosen a moment ago is the one shown.
    settings.loadProductSettings (true);
    desktop.revealFolder (settings.getSamplesFolder());
}

//==============================================================================
void MurloPluginWindow::pasteState()
{
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    const auto holdsState = processor->isStateText (text);

    processor->pasteStateFromText (text);

    if (! holdsState)
        desktop.showMessage ("Nothing pasted", "The clipboard holds no Murlo state, so nothing was changed.\n\n"
                                               "Copy a state first (options menu, or from another Murlo).");
}

//==============================================================================
void MurloPluginWindow::toggleNotifications (bool shownWhenMenuWasBuilt)
{
    settings.loadGlobalSettings (true);
    settings.setGlobalInt ("KX-pn1", shownWhenMenuWasBuilt ? 0 : 1, false);
    settings.saveGlobalSettings();
}

void MurloPluginWindow::toggleLeftHandedMouse()
{
    const auto leftHanded = ! processor->leftHandedMouse.load();
    {
        // Field and file change together, apart from a rescan's settings load (see
        // changeProductSettings).
        const juce::ScopedLock hold (processor->settingsFileLock);
        processor->leftHandedMouse = leftHanded;
        settings.loadGlobalSettings (true);
        settings.setGlobalInt ("KX-LHMouse", leftHanded ? 1 : 0, false);
        settings.saveGlobalSettings();
    }

    // The bank and filter boxes keep their buttons: they have no lock menu on the right one.
    for (auto* knob : knobs)
        knob->setLeftHanded (leftHanded);

    for (auto* button : buttons)
        button->setLeftHanded (leftHanded);
}

void MurloPluginWindow::toggleGraphicsAcceleration()
{
    const auto accelerated = ! processor->accelerateGui.load();
    {
        const juce::ScopedLock hold (processor->settingsFileLock);
        processor->accelerateGui = accelerated;
        settings.loadGlobalSettings (true);
        settings.setGlobalInt ("KX-AccelerateGUI", accelerated ? 1 : 0, false);
        settings.saveGlobalSettings();
    }

    openGLFallback.setAccelerated (accelerated, *getTopLevelComponent());
}

//==============================================================================
void MurloPluginWindow::setAppearance (float newBrightness, float newContrast)
{
    changeProductSettings ({ "Brightness", "Contrast" }, [this, newBrightness, newContrast]
                           {
                               processor->brightness = newBrightness;
                               processor->contrast = newContrast;
                           });
    updateGraphics();
}

void MurloPluginWindow::updateGraphics()
{
    loadingOverlay.setVisible (true);
    loadingOverlay.startTimer (350);

    // The store takes both values together and re-renders on its own thread; a render that is
    // already running picks them up on its next start, and the callback rebuilds this panel.
    auto& store = *processor->sharedData;
    store.setOnImagesUpdated (makeImagesUpdatedCallback());
    store.startRerender (processor->brightness.load(), processor->contrast.load());
}

void MurloPluginWindow::setWindowSize (int editorWidth, int editorHeight)
{
    // The editor's resize handling stores the scale it ends up with; set here too, so the
    // stored value is the width's share of the natural size even when the size is unchanged.
    changeProductSettings ({ "WindowSize" }, [this, editorWidth, editorHeight]
                           {
                               processor->windowSize = (double) editorWidth / (double) MurloEditor::panelWidth;
                               editor->setSize (editorWidth, editorHeight);
                           });
}
