// The click actions of the top bar and of the bank buttons. Each runs on the message thread
// from its button's click; none of them blocks.

#include "editor/MurloPluginWindow.h"

#include "processor/MurloProcessor.h"

void MurloPluginWindow::previousPresetClicked()
{
    // The browser's change message makes the window load the preset.
    presetBrowser.previousPreset();
}

void MurloPluginWindow::nextPresetClicked()
{
    presetBrowser.nextPreset();
}

void MurloPluginWindow::rescanClicked()
{
    // The refresh sees the scan end through rescanPending and lists the banks again; a scan
    // that is already running is left to finish, and its end is picked up the same way.
    rescanPending = true;
    processor->rescanThread.startRescan();
}

void MurloPluginWindow::showLinksMenu()
{
    linksMenu.showMenuAsync (juce::PopupMenu::Options()
                                 .withTargetComponent (&topBarButtons[0])
                                 .withStandardItemHeight (24));
}

void MurloPluginWindow::optionsClicked()
{
    initMorePopupMenu();
    optionsMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&topBarButtons[7]));
}

// The preset file actions, the notification panel, the bank card and the links' addresses
// come with the top bar's actions; until then these buttons do nothing.
void MurloPluginWindow::fillLinksMenu() {}
void MurloPluginWindow::savePresetClicked() {}
void MurloPluginWindow::deletePresetClicked() {}
void MurloPluginWindow::notificationsClicked() {}
void MurloPluginWindow::bankInfoClicked() {}
