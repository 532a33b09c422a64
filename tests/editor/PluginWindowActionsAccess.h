#pragma once

#include "editor/MurloOptionsMenuTables.h"
#include "editor/PluginWindowAccess.h"

#include <algorithm>
#include <functional>
#include <vector>

/** The top bar's and the options menu's insides, for the tests that run their actions. */
struct MurloPluginWindowActionsAccess
{
    explicit MurloPluginWindowActionsAccess (MurloPluginWindow& w) : window (w) {}

    MurloPluginWindow& window;

    juce::PopupMenu& optionsMenu()                   { return window.optionsMenu; }
    juce::PopupMenu& linksMenu()                     { return window.linksMenu; }
    MurloDesktopServices& desktop()                  { return window.desktop; }
    orrin::NotificationWindow& notificationWindow()  { return window.notificationWindow; }
    orrin::OrrinTopNotificationAmount& badge()       { return window.notificationBadge; }
    InfoComponent& infoPanel()                       { return window.infoPanel; }
    AboutWindow& aboutWindow()                       { return window.aboutWindow; }
    orrin::LoadingOverlay& loadingOverlay()          { return window.loadingOverlay; }
    orrin::ComboboxSubmenu& presetBrowser()          { return window.presetBrowser; }
    juce::OpenGLContext& openGLContext()             { return window.openGLContext; }
    MurloOpenGLFallback& openGLFallback()            { return window.openGLFallback; }
    juce::Array<orrin::OrrinKnob*>& knobs()          { return window.knobs; }
    juce::Array<orrin::OrrinButton*>& buttons()      { return window.buttons; }
    juce::Array<orrin::OrrinBox*>& boxes()           { return window.boxes; }
    juce::FileChooser* fileChooser()                 { return window.fileChooser.get(); }
    bool rescanPending() const                       { return window.rescanPending; }

    void buildOptionsMenu()                          { window.initMorePopupMenu(); }
    void banksFolderChosen (const juce::File& f)     { window.banksFolderChosen (f); }
    void chooseBanksFolder()                         { window.chooseBanksFolder(); }
    void answerDelete (bool ok)                      { window.movePresetToTrashAnswered (ok); }
    void clickTopBar (int index)                     { window.runTopBarAction (index); }
    void bankInfoClicked()                           { window.bankInfoClicked(); }
    void rescanClicked()                             { window.rescanClicked(); }
};

namespace murlo::test
{

/** A menu item found by the texts on its way down from the top of a menu. */
inline const juce::PopupMenu::Item* findMenuItem (const juce::PopupMenu& menu, const std::vector<juce::String>& path)
{
    const juce::PopupMenu* level = &menu;

    for (size_t depth = 0; depth < path.size(); ++depth)
    {
        const juce::PopupMenu::Item* found = nullptr;

        for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
            if (! it.getItem().isSeparator && it.getItem().text == path[depth])
                found = &it.getItem();

        if (found == nullptr)
            return nullptr;

        if (depth + 1 == path.size())
            return found;

        if (found->subMenu == nullptr)
            return nullptr;

        level = found->subMenu.get();
    }

    return nullptr;
}

/** The texts of one menu level in order, separators as "-". */
inline juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    return texts;
}

/** The texts of the ticked items of one menu level. */
inline juce::StringArray tickedTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            texts.add (it.getItem().text);
    return texts;
}

/** What the panel asked of the desktop instead of showing it. */
struct DesktopRecorder
{
    struct Message { juce::String title, text; };

    explicit DesktopRecorder (MurloDesktopServices& desktop)
    {
        desktop.showMessage = [this] (const juce::String& title, const juce::String& text) { messages.push_back ({ title, text }); };
        desktop.askOkCancel = [this] (const juce::String& title, const juce::String& text, std::function<void (bool)> answer)
        {
            questions.push_back ({ title, text });
            pendingAnswer = std::move (answer);
        };
        desktop.openAddress = [this] (const juce::URL& address) { addresses.add (address.toString (true)); };
        desktop.revealFolder = [this] (const juce::File& folder) { revealed.add (folder.getFullPathName()); };
    }

    void answer (bool ok)
    {
        auto callback = std::move (pendingAnswer);
        pendingAnswer = nullptr;
        if (callback != nullptr)
            callback (ok);
    }

    std::vector<Message> messages, questions;
    std::function<void (bool)> pendingAnswer;
    juce::StringArray addresses, revealed;
};

/** The main panel with its actions' desktop calls recorded. */
class PluginWindowActionsTest : public PluginWindowTest
{
protected:
    void SetUp() override
    {
        PluginWindowTest::SetUp();
        actions = std::make_unique<MurloPluginWindowActionsAccess> (window());
        recorder = std::make_unique<DesktopRecorder> (actions->desktop());
    }

    void TearDown() override
    {
        recorder.reset();
        actions.reset();
        PluginWindowTest::TearDown();
    }

    /** The options menu as the options button builds it before showing it. */
    const juce::PopupMenu& optionsMenu()
    {
        actions->buildOptionsMenu();
        return actions->optionsMenu();
    }

    /** Builds the options menu and runs the item at a path; false when there is none. */
    bool runOption (const std::vector<juce::String>& path)
    {
        const auto* item = findMenuItem (optionsMenu(), path);
        if (item == nullptr || item->action == nullptr)
            return false;
        const auto action = item->action;   // the action may rebuild the menu it came from
        action();
        return true;
    }

    std::unique_ptr<MurloPluginWindowActionsAccess> actions;
    std::unique_ptr<DesktopRecorder> recorder;
};

} // namespace murlo::test
