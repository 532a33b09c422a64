#pragma once

#include "editor/EditorTestRig.h"
#include "editor/EditorTestSupport.h"
#include "editor/MurloPanelLayout.h"

#include <algorithm>

/** The main panel's insides, for the tests that drive it. */
struct MurloPluginWindowTestAccess
{
    explicit MurloPluginWindowTestAccess (MurloPluginWindow& w) : window (w) {}

    MurloPluginWindow& window;

    juce::Array<orrin::OrrinKnob*>& knobs()         { return window.knobs; }
    juce::Array<orrin::OrrinButton*>& buttons()     { return window.buttons; }
    juce::Array<orrin::OrrinBox*>& boxes()          { return window.boxes; }

    orrin::OrrinKnob& selectorKnob()                 { return window.selectorKnob; }
    orrin::OrrinKnob& parameterKnob (int slot)       { return window.parameterKnob (slot); }
    orrin::OrrinKnob& layerLed (int layer)           { return window.layerLeds[(size_t) layer]; }
    orrin::OrrinButton& layerButton (int layer)      { return window.layerButtons[(size_t) layer]; }
    orrin::OrrinButton& topBarButton (int index)     { return window.topBarButtons[(size_t) index]; }
    orrin::OrrinButton& triggerButton()              { return window.triggerButton; }
    orrin::OrrinButton& syncButton()                 { return window.syncButton; }
    orrin::OrrinButton& softClipButton()             { return window.softClipButton; }
    orrin::OrrinButton& tripEnableButton()           { return window.tripEnableButton; }
    orrin::OrrinButton& filterEnableButton()         { return window.filterEnableButton; }
    orrin::OrrinButton& crusherEnableButton()        { return window.crusherEnableButton; }
    orrin::OrrinButton& infoButton()                 { return window.infoButton; }
    orrin::OrrinButton& rescanButton()               { return window.rescanButton; }
    orrin::OrrinBox& bankBox()                       { return window.bankBox; }
    FilterBox& filterBox()                           { return window.filterBox; }
    RoutingWindow& routingWindow()                   { return window.routingWindow; }
    LoadingProgress& loadingBar()                    { return window.loadingBar; }
    orrin::ComboboxSubmenu& presetBrowser()          { return window.presetBrowser; }
    juce::ImageComponent& artwork()                  { return window.artwork; }
    juce::ImageComponent& sticker()                  { return window.sticker; }
    juce::ImageComponent& background()               { return window.background; }
    orrin::LoadingOverlay& loadingOverlay()          { return window.loadingOverlay; }
    orrin::OrrinTopNotificationAmount& badge()       { return window.notificationBadge; }
    orrin::OrrinTopBox& leftTopBox()                 { return window.leftTopBox; }
    orrin::OrrinTopBox& rightTopBox()                { return window.rightTopBox; }
    LinkStraight& triggerSyncLink()                  { return window.triggerSyncLink; }
    orrin::RoundedBoxBack& filterBoxBack()           { return window.filterBoxBack; }
    orrin::RoundedBoxFront& filterBoxFront()         { return window.filterBoxFront; }
    LabelBackground& sectionPlate (int i)            { return window.sectionPlates[(size_t) i]; }
    OrrinLabel* layerLabel (int i)                   { return window.layerLabels[(size_t) i]; }
    OrrinLabel* penLabel()                           { return window.penLabel; }
    OrrinLabel* rndLabel()                           { return window.rndLabel; }
    OrrinLabel* freeLabel()                          { return window.freeLabel; }
    bool soloActive() const                          { return window.soloActive; }
    bool rescanPending() const                       { return window.rescanPending; }

    juce::OwnedArray<OrrinLabel>& labels (murlo::panel::LabelStyle style)
    {
        switch (style)
        {
            case murlo::panel::LabelStyle::title:         return window.titleLabels;
            case murlo::panel::LabelStyle::switchCaption: return window.switchCaptionLabels;
            case murlo::panel::LabelStyle::small:         return window.smallLabels;
            case murlo::panel::LabelStyle::caption:       break;
        }
        return window.captionLabels;
    }

    /** The labels of one style with a text, in the order they were made. */
    std::vector<OrrinLabel*> labelsReading (murlo::panel::LabelStyle style, const juce::String& text)
    {
        std::vector<OrrinLabel*> found;
        for (auto* label : labels (style))
            if (label->getText() == text)
                found.push_back (label);
        return found;
    }

    void rebuild()                                   { window.rebuildAfterImagesUpdated(); }

    /** True once the image store has decoded every picture the panel shows; shows nothing. */
    bool everyPictureDecoded()                       { return window.showsEveryPicture(); }

    /** Waits until the image store has decoded every picture the panel shows, and shows them. */
    bool awaitPictures()
    {
        if (! murlo::test::pumpMessagesUntil ([this] { return window.showsEveryPicture(); }))
            return false;

        window.picturesArrived();
        return true;
    }
    void clickTopBar (int index)                     { window.runTopBarAction (index); }
};

namespace murlo::test
{

/** An opened editor on an activated processor, with the panel's insides at hand. */
class PluginWindowTest : public EditorTestRig
{
public:
    // One image store for the whole suite, so that a test can look at the store its editor
    // draws from.
    static void SetUpTestSuite() { keptImages = SharedData::getInstance(); }

    static void TearDownTestSuite() { keptImages.reset(); }

protected:
    void SetUp() override
    {
        addBanks();
        EditorTestRig::SetUp();
        processor->prepareToPlay (44100.0, 256);
        openEditor();
        access = std::make_unique<MurloPluginWindowTestAccess> (*editor->getWindow());
        window().refresh();
        ASSERT_TRUE (access->awaitPictures());
    }

    void TearDown() override
    {
        access.reset();
        EditorTestRig::TearDown();
    }

    /** More banks than the rig's one, made before the processor scans the folder. */
    virtual void addBanks() {}

    MurloPluginWindow& window()                         { return *editor->getWindow(); }
    MurloPluginWindowTestAccess& panel()                { return *access; }
    juce::AudioProcessorParameter& parameter (int index) { return *processor->parameters[(size_t) index]; }

    /** The table index of a control's parameter, -1 when it has none. */
    int indexOf (const juce::AudioProcessorParameter* p) const
    {
        const auto& table = processor->parameters;
        const auto found = std::find (table.begin(), table.end(), p);
        return p != nullptr && found != table.end() ? (int) (found - table.begin()) : -1;
    }

    /** A value set the way a host sets one: straight into the parameter, host told. */
    void hostSets (int index, float normalised) { parameter (index).setValueNotifyingHost (normalised); }

    std::unique_ptr<MurloPluginWindowTestAccess> access;
    static inline std::shared_ptr<SharedData> keptImages;
};

} // namespace murlo::test
