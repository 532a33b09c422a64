#pragma once

#include "processor/PluginSettings.h"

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

private:
    void loadImages();
    void initTopBar();
    void initUI();
    void initMorePopupMenu();
    void showNoBanksMessage();
    void rebuildAfterImagesUpdated();

    //==============================================================================
    // Members in construction order; they are destroyed in the reverse order.
    // The overlays, the controls, the labels and the displays arrive with the panel layout.
    juce::ImageComponent background;
    juce::PopupMenu linksMenu;
    juce::PopupMenu optionsMenu;
    std::array<juce::Image, 16> topBarImages;     // on/off: prev, next, save, delete, random, bell, more, bypass
    bool cachedBypassOn = false;
    juce::ImageComponent artwork;
    int cachedEnabledLayers = -1;
    std::array<juce::Image, 14> controlImages;    // on/off: bypass, switch, sync, info, reload, button, soft clip
    bool cachedTripSync = false;
    bool cachedTripEnable = false;
    bool soloActive = false;
    juce::Image ledImage;
    juce::Image stickerImage;
    juce::ImageComponent sticker;
    bool rescanPending = false;
    int cachedTripMode = -1, cachedSync = -1;
    MurloProcessor* processor;
    MurloEditor* editor;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::OpenGLContext openGLContext;
    orrin::PluginSettings settings;
    int stickerClicks = 0;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloPluginWindow)
};
