#pragma once

#include "editor/AboutWindow.h"
#include "editor/BankCardLoader.h"
#include "editor/FilterBox.h"
#include "editor/KnobArray.h"
#include "editor/MurloDesktopServices.h"
#include "editor/MurloOpenGLFallback.h"
#include "editor/RoutingWindow.h"
#include "processor/PluginSettings.h"
#include "toolkit/ComboboxSubmenu.h"
#include "toolkit/InfoComponent.h"
#include "toolkit/LabelBackground.h"
#include "toolkit/LinkStraight.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/LoadingProgress.h"
#include "toolkit/NotificationWindow.h"
#include "toolkit/OrrinBox.h"
#include "toolkit/OrrinButton.h"
#include "toolkit/OrrinKnob.h"
#include "toolkit/OrrinLabel.h"
#include "toolkit/OrrinTopBox.h"
#include "toolkit/OrrinTopNotificationAmount.h"
#include "toolkit/RoundedBox.h"
#include "toolkit/RoundedBoxBack.h"
#include "toolkit/RoundedBoxFront.h"
#include "toolkit/SharedImageSet.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <functional>
#include <memory>

class MurloProcessor;
class MurloEditor;

/** The main panel: always 1030 x 600 points, scaled as a whole by the editor. It owns every
    control, label, menu and overlay of the interface and listens to all of them; the controls
    never write their parameters themselves.

    The panel is built in steps: the images, the top bar, the rest of the controls, the options
    menu. The top bar and the controls are built again after every re-render of the artwork
    (brightness, contrast), from the image store's completion callback.

    The store decodes each picture and knob frame when it is first drawn: the panel stands
    complete at its places from the first frame, and the loading veil covers it until every
    picture it shows has arrived (the first editor of a process; later ones find them decoded).
*/
class MurloPluginWindow : public juce::Component,
                          public juce::Slider::Listener,
                          public juce::ChangeListener,
                          public juce::Button::Listener,
                          public juce::ActionListener,
                          public juce::MultiTimer,
                          public juce::OpenGLRenderer,
                          public juce::ComboBox::Listener
{
public:
    MurloPluginWindow (MurloProcessor& processor, MurloEditor& editor);
    ~MurloPluginWindow() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The context only renders the component tree: nothing to draw of our own.
    void newOpenGLContextCreated() override {}
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    void timerCallback (int timerId) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The completion callback for the image store's re-render. It runs on the store's
        thread, takes the message-manager lock and rebuilds the panel with the new images;
        when the window has been closed meanwhile it does nothing. */
    std::function<void()> makeImagesUpdatedCallback();

    /** Multi-timer id of the periodic refresh. */
    static constexpr int refreshTimerId = 0;

    bool isOpenGLAttached() const { return openGLContext.getTargetComponent() != nullptr; }
    const juce::Image& getTopBarImage (int index) const { return topBarImages[(size_t) index]; }
    const juce::Image& getControlImage (int index) const { return controlImages[(size_t) index]; }

    static juce::String noBanksMessage (const juce::String& customBanksPath, const juce::String& defaultBanksPath);

    /** Shows the knobs and captions of the layer under the mouse (its column below the layer's
        light) and the layer numbers of the others. */
    void updateLayerStripVisibility (juce::Point<int> mouse);

    /** Gives every knob that is not locked a random value, then a few knobs a milder one,
        random switch states, "Soft Clip" on and a random filter type. */
    void randomize();

    /** Fills the processor's list of locked parameter names from the controls' lock states. */
    void rebuildLockedParameterList();

    /** Lists the banks in the bank box (never the special bank) and binds it to "Noise". */
    void refillBankBox();

    /** The periodic refresh: parameters and engine state into the controls. */
    void refresh();

private:
    friend struct MurloPluginWindowTestAccess;
    friend struct MurloPluginWindowActionsAccess;

    void loadImages();
    void initTopBar();
    void initUI();
    void initMorePopupMenu();
    void showNoBanksMessage();
    void rebuildAfterImagesUpdated();

    /** Pictures the store decoded since: shown where they were missing, and the veil lifted
        once every picture of the panel is there. */
    void picturesArrived();
    bool showsEveryPicture();
    void coverUntilEveryPictureShows();

    //==============================================================================
    // Building the panel (MurloPluginWindowLayout.cpp)
    void placeTopBarIcons();
    void placeBypassButton();
    void placeBankSection();
    void placeLayerStrip();
    void placeSectionControls();
    void bindFilterBox (juce::Rectangle<int> bounds);
    void runTopBarAction (int button);
    void applyKnobSettings();
    void applyButtonSettings();
    void restoreLocks();
    void createLabels();
    void styleLabels();
    void applyTripSyncToSpeedKnob (bool tripSyncOn);
    void applyTripModeCaptions (bool randomMode);
    void applySyncCaptions (bool hostSync);
    void applyTripEnableToSelector (bool tripOn);
    void showArtwork (int enabledLayers, bool bypassOn);
    void showBackground();
    SharedImageSet::Picture artworkPicture (int enabledLayers, bool bypassOn) const;
    orrin::OrrinButton* sectionButton (int parameterIndex);
    orrin::OrrinKnob& parameterKnob (int slot) { return parameterKnobs[(size_t) slot]; }
    juce::Image controlImage (int art, bool on) const;

    //==============================================================================
    // Run-time behaviour (MurloPluginWindowRefresh.cpp, MurloPluginWindowListeners.cpp)
    void refreshControlsFromParameters();
    void refreshBoxes();
    void refreshLoadingBar();
    void refreshFilterDisplay (bool includeActiveState);
    void writeWithGesture (int parameterIndex, float normalisedValue);
    static void writeWithGesture (juce::AudioProcessorParameter& parameter, float normalisedValue);
    bool handleSoloClick (juce::Button* button);
    void lockAll();
    void unlockAll();
    void handleStickerClick (juce::Point<int> position);
    juce::AudioProcessorParameter* parameterAt (int index) const;
    bool parameterOn (int index) const;

    //==============================================================================
    // The top bar's click actions. Each top-bar button runs one of these on its click; the
    // preset, notification, options, links and bank-info actions live in their own file.
    void showLinksMenu();
    void fillLinksMenu();
    void previousPresetClicked();
    void nextPresetClicked();
    void savePresetClicked();
    void deletePresetClicked();
    void notificationsClicked();
    void optionsClicked();
    void bankInfoClicked();
    void rescanClicked();
    void movePresetToTrashAnswered (bool ok);
    bool hasPresetsToStep();
    void showNoPresetsMessage();

    //==============================================================================
    // The options menu (MurloPluginWindowOptionsMenu.cpp): its parts, and what its items do.
    juce::PopupMenu makeGlobalSettingsMenu();
    juce::PopupMenu makeCrossfadeMenu();
    juce::PopupMenu makeClipboardMenu();
    juce::PopupMenu makeSnapshotsMenu();
    juce::PopupMenu makeAppearanceMenu();
    juce::PopupMenu makeWindowSizeMenu();
    void changeProductSettings (const juce::StringArray& changedKeys, const std::function<void()>& change);
    void refreshEngineFully();
    void setCrossfadeTime (int milliseconds);
    void chooseBanksFolder();
    void banksFolderChosen (const juce::File& folder);
    void resetBanksFolder();
    void openBanksFolder();
    void startBankRescan();
    void setBanksFolder (const juce::String& path, const juce::String& title, const juce::String& text);
    void whenRescanIdle (std::function<void()> action);
    static constexpr int rescanPollMs = 50;
    void pasteState();
    void toggleNotifications (bool shownWhenMenuWasBuilt);
    void toggleLeftHandedMouse();
    void toggleGraphicsAcceleration();
    void setAppearance (float newBrightness, float newContrast);
    void setWindowSize (int editorWidth, int editorHeight);
    void updateGraphics();

    //==============================================================================
    // Members in construction order; they are destroyed in the reverse order.
    orrin::LoadingOverlay loadingOverlay;
    bool waitingForPictures = false;   // the veil stays until every picture shown has arrived
    AboutWindow aboutWindow;
    orrin::NotificationWindow notificationWindow { 300 };
    // The controls' tooltips, drawn and placed by the panel's look-and-feel: a child of the
    // panel, so the tips show inside a host's window and go when the editor closes.
    juce::TooltipWindow tooltipWindow { this };
    juce::ImageComponent background;
    juce::PopupMenu linksMenu;
    juce::PopupMenu optionsMenu;
    std::array<juce::Image, 16> topBarImages;     // on/off: prev, next, save, delete, random, bell, more, bypass
    juce::Label pluginNameLabel;
    juce::Label versionLabel;
    std::unique_ptr<juce::Drawable> logo;
    orrin::OrrinTopBox leftTopBox, rightTopBox;
    orrin::OrrinTopNotificationAmount notificationBadge;
    orrin::ComboboxSubmenu presetBrowser;
    std::array<orrin::OrrinButton, 9> topBarButtons;   // name, prev, next, save, delete, random, bell, options, bypass
    bool cachedBypassOn = false;
    juce::Array<orrin::OrrinKnob*> knobs;           // every parameter knob, in refresh order
    orrin::OrrinKnob selectorKnob { "Selector" };
    std::array<orrin::OrrinKnob, 31> parameterKnobs = murlo::panel::makeKnobs<31> ("Knob ");   // slots: see MurloPanelLayout.h
    juce::ImageComponent artwork;
    int cachedEnabledLayers = -1;
    std::array<juce::Image, 14> controlImages;    // on/off: bypass, switch, sync, info, reload, button, soft clip
    juce::Array<orrin::OrrinButton*> buttons;       // every parameter button, in refresh order
    std::array<orrin::OrrinButton, 8> layerButtons;
    orrin::OrrinButton tripSyncButton;
    bool cachedTripSync = false;
    orrin::OrrinButton tripEnableButton;
    bool cachedTripEnable = false;
    orrin::OrrinButton crusherEnableButton, filterEnableButton, tripModeButton, triggerButton,
                       syncButton, softClipButton, infoButton;
    InfoComponent infoPanel;
    BankCardLoader bankCardLoader;                  // fills infoPanel, so it is destroyed first
    orrin::OrrinButton rescanButton;
    bool soloActive = false;
    juce::Array<orrin::OrrinBox*> boxes;            // the bank box, the filter box
    orrin::RoundedBox bankBoxFrame;
    orrin::OrrinBox bankBox;
    FilterBox filterBox;
    orrin::RoundedBoxBack filterBoxBack;
    orrin::RoundedBoxFront filterBoxFront;
    LoadingProgress loadingBar;
    LinkStraight triggerSyncLink;
    juce::Image ledImage;
    std::array<orrin::OrrinKnob, 8> layerLeds = murlo::panel::makeKnobs<8> ("Layer light ");
    std::array<LabelBackground, 6> sectionPlates;
    RoutingWindow routingWindow;
    juce::Image stickerImage;
    juce::ImageComponent sticker;
    bool rescanPending = false;
    juce::OwnedArray<OrrinLabel> captionLabels, switchCaptionLabels, smallLabels, titleLabels;
    OrrinLabel* penLabel = nullptr;
    OrrinLabel* rndLabel = nullptr;
    OrrinLabel* freeLabel = nullptr;
    std::array<OrrinLabel*, 26> layerLabels {};   // [0] "HOST", [1..8] numbers, [9..16] "VOL", [17..24] "PITCH", [25] "PHASE"
    int cachedTripMode = -1, cachedSync = -1;
    bool randomizing = false;                      // the randomizer's own switch changes are plain clicks
    MurloProcessor* processor;
    MurloEditor* editor;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::OpenGLContext openGLContext;
    orrin::PluginSettings settings;
    int stickerClicks = 0;
    juce::Random random;

    // What the actions ask of the desktop, and the graphics acceleration that falls back to
    // software drawing where the display has no GL.
    MurloDesktopServices desktop;
    MurloOpenGLFallback openGLFallback { openGLContext };

    // Pictures that arrived are also taken just before each frame is drawn, so what they
    // change is drawn in that frame, not in one more after it (see paint()).
    juce::VBlankAttachment picturesBeforeEachFrame { this, [this] { if (waitingForPictures) picturesArrived(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloPluginWindow)
};
