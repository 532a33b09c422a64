// The click actions of the top bar and of the bank buttons. Each runs on the message thread
// from its button's click; none of them blocks: the boxes they show are asynchronous.

#include "editor/MurloPluginWindow.h"

#include "editor/MurloPresetTrash.h"
#include "processor/MurloProcessor.h"
#include "toolkit/NotificationKinds.h"

namespace
{
const juce::String deleteTitle ("Delete Preset");
const juce::String deleteQuestion ("Do you want to move this preset to the trash: ");
} // namespace

//==============================================================================
bool MurloPluginWindow::hasPresetsToStep()
{
    // The step reads the folder again anyway. An empty list, or one whose current preset has
    // gone, is read afresh first: the folder may have been filled, emptied or removed since.
    const auto current = presetBrowser.getCurrentPresetPath();

    if (presetBrowser.getPresetPaths().isEmpty() || current.isEmpty() || ! juce::File (current).existsAsFile())
        presetBrowser.rebuildMenu (false);

    if (! presetBrowser.getPresetPaths().isEmpty())
        return true;

    showNoPresetsMessage();
    return false;
}

void MurloPluginWindow::showNoPresetsMessage()
{
    desktop.showMessage ("No Presets",
                         "There are no presets to step through in the presets folder:\n"
                             + settings.getPresetsFolder().getFullPathName());
}

void MurloPluginWindow::previousPresetClicked()
{
    // The browser's change message makes the window load the preset.
    if (! hasPresetsToStep())
        return;

    presetBrowser.previousPreset();

    // The step reads the folder again: it may have gone in the meantime.
    if (presetBrowser.getPresetPaths().isEmpty())
        showNoPresetsMessage();
}

void MurloPluginWindow::nextPresetClicked()
{
    if (! hasPresetsToStep())
        return;

    presetBrowser.nextPreset();

    if (presetBrowser.getPresetPaths().isEmpty())
        showNoPresetsMessage();
}

void MurloPluginWindow::savePresetClicked()
{
    // Presets are only ever read: the instrument writes none. The box says how to keep a sound.
    desktop.showMessage ("Save Preset",
                         "Presets cannot be saved from the instrument.\n\n"
                         "Your host keeps the sound with its project; to keep one at hand, copy the "
                         "state or store it in a snapshot from the options menu.");
}

void MurloPluginWindow::deletePresetClicked()
{
    const auto path = presetBrowser.getCurrentPresetPath();

    if (path.isEmpty())
    {
        desktop.showMessage (deleteTitle, "No preset is selected, so there is nothing to move to the trash.");
        return;
    }

    const auto name = juce::File (path).getFileNameWithoutExtension();

    desktop.askOkCancel (deleteTitle, deleteQuestion + name + "?",
                         [safeWindow = juce::Component::SafePointer<MurloPluginWindow> (this)] (bool ok)
                         {
                             if (auto* window = safeWindow.getComponent())
                                 window->movePresetToTrashAnswered (ok);
                         });
}

void MurloPluginWindow::movePresetToTrashAnswered (bool ok)
{
    if (! ok)
        return;

    // The preset current now, not when the question was asked: the user may have stepped on.
    const auto path = presetBrowser.getCurrentPresetPath();
    const auto presetsFolder = settings.getPresetsFolder();

    // Only a file that lies inside the presets folder is ever moved, and only ever into the
    // trash: the path may come from a saved session and name any file of the user's.
    const auto result = murloEditor::movePresetToTrash (path, presetsFolder);

    const auto name = juce::File (path).getFileName();

    switch (result)
    {
        case murloEditor::PresetTrashResult::moved:
        case murloEditor::PresetTrashResult::noPreset:
            break;

        case murloEditor::PresetTrashResult::presetsFolderMissing:
            desktop.showMessage (deleteTitle, "The presets folder no longer exists:\n" + presetsFolder.getFullPathName());
            break;

        case murloEditor::PresetTrashResult::notFound:
            desktop.showMessage (deleteTitle, "The preset \"" + name + "\" is no longer there; nothing was moved.");
            break;

        case murloEditor::PresetTrashResult::outsidePresetsFolder:
            desktop.showMessage (deleteTitle, "Only presets inside the presets folder can be moved to the trash:\n"
                                                  + presetsFolder.getFullPathName());
            break;

        case murloEditor::PresetTrashResult::failed:
            desktop.showMessage (deleteTitle, "The preset \"" + name + "\" could not be moved to the trash "
                                              "(no trash folder, or the presets folder is read-only). It was left where it is.");
            break;
    }

    presetBrowser.rebuildMenu (true);
}

//==============================================================================
void MurloPluginWindow::notificationsClicked()
{
    notificationWindow.clearEntries();

    settings.loadGlobalSettings (true);
    const auto placeholder = orrin::NotificationKinds::placeholder();

    if (! settings.getGlobalBool ("KX-pn1", true))
    {
        // Switched off: the badge and the new-entry flag wait for the user to switch them on.
        notificationWindow.addEntry ("Notifications are off", "Switch them on again in the options menu.", "#", placeholder);
        notificationWindow.showNotifications (1);
        return;
    }

    auto& store = processor->notifications;

    if (store.getNumNotifications() > 0)
    {
        for (const auto& entry : store.entries)
            notificationWindow.addEntry (entry.title, entry.text, entry.link, entry.kind);
    }
    else
    {
        notificationWindow.addEntry ("No notifications", "You are up to date: nothing new to tell.", "#", placeholder);
    }

    notificationWindow.showNotifications (1);

    notificationBadge.setSize (11, 16);
    notificationBadge.count = 0;
    notificationBadge.repaint();
    store.clearNewNotification();
}

void MurloPluginWindow::optionsClicked()
{
    initMorePopupMenu();
    optionsMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&topBarButtons[7]));
}

void MurloPluginWindow::showLinksMenu()
{
    linksMenu.showMenuAsync (juce::PopupMenu::Options()
                                 .withTargetComponent (&topBarButtons[0])
                                 .withStandardItemHeight (24));
}

//==============================================================================
void MurloPluginWindow::bankInfoClicked()
{
    // With no bank at all there is no card to show; say why instead of doing nothing.
    if (processor->noBanks.load())
    {
        desktop.showMessage (processor->productName,
                             noBanksMessage (settings.getString ("CustomSamplesPath", {}),
                                             juce::File (settings.getDefaultSamplesFolder()).getFullPathName()));
        return;
    }

    const auto bankIndex = processor->currentBank.load();

    if (bankIndex < 0 || bankIndex >= processor->banks.size())
        return;

    const auto bank = processor->banks[bankIndex];

    // The bank's files are the user's: they are read and decoded off the message thread,
    // and the card fades in once they are ready. A picture that is damaged, huge or not a
    // file leaves the card's picture empty, a text that cannot be read its text.
    bankCardLoader.load (bank.photoFile, bank.descriptionFile,
                         [this, title = bank.name] (const BankCardLoader::Card& card)
                         {
                             infoPanel.photo = card.photo;
                             infoPanel.title = title;
                             infoPanel.description = card.description;
                             infoPanel.repaint();

                             infoPanel.setAlwaysOnTop (true);
                             infoPanel.toFront (false);
                             infoPanel.animator.fadeIn (&infoPanel, 35);
                         });
}

void MurloPluginWindow::rescanClicked()
{
    startBankRescan();
}

void MurloPluginWindow::startBankRescan()
{
    // The refresh sees the scan end through rescanPending and lists the banks again; a scan
    // that is already running is left to finish, and its end is picked up the same way.
    rescanPending = true;
    processor->rescanThread.startRescan();
}
