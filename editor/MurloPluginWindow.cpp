#include "editor/MurloPluginWindow.h"

#include "editor/MurloEditor.h"
#include "processor/MurloProcessor.h"

#include <MurloBinaryData.h>

namespace
{
const juce::Colour panelColour { 0xff2c2c2d };

/** An embedded picture by its file name, through the framework's image cache; a null image
    when the plug-in was built without it. */
juce::Image embeddedImage (const char* fileName)
{
    for (int i = 0; i < MurloBinaryData::namedResourceListSize; ++i)
    {
        const auto* name = MurloBinaryData::namedResourceList[i];
        const auto* original = MurloBinaryData::getNamedResourceOriginalFilename (name);

        if (original == nullptr || std::strcmp (original, fileName) != 0)
            continue;

        int size = 0;
        const auto* data = MurloBinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }

    return {};
}

template <size_t count>
void loadPairs (std::array<juce::Image, count>& images, std::initializer_list<const char*> baseNames, const char* suffix)
{
    size_t index = 0;
    for (const auto* base : baseNames)
    {
        for (const auto* state : { "_on", "_off" })
        {
            const auto fileName = juce::String (base) + state + suffix;
            images[index++] = embeddedImage (fileName.toRawUTF8());
        }
    }
}

/** Panels open in this process (message thread only). While none is open the image store
    keeps only its background decoded: a host keeps closed instances around for hours. */
int openPanels = 0;
} // namespace

//==============================================================================
MurloPluginWindow::MurloPluginWindow (MurloProcessor& p, MurloEditor& e)
    : processor (&p),
      editor (&e),
      settings (juce::String (p.productName).removeCharacters (" "), juce::String (p.makerName).removeCharacters (" "))
{
    loadingOverlay.setAlwaysOnTop (true);
    setLookAndFeel (processor->lookAndFeel.get());

    // The look-and-feel draws a tip with rounded corners, so the panel shows around them.
    tooltipWindow.setOpaque (false);

    openGLContext.setRenderer (this);
    openGLContext.setMultisamplingEnabled (true);

    // Acceleration is opt-in, maker-wide: some drivers misbehave inside hosts. Where the
    // display has no GL the panel is drawn in software instead.
    if (settings.getGlobalBool ("KX-AccelerateGUI", false))
        openGLFallback.setAccelerated (true, *getTopLevelComponent());

    // The processor never broadcasts; listening keeps the panel ready for it.
    processor->addChangeListener (this);

    setSize (MurloEditor::panelWidth, MurloEditor::panelHeight);
    setOpaque (true);

    // Pictures the store decodes after the panel asked for them are shown as they arrive.
    processor->sharedData->picturesDecoded().addChangeListener (this);
    ++openPanels;

    loadImages();
    initTopBar();
    initUI();
    initMorePopupMenu();

    optionsMenu.setLookAndFeel (processor->lookAndFeel.get());
    linksMenu.setLookAndFeel (processor->lookAndFeel.get());

    if (processor->noBanks.load())
        showNoBanksMessage();

    // The overlays cover the whole panel; the loading veil lies above the other two.
    for (auto* overlay : std::initializer_list<juce::Component*> { &aboutWindow, &notificationWindow, &loadingOverlay })
    {
        addChildComponent (*overlay);
        overlay->setBounds (getLocalBounds());
    }

    coverUntilEveryPictureShows();

    startTimer (refreshTimerId, processor->uiRefreshMs);
}

MurloPluginWindow::~MurloPluginWindow()
{
    processor->removeChangeListener (this);
    processor->sharedData->picturesDecoded().removeChangeListener (this);

    // A menu left open would call back into controls that are about to go.
    juce::PopupMenu::dismissAllActiveMenus();

    setLookAndFeel (nullptr);
    optionsMenu.setLookAndFeel (nullptr);
    linksMenu.setLookAndFeel (nullptr);

    stopTimer (refreshTimerId);

    // The last panel to close lets the decoded pictures but the background go; the next one
    // decodes what it shows. This panel lets go of its own first, so their memory can go back
    // to the system too.
    if (--openPanels == 0)
    {
        background.setImage ({});
        artwork.setImage ({});
        processor->sharedData->releaseDecodedPictures();
    }
}

void MurloPluginWindow::paint (juce::Graphics& g)
{
    // Pictures decoded since the panel asked for them are taken before the children are
    // drawn: the news of their arrival is a message that can come after this frame. Only a
    // frame that would still show a picture missing raises the veil, so a panel whose
    // pictures arrive while the host attaches and shows it draws its first frame complete,
    // neither veiled nor drawn twice.
    if (waitingForPictures)
    {
        picturesArrived();

        if (waitingForPictures && ! loadingOverlay.isVisible())
        {
            loadingOverlay.setVisible (true);
            loadingOverlay.startTimer (350);
        }
    }

    g.fillAll (panelColour);
}

//==============================================================================
void MurloPluginWindow::loadImages()
{
    loadPairs (topBarImages, { "prev", "next", "save", "delete", "random", "bell", "more", "bypass" }, "_2x.png");
    loadPairs (controlImages, { "bypass", "switch", "sync", "info", "reload", "button", "soft_clip" }, ".png");
    ledImage = embeddedImage ("DriveLed.png");
    stickerImage = embeddedImage ("sticker.png");
}

juce::String MurloPluginWindow::noBanksMessage (const juce::String& customBanksPath, const juce::String& defaultBanksPath)
{
    juce::String text ("No banks found!\n\n");

    if (customBanksPath.isNotEmpty())
        return text + "A Custom Banks Path has been set to:\n" + customBanksPath;

    return text + "The Default Banks Path is:\n" + defaultBanksPath;
}

void MurloPluginWindow::showNoBanksMessage()
{
    const auto custom = settings.getString ("CustomSamplesPath", {});
    const auto message = noBanksMessage (custom, juce::File (settings.getDefaultSamplesFolder()).getFullPathName());

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, processor->productName, message);
}

//==============================================================================
std::function<void()> MurloPluginWindow::makeImagesUpdatedCallback()
{
    // The store's thread may finish a re-render after this window is gone: the callback holds
    // only a weak reference, checked under the message-manager lock, where the message thread
    // cannot be deleting the window. The lock watches the store's thread, so a store that is
    // being shut down (stopThread) gets its thread back instead of waiting for a host main
    // thread that is itself waiting for that thread to end.
    return [safeWindow = juce::Component::SafePointer<MurloPluginWindow> (this)]
    {
        const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

        if (! lock.lockWasGained())
            return;

        if (auto* window = safeWindow.getComponent())
            window->rebuildAfterImagesUpdated();
    };
}

void MurloPluginWindow::rebuildAfterImagesUpdated()
{
    initTopBar();
    initUI();

    // The re-render decoded what the panel showed; a frame the panel moved to meanwhile
    // arrives a moment later, under the veil.
    loadingOverlay.stopTimer();
    loadingOverlay.setVisible (false);
    coverUntilEveryPictureShows();
}

void MurloPluginWindow::coverUntilEveryPictureShows()
{
    // The veil itself goes up with the next frame drawn while a picture is still missing.
    waitingForPictures = ! showsEveryPicture();
}

bool MurloPluginWindow::showsEveryPicture()
{
    // Asking is what starts the decodes: every picture the panel shows is asked for here.
    auto shows = [] (orrin::FrameSource& picture)
    {
        if (picture.getNumFrames() == 0 || picture.isReady (0))
            return true;

        picture.frameToShow (0, 0);
        return false;
    };

    auto everyKnobShows = true;
    for (auto* knob : knobs)
        if (knob->isVisible())
            everyKnobShows = knob->hasFrameReady() && everyKnobShows;

    const auto images = processor->sharedData->images();
    const auto backgroundShows = shows (*images->background);
    return shows (*artworkPicture (cachedEnabledLayers, cachedBypassOn)) && backgroundShows && everyKnobShows;
}

void MurloPluginWindow::picturesArrived()
{
    showBackground();
    showArtwork (cachedEnabledLayers, cachedBypassOn);

    if (waitingForPictures && showsEveryPicture())
    {
        waitingForPictures = false;
        loadingOverlay.stopTimer();
        loadingOverlay.setVisible (false);
    }
}
