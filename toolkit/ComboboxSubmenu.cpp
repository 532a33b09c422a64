#include "toolkit/ComboboxSubmenu.h"

#include "processor/DataFolders.h"

namespace orrin
{

ComboboxSubmenu::ComboboxSubmenu()
{
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    label.setFont (juce::Font (14.0f, juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colour (0xffd2d2d2));
    addAndMakeVisible (label);

    menu.setLookAndFeel (&getLookAndFeel());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ComboboxSubmenu::~ComboboxSubmenu()
{
    menu.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void ComboboxSubmenu::setMenuLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    label.setLookAndFeel (lookAndFeel);
    menu.setLookAndFeel (lookAndFeel);
}

//==============================================================================
void ComboboxSubmenu::rebuildMenu (bool deferred)
{
    if (deferred)
    {
        currentIndex = -1;
        startTimer (1000);
        return;
    }

    rebuildNow();
}

void ComboboxSubmenu::timerCallback()
{
    rebuildMenu (false);
    stopTimer();
}

void ComboboxSubmenu::rebuildNow()
{
    menu.clear();
    presetPaths.clear();
    nextId = 1;

    const auto root = settings.getPresetsFolder();

    // Every folder is walked once, the root first: a link back up the tree, or a second link
    // to a folder already listed, adds nothing.
    PresetFolderListing::Budget budget;
    PresetFolderListing::FolderIdentity rootIdentity;

    if (PresetFolderListing::identify (root, rootIdentity) && budget.firstVisit (rootIdentity))
        addFolder (root, menu, budget, 0);

    menu.addSeparator();
    menu.addItem (openFolderItemId, TRANS ("Open presets folder"), true, false);
    menuBuilt = true;
}

void ComboboxSubmenu::addFolder (const juce::File& folder, juce::PopupMenu& into,
                                 PresetFolderListing::Budget& budget, int depth)
{
    const PresetFolderListing listing (folder, budget);

    for (const auto& sub : listing.subFolders)
    {
        if (depth >= PresetFolderListing::Budget::maxDepth || ! budget.firstVisit (sub.identity))
            continue;

        juce::PopupMenu subMenu;
        addFolder (sub.folder, subMenu, budget, depth + 1);

        // Added by hand: the framework would grey out an empty submenu, and an empty folder
        // is still a folder the user may want to see.
        juce::PopupMenu::Item item (sub.folder.getFileName());
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
        item.isEnabled = true;
        into.addItem (std::move (item));
    }

    for (const auto& file : listing.presetFiles)
    {
        if (! budget.takePreset())
            break;

        const int id = nextId++;
        into.addItem (id, file.getFileNameWithoutExtension(), true, id == currentIndex);
        presetPaths.add (file.getFullPathName());
    }
}

void ComboboxSubmenu::tickCurrentItem()
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& item = it.getItem();

        if (item.itemID > 0 && item.itemID < nextId)
            item.isTicked = item.itemID == currentIndex;
    }
}

//==============================================================================
juce::String ComboboxSubmenu::pathOfItem (int itemId) const
{
    if (itemId >= 1 && itemId < nextId)
        return presetPaths[itemId - 1];

    return {};
}

juce::String ComboboxSubmenu::getCurrentPresetPath() const
{
    return pathOfItem (currentIndex);
}

void ComboboxSubmenu::setPreset (const juce::String& path, bool verbatim, bool rebuild)
{
    if (rebuild)
        rebuildNow();

    if (verbatim)
    {
        label.setText (path, juce::dontSendNotification);
        return;
    }

    if (path == "Init")
    {
        label.setText ("Init", juce::dontSendNotification);
        currentIndex = 1;
        return;
    }

    // Paths saved on Windows: forward slashes, drive letters dropped.
    auto text = path.replaceCharacter ('\\', '/');

    for (char drive = 'C'; drive <= 'Z'; ++drive)
        text = text.replace (juce::String::charToString (drive) + ":", {}, false);

    const auto file = DataFolders::fileForPath (text);

    // The list must exist before the path is looked up in it: built afterwards, the first
    // preset shown would not count as the current one, and the first "next" would jump to
    // the top of the list instead of the preset after it.
    const bool firstBuild = ! menuBuilt;

    if (firstBuild)
        rebuildNow();

    label.setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);

    if (file.exists())
        currentIndex = presetPaths.indexOf (file.getFullPathName()) + 1;

    if (firstBuild)
        tickCurrentItem();
}

void ComboboxSubmenu::nextPreset()
{
    ++currentIndex;

    if (currentIndex == nextId)
        currentIndex = 1;

    setPreset (pathOfItem (currentIndex), false, true);
    sendChangeMessage();
}

void ComboboxSubmenu::previousPreset()
{
    if (currentIndex == 1 || currentIndex - 1 < 0)
        currentIndex = nextId - 1;
    else
        --currentIndex;

    setPreset (pathOfItem (currentIndex), false, true);
    sendChangeMessage();
}

//==============================================================================
void ComboboxSubmenu::menuResult (int result)
{
    if (result == 0)
        return;

    if (result == openFolderItemId)
    {
        if (revealFolder != nullptr)
            revealFolder (settings.getPresetsFolder());

        return;
    }

    currentIndex = result;
    setPreset (pathOfItem (result), false, true);
    sendChangeMessage();
}

void ComboboxSubmenu::menuCallback (int result, ComboboxSubmenu* browser)
{
    if (browser != nullptr)
        browser->menuResult (result);
}

void ComboboxSubmenu::mouseDown (const juce::MouseEvent&)
{
    // A browser opened on "Init" or on a caption has not read the folder yet.
    if (! menuBuilt)
        rebuildNow();

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this)
                                                  .withMinimumWidth (getWidth())
                                                  .withMaximumNumColumns (2)
                                                  .withStandardItemHeight (24),
                        juce::ModalCallbackFunction::forComponent (menuCallback, this));
}

void ComboboxSubmenu::lookAndFeelChanged()
{
    menu.setLookAndFeel (&getLookAndFeel());
}

void ComboboxSubmenu::resized()
{
    label.setBounds (0, 0, getWidth(), getHeight());
}

} // namespace orrin
