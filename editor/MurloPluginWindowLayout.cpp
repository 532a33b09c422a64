// Building the main panel: every control at its place with its artwork, bound to its
// parameter, the captions and titles, and the lock states the processor keeps. initTopBar and
// initUI run at construction and again after each re-render of the artwork, so everything here
// is rebuilt from scratch each time and never incremental.

#include "editor/MurloPluginWindow.h"

#include "editor/MurloPanelLayout.h"
#include "processor/MurloProcessor.h"
#include "processor/OrrinParameterChoice.h"
#include "toolkit/EmbeddedResources.h"

namespace panel = murlo::panel;
using ParameterIndex::Index;

namespace
{
/** Parameter names as the lock list stores them. */
juce::String lockName (const juce::AudioProcessorParameter& parameter)
{
    // The lock list is matched on this name cut to at most 50 characters; restoreLocks compares
    // each control's parameter against the processor's lockedParameters by this text alone, so
    // names must be built the same way wherever the list is written.
    return parameter.getName (50);
}

// Maps a layout strip kind to the knob filmstrip of the current image set; "main" and any value
// the switch does not list both end at the main knob strip.
const SharedImageSet::Picture& stripFor (const SharedImageSet& images, panel::Strip strip)
{
    switch (strip)
    {
        case panel::Strip::big:   return images.bigKnob;
        case panel::Strip::small: return images.smallKnob;
        case panel::Strip::mini:  return images.miniKnob;
        case panel::Strip::tiny:  return images.tinyKnob;
        case panel::Strip::main:  break;
    }
    return images.mainKnob;
}

/** The four characters after the product name: the release's major and minor number. */
juce::String versionText()
{
    // Splits the version string at its dots and keeps the first two parts, e.g. "1.4.2" gives the
    // tokens "1", "4", "2" and the text "v1.4"; a version with one part yields an empty second
    // token, so "2" gives "v2.".
    const auto parts = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", {});
    return "v" + parts[0] + "." + parts[1];
}
} // namespace

//==============================================================================
juce::AudioProcessorParameter* MurloPluginWindow::parameterAt (int index) const
{
    // Any index outside the processor's parameter list, negative ones included, gives null rather
    // than reading past the list, so every caller below must be ready for a missing parameter.
    return juce::isPositiveAndBelow (index, (int) processor->parameters.size()) ? processor->parameters[(size_t) index] : nullptr;
}

bool MurloPluginWindow::parameterOn (int index) const
{
    auto* parameter = parameterAt (index);
    // A switch counts as on from the normalised value 0.5 upward, e.g. 0.49 is off and 0.5 is on;
    // a missing parameter counts as off.
    return parameter != nullptr && parameter->getValue() >= 0.5f;
}

// Art number n uses slots 2n and 2n+1, e.g. art 3 gives index 6 when on and 7 when off; with 14
// images only arts 0 to 6 are in range.
juce::Image MurloPluginWindow::controlImage (int art, bool on) const
{
    // Pairs are stored on first, then off.
    return controlImages[(size_t) (2 * art + (on ? 0 : 1))];
}

// Only these eight parameters have a section button; any other index gives null.
// placeSectionControls uses the result without a null test, so every button entry in the layout
// must name one of these parameters.
orrin::OrrinButton* MurloPluginWindow::sectionButton (int parameterIndex)
{
    switch (parameterIndex)
    {
        case Index::trigger:       return &triggerButton;
        case Index::sync:          return &syncButton;
        case Index::tripSync:      return &tripSyncButton;
        case Index::tripMode:      return &tripModeButton;
        case Index::tripEnable:    return &tripEnableButton;
        case Index::filterEnable:  return &filterEnableButton;
        case Index::crusherEnable: return &crusherEnableButton;
        case Index::softClip:      return &softClipButton;
        default:                   return nullptr;
    }
}

//==============================================================================
void MurloPluginWindow::initTopBar()
{
    // Each rebuild starts here, so the three lists are emptied before initTopBar and initUI add
    // every control again; clearQuick keeps the storage and removes nothing from the panel itself.
    knobs.clearQuick();
    buttons.clearQuick();
    boxes.clearQuick();

    addAndMakeVisible (background);
    // showBackground swaps the picture only when the new one is decoded; until then the previous
    // background stays in place.
    showBackground();
    background.setBounds (getLocalBounds());
    // The background covers the whole panel but takes no clicks, so a click on bare background
    // reaches the panel's own mouse handlers.
    background.setInterceptsMouseClicks (false, false);

    // A new logo replaces the old one at the old one's depth, just above the background.
    logo = orrin::EmbeddedResources::drawableInColour ("korvexlogo_svg", juce::Colour (panel::colours::darkText));
    // The resource lookup can give null, in which case the panel simply has no logo; otherwise the
    // new drawable is put just above the background and scaled into the logo box, centred.
    if (logo != nullptr)
    {
        addChildComponent (*logo, getIndexOfChildComponent (&background) + 1);
        logo->setVisible (true);
        logo->setTransformToFit (panel::logoBounds.toRectangle().toFloat(), juce::RectanglePlacement::centred);
    }

    addAndMakeVisible (pluginNameLabel);
    pluginNameLabel.setName ("pluginName");
    pluginNameLabel.setBounds (panel::pluginNameBounds.toRectangle());
    pluginNameLabel.setJustificationType (juce::Justification::left);
    pluginNameLabel.setInterceptsMouseClicks (false, false);
    // The product name is shown upper-cased; dontSendNotification keeps the label from telling
    // listeners about a text set by code.
    pluginNameLabel.setText (processor->productName.toUpperCase(), juce::dontSendNotification);
    pluginNameLabel.setColour (juce::Label::textColourId, juce::Colour (panel::colours::darkText));

    addAndMakeVisible (versionLabel);
    versionLabel.setBounds (panel::versionBounds.toRectangle());
    versionLabel.setJustificationType (juce::Justification::left);
    versionLabel.setInterceptsMouseClicks (false, false);
    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (panel::colours::darkText));

    // The product-name button is invisible: it covers the logo and the name.
    auto& nameButton = topBarButtons[panel::nameButton];
    addAndMakeVisible (nameButton);
    nameButton.setBounds (panel::nameButtonBounds.toRectangle());
    nameButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The invisible name button runs the same dispatcher as the icons, which opens the links menu
    // for this id.
    nameButton.onClick = [this] { runTopBarAction (panel::nameButton); };

    // Both top boxes get the same fill, outline and corner; only the lower edge takes the frame's
    // alpha.
    for (auto* box : { &leftTopBox, &rightTopBox })
    {
        box->fillColour = juce::Colour (panel::colours::topBoxFill);
        box->lowerEdgeColour = juce::Colour (panel::colours::topBoxEdge).withAlpha (panel::frameEdgeAlpha);
        box->outlineColour = juce::Colour (panel::colours::topBoxOutline);
        box->cornerSize = panel::topBoxCorner;
    }

    addAndMakeVisible (leftTopBox);
    leftTopBox.setBounds (panel::leftTopBoxBounds.toRectangle());

    // The icons come after the left box; the right box is added inside placeTopBarIcons just
    // before the bell, so on the first build it lies beneath the bell and the buttons placed after
    // it.
    placeTopBarIcons();
    placeBypassButton();

    // The links menu is cleared first, so a rebuild refills it instead of appending a second copy
    // of its items.
    linksMenu.clear();
    fillLinksMenu();
}

void MurloPluginWindow::runTopBarAction (int button)
{
    // Only the icon buttons and the name button are dispatched here; "Bypass" and any other id
    // fall to default, because bypass acts through its parameter and the panel's button listener.
    switch (button)
    {
        case panel::nameButton:    showLinksMenu(); break;
        case panel::prevButton:    previousPresetClicked(); break;
        case panel::nextButton:    nextPresetClicked(); break;
        case panel::saveButton:    savePresetClicked(); break;
        case panel::deleteButton:  deletePresetClicked(); break;
        case panel::randomButton:  randomize(); break;
        case panel::bellButton:    notificationsClicked(); break;
        case panel::optionsButton: optionsClicked(); break;
        default: break;
    }
}

void MurloPluginWindow::placeTopBarIcons()
{
    for (const auto& icon : panel::topBarIcons)
    {
        // The right-hand box frames the bell, the options and the bypass.
        if (icon.button == panel::bellButton)
        {
            addAndMakeVisible (rightTopBox);
            rightTopBox.setBounds (panel::rightTopBoxBounds.toRectangle());
        }

        // The images come from the pair of the icon's art number, e.g. art 2 uses topBarImages 4
        // and 5, and the button is placed at the icon's layout position.
        auto& button = topBarButtons[(size_t) icon.button];
        addAndMakeVisible (button);
        button.initImages (topBarImages[(size_t) (2 * icon.art + 1)], topBarImages[(size_t) (2 * icon.art)],
                           icon.position.x, icon.position.y, this);
        button.useHalfSizeImages();   // also places the lock marker in the panel, right above the button
        button.setTooltip (icon.tooltip);
        // The id is captured by value, so each button's lambda keeps its own action after the loop
        // variable moves on.
        button.onClick = [this, id = icon.button] { runTopBarAction (id); };

        if (icon.button == panel::bellButton)
        {
            // Of the top-bar icons only the bell keeps a toggle state of its own on click.
            button.setClickingTogglesState (true);

            addAndMakeVisible (notificationBadge);
            // The badge is placed from the bell's position; setSize then replaces the 10 x 20
            // given here with the layout's badge size. Its count is only ever 1 or 0, from whether
            // the processor holds a new notification.
            notificationBadge.setBounds (button.getX() + panel::badgeOffsetFromBell.x, button.getY() + panel::badgeOffsetFromBell.y, 10, 20);
            notificationBadge.setSize (panel::badgeWidth, panel::badgeHeight);
            notificationBadge.count = processor->notifications.hasNewNotification() ? 1 : 0;
            notificationBadge.repaint();
            // The notification window opens from a point fixed relative to the bell, so moving the
            // bell in the layout moves the window with it.
            notificationWindow.setAnchor (button.getX() + panel::notificationAnchorOffsetFromBell.x,
                                          button.getY() + panel::notificationAnchorOffsetFromBell.y);
        }

        // The preset browser is placed together with the "next" icon and reports its changes to
        // the panel as a change broadcaster; it starts on the processor's current preset path and
        // draws its menu with the processor's look-and-feel.
        if (icon.button == panel::nextButton)
        {
            addAndMakeVisible (presetBrowser);
            presetBrowser.setBounds (panel::presetBrowserBounds.toRectangle());
            presetBrowser.addChangeListener (this);
            presetBrowser.setPreset (processor->presetPath, false, false);
            presetBrowser.setTooltip ("Preset Box");
            presetBrowser.setMenuLookAndFeel (processor->lookAndFeel.get());
        }
    }
}

void MurloPluginWindow::placeBypassButton()
{
    // "Bypass" is a parameter switch that never offers a lock menu and always counts as
    // locked: presets and the randomizer leave it alone.
    auto& bypass = topBarButtons[panel::bypassButton];
    // Bypass is listed with the parameter buttons so the periodic refresh and the listener
    // handling treat it like the other switches.
    buttons.add (&bypass);
    addAndMakeVisible (bypass);
    bypass.attachToParameter (parameterAt (Index::bypass), topBarImages[2 * panel::topBypassArt + 1],
                              topBarImages[2 * panel::topBypassArt], panel::bypassPosition.x, panel::bypassPosition.y);
    bypass.addListener (this);
    // Clearing the parameter flag after attaching keeps the binding to "Bypass"; restoreLocks
    // shows a lock marker only for buttons that report a parameter, so this one stays locked
    // without a marker.
    bypass.setHasParameter (false);
    bypass.setLocked (true);
    bypass.useHalfSizeImages();
    bypass.getLockIcon().setVisible (false);
    bypass.setTooltip ("Bypass");
}

//==============================================================================
void MurloPluginWindow::initUI()
{
    // One image set is held for the whole build, so every knob, switch and picture of this pass
    // comes from the same render.
    const auto images = processor->sharedData->images();

    // The order of these steps matters: the selector must be placed before the layer strip, which
    // takes its height from it; every knob and button must be in the lists before their settings
    // and locks are applied; and the labels come last because they are placed from the controls'
    // bounds.
    placeBankSection();

    // The bank's picture under the selector, by the number of layers that play.
    addAndMakeVisible (artwork);
    artwork.setInterceptsMouseClicks (false, false);
    // The layer count is read once from the processor's atomic, and the picture depends on it and
    // on the bypass state.
    showArtwork (processor->enabledLayerCount.load(), parameterOn (Index::bypass));

    knobs.add (&selectorKnob);
    addAndMakeVisible (selectorKnob);
    // The selector sits at the artwork's top-left with the big knob strip, so it is drawn over the
    // bank picture.
    selectorKnob.attachToParameter (parameterAt (Index::selector), images->bigKnob, panel::artworkBounds.x, panel::artworkBounds.y);
    selectorKnob.setMouseDragSensitivity (panel::selectorDragSensitivity);

    placeLayerStrip();
    placeSectionControls();
    applyKnobSettings();
    applyButtonSettings();
    restoreLocks();
    createLabels();
    styleLabels();

    // The cached states are taken from the parameters now, so the highlighted captions match them
    // from the first frame; each cached value records what the captions currently show.
    cachedTripMode = parameterOn (Index::tripMode) ? 1 : 0;
    cachedSync = parameterOn (Index::sync) ? 1 : 0;
    applyTripModeCaptions (cachedTripMode == 1);
    applySyncCaptions (cachedSync == 1);

    // The layer columns are set from where the mouse is at this moment, so a rebuild under the
    // mouse keeps the hovered layer's knobs showing.
    updateLayerStripVisibility (getMouseXYRelative());

    // The info panel is added hidden, in front of every control and over the whole panel.
    addChildComponent (infoPanel);
    infoPanel.toFront (false);
    infoPanel.setBounds (getLocalBounds());

    // This runs after createLabels because applyTripSyncToSpeedKnob also shows or hides the
    // "PHASE" caption held in layerLabels[25].
    cachedTripSync = parameterOn (Index::tripSync);
    applyTripSyncToSpeedKnob (cachedTripSync);
}

void MurloPluginWindow::placeBankSection()
{
    // The bank frame shares the top boxes' fill but uses the frame edge and outline colours.
    bankBoxFrame.fillColour = juce::Colour (panel::colours::topBoxFill);
    bankBoxFrame.lowerEdgeColour = juce::Colour (panel::colours::frameEdge).withAlpha (panel::frameEdgeAlpha);
    bankBoxFrame.outlineColour = juce::Colour (panel::colours::frameOutline);
    bankBoxFrame.cornerSize = panel::bankFrameCorner;
    addAndMakeVisible (bankBoxFrame);
    bankBoxFrame.setBounds (panel::bankBoxFrameBounds.toRectangle());

    // The bank box joins the boxes list so the lock and left-handed settings reach it later in the
    // build.
    boxes.add (&bankBox);
    addAndMakeVisible (bankBox);
    // refillBankBox also attaches the box to "Noise" and sizes it from the frame.
    refillBankBox();
    bankBox.addListeners (this, this);
    bankBox.setArrows (true, true, -1);
    bankBox.setName ("NoiseType");

    // The bank's info card and the rescan sit right of the box.
    addAndMakeVisible (infoButton);
    // The info button has no parameter and does not toggle: its click only runs bankInfoClicked.
    // It is placed right of the bank box, a fixed gap away and a little lower.
    infoButton.attachToParameter (nullptr, controlImage (panel::infoArt, false), controlImage (panel::infoArt, true),
                                  bankBox.getRight() + panel::bankButtonsGap, bankBox.getY() + panel::bankButtonsDown);
    infoButton.useHalfSizeImages();
    infoButton.setClickingTogglesState (false);
    infoButton.onClick = [this] { bankInfoClicked(); };

    addAndMakeVisible (rescanButton);
    // The rescan button sits one step right of the info button, on the same row, and its click
    // only runs rescanClicked.
    rescanButton.attachToParameter (nullptr, controlImage (panel::reloadArt, false), controlImage (panel::reloadArt, true),
                                    infoButton.getX() + panel::bankButtonsStep, infoButton.getY());
    rescanButton.useHalfSizeImages();
    rescanButton.setClickingTogglesState (false);
    rescanButton.onClick = [this] { rescanClicked(); };

    addAndMakeVisible (loadingBar);
    loadingBar.setBounds (panel::loadingBarBounds.toRectangle());
}

void MurloPluginWindow::refillBankBox()
{
    // Items are removed without notification, so emptying the list does not write the "Noise"
    // parameter.
    bankBox.clearItems (juce::dontSendNotification);

    // The bank count is read from the processor's atomic on each pass; each record is copied
    // before it is checked.
    for (int i = 0; i < processor->bankCount.load(); ++i)
    {
        const auto bank = processor->banks[i];

        // The special bank is reached only by its shortcut; an empty record (past the list) is
        // no item either.
        if (bank.name == "Vellor" || bank.name.isEmpty() || bank.id == 0)
            continue;

        bankBox.addItem (bank.name, bank.id);
    }

    const auto frame = panel::bankBoxFrameBounds;
    // The cast yields null when "Noise" is missing or is not a choice parameter. The box sits one
    // point above the frame's top, as wide as the frame, with the layout's own box height.
    bankBox.attachToParameter (dynamic_cast<orrin::OrrinParameterChoice*> (parameterAt (Index::noise)),
                               frame.x, frame.y - 1, frame.w, panel::bankBoxHeight);
}

void MurloPluginWindow::placeLayerStrip()
{
    const auto images = processor->sharedData->images();

    // Each layer gets a light, a switch below it and two knobs hidden until the mouse enters its
    // column.
    for (int i = 0; i < ParameterIndex::numLayers; ++i)
    {
        auto& led = layerLeds[(size_t) i];
        addAndMakeVisible (led);
        // The light only displays: it is disabled, has no popup, no text box and no parameter, and
        // shows a frame of ledImage. Layer i lies at layerStripX plus i steps, e.g. layer 3 is
        // three steps right of the strip's start.
        led.setPopupMode (panel::noPopup);
        led.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        led.setPopupParent (nullptr);
        led.setEnabled (false);
        led.attachToParameter (nullptr, ledImage, panel::ledFrames,
                               panel::layerStripX + panel::layerStripStep * i, selectorKnob.getY() + panel::ledBelowSelector);
        led.setImageDivisor (panel::imageDivisor);
        led.setKnobBounds (led.getX(), led.getY());
        // The light's lock marker is added hidden, at the same offset the knobs use.
        addChildComponent (led.getLockIcon());
        led.getLockIcon().setBounds (led.getX() + panel::lockIconOffset.x, led.getY() + panel::lockIconOffset.y,
                                     panel::lockIconSize, panel::lockIconSize);
        led.getLockIcon().setInterceptsMouseClicks (false, false);
        led.getLockIcon().setAlwaysOnTop (true);

        auto& layerSwitch = layerButtons[(size_t) i];
        buttons.add (&layerSwitch);
        addAndMakeVisible (layerSwitch);
        // The switch takes its position from the light's, so the whole column moves with the
        // strip.
        const auto switchAt = led.getPosition() + panel::switchFromLed;
        layerSwitch.attachToParameter (parameterAt (Index::layerEnable + i), controlImage (panel::buttonArt, false),
                                       controlImage (panel::buttonArt, true), switchAt.x, switchAt.y);

        // The layer's own knobs show only while the mouse is in its column.
        for (auto [slot, parameter, offset] : { std::make_tuple (i, Index::layerLevel + i, panel::levelKnobFromSwitch),
                                                std::make_tuple (8 + i, Index::layerPitch + i, panel::pitchKnobFromSwitch) })
        {
            auto& knob = parameterKnob (slot);
            knobs.add (&knob);
            addChildComponent (knob);
            const auto at = layerSwitch.getPosition() + offset;
            knob.attachToParameter (parameterAt (parameter), images->miniKnob, at.x, at.y);
        }
    }
}

void MurloPluginWindow::placeSectionControls()
{
    const auto images = processor->sharedData->images();

    for (const auto& control : panel::sectionControls)
    {
        // Knobs and buttons use only the entry's top-left, at their own image size; the other
        // kinds take the whole bounds.
        const auto at = control.bounds.topLeft();

        switch (control.kind)
        {
            case panel::Control::knob:
            {
                auto& knob = parameterKnob (control.knobSlot);
                knobs.add (&knob);
                addAndMakeVisible (knob);
                knob.attachToParameter (parameterAt (control.parameter), stripFor (*images, control.strip), at.x, at.y);
                break;
            }

            case panel::Control::button:
            {
                auto* button = sectionButton (control.parameter);
                buttons.add (button);
                addAndMakeVisible (*button);
                button->attachToParameter (parameterAt (control.parameter), controlImage (control.art, false),
                                           controlImage (control.art, true), at.x, at.y);

                // The selector follows "Trip" while it is on; the hand only gets it back after.
                if (control.parameter == Index::tripEnable)
                {
                    // The cached "Trip" state is taken when its button is placed, so the
                    // selector's mouse handling matches the parameter from the start.
                    cachedTripEnable = parameterOn (Index::tripEnable);
                    applyTripEnableToSelector (cachedTripEnable);
                }
                break;
            }

            // The link, the sticker, the filter box's back, box and front and the routing window
            // are added in the order the layout lists them, so that order decides which lies above
            // which.
            case panel::Control::triggerSyncLink:
                addAndMakeVisible (triggerSyncLink);
                triggerSyncLink.setBounds (control.bounds.toRectangle());
                break;

            case panel::Control::sticker:
                addAndMakeVisible (sticker);
                sticker.setImage (stickerImage);
                sticker.setBounds (control.bounds.toRectangle());
                // The sticker takes no clicks itself, so clicks on it reach the panel's own mouse
                // handling.
                sticker.setInterceptsMouseClicks (false, false);
                break;

            case panel::Control::filterBoxBack:
                filterBoxBack.fillColour = juce::Colour (panel::colours::filterBoxFill);
                addAndMakeVisible (filterBoxBack);
                filterBoxBack.setBounds (control.bounds.toRectangle());
                break;

            case panel::Control::filterBox:
                bindFilterBox (control.bounds.toRectangle());
                break;

            case panel::Control::filterBoxFront:
                filterBoxFront.lowerEdgeColour = juce::Colour (panel::colours::frameEdge).withAlpha (panel::frameEdgeAlpha);
                filterBoxFront.outlineColour = juce::Colour (panel::colours::frameOutline);
                addAndMakeVisible (filterBoxFront);
                filterBoxFront.setBounds (control.bounds.toRectangle());
                break;

            case panel::Control::routing:
                addAndMakeVisible (routingWindow);
                routingWindow.setBounds (control.bounds.toRectangle());
                // The routing order is 1 when the routing parameter is on and 0 otherwise, and a
                // change in the window writes that order back as the normalised value.
                routingWindow.setOrder (parameterOn (Index::routing) ? 1 : 0);
                routingWindow.onChange = [this] { writeWithGesture (Index::routing, (float) routingWindow.getOrder()); };

                // "Soft Clip" closes the row, level with the layer switches.
                buttons.add (&softClipButton);
                addAndMakeVisible (softClipButton);
                softClipButton.attachToParameter (parameterAt (Index::softClip), controlImage (panel::softClipArt, false),
                                                  controlImage (panel::softClipArt, true),
                                                  panel::softClipPosition.x, panel::softClipPosition.y);
                softClipButton.setTooltip ("SOFT CLIP");
                break;
        }
    }
}

void MurloPluginWindow::bindFilterBox (juce::Rectangle<int> bounds)
{
    // The filter box joins the boxes list so lock and left-handed settings reach it.
    boxes.add (&filterBox);
    addAndMakeVisible (filterBox);

    // Item ids are the "Filter Type" choices counted from 1; separators group the four kinds.
    filterBox.clearItems (juce::dontSendNotification);
    const char* const types[] = { "LowPass 2-pole", "LowPass 4-pole", "HighPass 2-pole", "HighPass 4-pole",
                                  "BandPass 2-pole", "BandPass 4-pole", "Notch 2-pole", "Notch 4-pole" };

    // A separator goes before each odd id after the first, i.e. before 3, 5 and 7, giving the
    // groups 1-2, 3-4, 5-6 and 7-8; each text is types[id - 1].
    for (int id = 1; id <= 8; ++id)
    {
        if (id > 1 && id % 2 == 1)
            filterBox.addSeparator();

        filterBox.addItemWithImage (types[id - 1], id, {}, false);
    }

    // As with the bank box, the cast yields null when "Filter Type" is missing or not a choice
    // parameter.
    filterBox.attachToParameter (dynamic_cast<orrin::OrrinParameterChoice*> (parameterAt (Index::filterType)),
                                 bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    filterBox.addListeners (this, this);

    // The filter display starts from the first filter stage's cutoff and resonance targets and the
    // current filter type, and is drawn active only while "Filter" is on.
    const auto& stage = processor->filterStages[0];
    filterBox.setFilterValues (stage.getCutoffTarget(), stage.getResonanceTarget(), processor->parameterValue (Index::filterType));
    filterBox.setActive (parameterOn (Index::filterEnable));
}

void MurloPluginWindow::applyKnobSettings()
{
    // Every listed knob gets the same bubble, popup and lock-marker setup, with the panel as popup
    // parent and as both slider and action listener.
    for (auto* knob : knobs)
    {
        knob->setPopupMode (panel::roundedBubble);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob->setPopupParent (this);
        knob->addListener (this);
        knob->addActionListener (this);
        knob->setBubbleDistance (10, -1);
        knob->setBubblePlacement (2);
        knob->setBubbleAlpha (panel::bubbleAlpha);
        knob->setBubbleOffset (panel::bubbleOffset.x, panel::bubbleOffset.y);
        knob->setEditBoxWidth (panel::editBoxWidth);
        knob->setImageDivisor (panel::imageDivisor);
        // The knob's bounds are taken from its current position, so this must run after
        // attachToParameter has placed it.
        knob->setKnobBounds (knob->getX(), knob->getY());

        auto& lockIcon = knob->getLockIcon();
        // The lock marker is added hidden, offset from the knob's top-left; restoreLocks shows it
        // when the knob's parameter is listed.
        addChildComponent (lockIcon);
        lockIcon.setBounds (knob->getX() + panel::lockIconOffset.x, knob->getY() + panel::lockIconOffset.y,
                            panel::lockIconSize, panel::lockIconSize);
        lockIcon.setImage (knob->getLockImage());
        lockIcon.setInterceptsMouseClicks (false, false);
        lockIcon.setAlwaysOnTop (true);

        knob->setLeftHanded (processor->leftHandedMouse.load());
    }

    // The selector's lock marker sits inside its ring; its value needs no bubble: the big
    // knob shows where it is.
    selectorKnob.getLockIcon().setTopLeftPosition (selectorKnob.getPosition() + panel::selectorLockIconOffset);
    selectorKnob.setBubbleHidden (true);

    // Slots 0 to 15 are the layer level and pitch knobs, which share their own bubble offset;
    // attack and release take another.
    for (int slot = 0; slot < 2 * ParameterIndex::numLayers; ++slot)
        parameterKnob (slot).setBubbleOffset (panel::layerKnobBubbleOffset.x, panel::layerKnobBubbleOffset.y);

    for (auto slot : { panel::attackSlot, panel::releaseSlot })
        parameterKnob (slot).setBubbleOffset (panel::envelopeBubbleOffset.x, panel::envelopeBubbleOffset.y);
}

void MurloPluginWindow::applyButtonSettings()
{
    // Each listed button, bypass included, gets the panel's listeners, half-size images, its lock
    // image and marker kept in front of it without taking clicks.
    for (auto* button : buttons)
    {
        button->addListeners (this, this);
        button->useHalfSizeImages();
        button->getLockIcon().setImage (button->getLockImage());
        button->getLockIcon().setInterceptsMouseClicks (false, false);
        button->getLockIcon().toFront (false);
        button->setLeftHanded (processor->leftHandedMouse.load());
    }

    // The boxes take only the left-handed mouse setting here.
    for (auto* box : boxes)
        box->setLeftHanded (processor->leftHandedMouse.load());
}

void MurloPluginWindow::restoreLocks()
{
    const auto& locked = processor->lockedParameters;
    // A control without a parameter never counts as listed.
    auto isListed = [&locked] (const juce::AudioProcessorParameter* parameter)
    {
        return parameter != nullptr && locked.contains (lockName (*parameter));
    };

    for (auto* knob : knobs)
    {
        // Only listed knobs are touched: each is locked and excluded, and its marker shows only
        // when the knob itself is visible, so a hidden layer knob keeps its marker hidden too.
        if (! isListed (knob->getParameter()))
            continue;

        knob->setLocked (true);
        knob->setExcluded (true);
        knob->getLockIcon().setVisible (knob->isVisible());
    }

    for (auto* button : buttons)
    {
        if (! isListed (button->getParameter()))
            continue;

        button->setLocked (true);

        // Buttons that report no parameter, like "Bypass", are locked but show no marker.
        if (button->getHasParameter())
        {
            button->getLockIcon().setVisible (true);
            button->getLockIcon().toFront (false);
        }
    }

    for (auto* box : boxes)
    {
        // A box that is not lockable is skipped even when its parameter is listed.
        if (! box->isLockable() || ! isListed (box->getParameter()))
            continue;

        box->setLocked (true);
        box->setExcludedFromRandomizer (true);
        box->getLockIndicator().setVisible (true);
    }
}

//==============================================================================
void MurloPluginWindow::createLabels()
{
    // Clearing the owned arrays deletes the previous labels; the raw pointers into them are reset
    // so nothing points at a deleted label.
    captionLabels.clear();
    switchCaptionLabels.clear();
    smallLabels.clear();
    titleLabels.clear();
    penLabel = rndLabel = freeLabel = nullptr;
    layerLabels.fill (nullptr);

    // Each label style is stored in its own array so styleLabels can give each array one font and
    // colour; "caption" and any unlisted style go to captionLabels.
    auto arrayFor = [this] (panel::LabelStyle style) -> juce::OwnedArray<OrrinLabel>&
    {
        switch (style)
        {
            case panel::LabelStyle::title:         return titleLabels;
            case panel::LabelStyle::switchCaption: return switchCaptionLabels;
            case panel::LabelStyle::small:         return smallLabels;
            case panel::LabelStyle::caption:       break;
        }
        return captionLabels;
    };

    // Anchors read the controls' current bounds, so every anchor control must already be placed;
    // the layer number is used only by the three layer anchors, and an unknown anchor gives an
    // empty rectangle.
    auto anchorBounds = [this] (panel::Anchor anchor, int layer) -> juce::Rectangle<int>
    {
        using A = panel::Anchor;
        switch (anchor)
        {
            case A::bankBox:        return bankBox.getBounds();
            case A::levelKnob:      return parameterKnob (panel::levelSlot).getBounds();
            case A::pitchKnob:      return parameterKnob (panel::pitchSlot).getBounds();
            case A::outGainKnob:    return parameterKnob (panel::outGainSlot).getBounds();
            case A::performanceRow: return parameterKnob (panel::levelSlot).getBounds().getUnion (parameterKnob (panel::outGainSlot).getBounds());
            case A::trigger:        return triggerButton.getBounds();
            case A::sync:           return syncButton.getBounds();
            case A::attack:         return parameterKnob (panel::attackSlot).getBounds();
            case A::release:        return parameterKnob (panel::releaseSlot).getBounds();
            case A::tripSpeed:      return parameterKnob (panel::tripSpeedSlot).getBounds();
            case A::tripFuzzy:      return parameterKnob (panel::tripFuzzySlot).getBounds();
            case A::tripCutoff:     return parameterKnob (panel::tripCutoffSlot).getBounds();
            case A::tripResonance:  return parameterKnob (panel::tripResonanceSlot).getBounds();
            case A::tripPhase:      return parameterKnob (panel::tripPhaseSlot).getBounds();
            case A::tripMode:       return tripModeButton.getBounds();
            case A::filterBox:      return filterBox.getBounds();
            case A::cutoff:         return parameterKnob (panel::cutoffSlot).getBounds();
            case A::resonance:      return parameterKnob (panel::resonanceSlot).getBounds();
            case A::bits:           return parameterKnob (panel::bitsSlot).getBounds();
            case A::downsample:     return parameterKnob (panel::downsampleSlot).getBounds();
            case A::mix:            return parameterKnob (panel::mixSlot).getBounds();
            case A::crusherRow:     return parameterKnob (panel::bitsSlot).getBounds().getUnion (parameterKnob (panel::mixSlot).getBounds());
            case A::routing:        return routingWindow.getBounds();
            case A::routingRow:     return routingWindow.getBounds().getUnion (softClipButton.getBounds());
            case A::layerSwitch:    return layerButtons[(size_t) layer].getBounds();
            case A::layerLevelKnob: return parameterKnob (layer).getBounds();
            case A::layerPitchKnob: return parameterKnob (8 + layer).getBounds();
        }
        return {};
    };

    // Counts the section plates used so far; with six plates, a seventh title gets no plate.
    int nextPlate = 0;

    auto addLabel = [&] (const panel::LabelRule& rule, const juce::String& text, int layer) -> OrrinLabel*
    {
        // A label's bounds come from the rule and two anchors, one for x and one for y.
        const auto bounds = panel::boundsFor (rule, anchorBounds (rule.xAnchor, layer), anchorBounds (rule.yAnchor, layer));

        // A title lies on its own plate, one point taller than the title.
        if (rule.style == panel::LabelStyle::title && nextPlate < (int) sectionPlates.size())
        {
            auto& plate = sectionPlates[(size_t) nextPlate++];
            addAndMakeVisible (plate);
            plate.setBounds (bounds.withHeight (bounds.getHeight() + 1));
        }

        // The label belongs to its style's array and uses its text as its name too.
        auto* label = arrayFor (rule.style).add (new OrrinLabel (text, text));
        addAndMakeVisible (label);
        label->setBounds (bounds);
        return label;
    };

    // A section switch is moved next to its plate's right edge by a fixed offset.
    auto moveEnableButton = [this] (orrin::OrrinButton& button, const LabelBackground& plate)
    {
        button.setTopLeftPosition (plate.getRight() + panel::enableButtonFromPlateRight.x,
                                   plate.getY() + panel::enableButtonFromPlateRight.y);
    };

    // The bank title is added first, so it takes plate 0.
    addLabel (panel::bankTitle, TRANS (panel::bankTitle.text), 0);

    // layerLabels holds the layer numbers at 1 to 8, the "VOL" captions at 9 to 16 and the "PITCH"
    // captions at 17 to 24, e.g. layer 0 has its number at 1, "VOL" at 9 and "PITCH" at 17.
    for (int i = 0; i < ParameterIndex::numLayers; ++i)
        layerLabels[(size_t) (1 + i)] = addLabel (panel::layerNumberCaption, juce::String (i + 1), i);

    for (int i = 0; i < ParameterIndex::numLayers; ++i)
        layerLabels[(size_t) (9 + i)] = addLabel (panel::layerVolumeCaption, TRANS (panel::layerVolumeCaption.text), i);

    for (int i = 0; i < ParameterIndex::numLayers; ++i)
        layerLabels[(size_t) (17 + i)] = addLabel (panel::layerPitchCaption, TRANS (panel::layerPitchCaption.text), i);

    for (const auto& rule : panel::sectionLabels)
    {
        auto* label = addLabel (rule, TRANS (rule.text), 0);
        // The plate used is the last one handed out, so a section title's role moves its switch
        // next to the plate just made for that title; with no plate used yet it falls back to
        // plate 0.
        const auto& plate = sectionPlates[(size_t) juce::jmax (0, nextPlate - 1)];

        switch (rule.role)
        {
            // "FREE" and "HOST" write "Sync" as 0 and 1, "PEN" and "RND" write "Trip Mode" as 0
            // and 1, each through writeWithGesture.
            case panel::LabelRole::free:
                freeLabel = label;
                label->onClick = [this] (const juce::MouseEvent&) { writeWithGesture (Index::sync, 0.0f); };
                break;
            case panel::LabelRole::host:
                layerLabels[0] = label;
                label->onClick = [this] (const juce::MouseEvent&) { writeWithGesture (Index::sync, 1.0f); };
                break;
            case panel::LabelRole::pen:
                penLabel = label;
                label->onClick = [this] (const juce::MouseEvent&) { writeWithGesture (Index::tripMode, 0.0f); };
                break;
            case panel::LabelRole::rnd:
                rndLabel = label;
                label->onClick = [this] (const juce::MouseEvent&) { writeWithGesture (Index::tripMode, 1.0f); };
                break;
            case panel::LabelRole::phase:        layerLabels[25] = label; break;
            case panel::LabelRole::tripTitle:    moveEnableButton (tripEnableButton, plate); break;
            case panel::LabelRole::filterTitle:  moveEnableButton (filterEnableButton, plate); break;
            case panel::LabelRole::crusherTitle: moveEnableButton (crusherEnableButton, plate); break;
            case panel::LabelRole::none:         break;
        }
    }

    // The section switches lie on their plates; their lock markers go below the plate's top.
    for (auto* button : { &tripEnableButton, &filterEnableButton, &crusherEnableButton })
    {
        // The three section switches were added before their plates, so they are brought in front
        // of them, and each lock marker is placed a fixed distance below the switch's top.
        button->toFront (false);
        auto& lockIcon = button->getLockIcon();
        lockIcon.setTopLeftPosition (button->getX(), button->getY() + panel::enableLockIconDown);
        lockIcon.toFront (false);
    }
}

void MurloPluginWindow::styleLabels()
{
    // Every label is shown and centred; only the small labels take clicks, so the clickable
    // captions work only when their rules have the small style.
    auto style = [] (juce::OwnedArray<OrrinLabel>& labels, const juce::Font& font, juce::uint32 colour, bool clickable)
    {
        for (auto* label : labels)
        {
            label->setVisible (true);
            label->setJustificationType (juce::Justification::centred);
            label->setFont (font);
            label->setColour (juce::Label::textColourId, juce::Colour (colour));
            label->setInterceptsMouseClicks (clickable, clickable);
        }
    };

    // Captions and switch captions share one plain font; titles are bold in the title colour.
    const juce::Font plain14 (panel::fontHeightFor (panel::LabelStyle::caption), juce::Font::plain);
    style (captionLabels, plain14, panel::colours::darkText, false);
    style (switchCaptionLabels, plain14, panel::colours::darkText, false);
    style (smallLabels, juce::Font (panel::fontHeightFor (panel::LabelStyle::small), juce::Font::plain), panel::colours::darkText, true);
    style (titleLabels, juce::Font (panel::fontHeightFor (panel::LabelStyle::title), juce::Font::bold), panel::colours::titleText, false);
}

//==============================================================================
void MurloPluginWindow::applyTripSyncToSpeedKnob (bool tripSyncOn)
{
    auto& speed = parameterKnob (panel::tripSpeedSlot);
    auto& phase = parameterKnob (panel::tripPhaseSlot);

    // With "Trip Sync" on the speed knob steps by the fixed synced interval; otherwise by one step
    // of the parameter, e.g. a parameter with 5 steps gives an interval of 0.2. Without a speed
    // parameter the range is left as it was.
    if (tripSyncOn)
    {
        speed.setKnobRange (0.0, 1.0, panel::syncedTripSpeedInterval);
    }
    else if (auto* parameter = parameterAt (Index::tripSpeed))
    {
        speed.setKnobRange (0.0, 1.0, 1.0 / parameter->getNumSteps());
    }

    // A new range snaps the value: show the parameter again on the new steps at once.
    if (auto* parameter = speed.getParameter(); parameter != nullptr && ! speed.isPressed())
        speed.setValue (parameter->getValue(), juce::dontSendNotification);

    // The phase knob and its caption show only with "Trip Sync" on.
    phase.setVisible (tripSyncOn);

    if (auto* phaseLabel = layerLabels[25])
        phaseLabel->setVisible (tripSyncOn);
}

void MurloPluginWindow::applyTripModeCaptions (bool randomMode)
{
    // The chosen mode's caption is highlighted and the other shown in the plain text colour; a
    // missing label is skipped.
    const juce::Colour chosen (panel::colours::highlightedText), other (panel::colours::darkText);

    if (rndLabel != nullptr)
        rndLabel->setColour (juce::Label::textColourId, randomMode ? chosen : other);

    if (penLabel != nullptr)
        penLabel->setColour (juce::Label::textColourId, randomMode ? other : chosen);
}

void MurloPluginWindow::applySyncCaptions (bool hostSync)
{
    const juce::Colour chosen (panel::colours::highlightedText), other (panel::colours::darkText);

    if (auto* hostLabel = layerLabels[0])
        hostLabel->setColour (juce::Label::textColourId, hostSync ? chosen : other);

    if (freeLabel != nullptr)
        freeLabel->setColour (juce::Label::textColourId, hostSync ? other : chosen);
}

void MurloPluginWindow::applyTripEnableToSelector (bool tripOn)
{
    // While "Trip" moves the selector the hand must not fight it.
    selectorKnob.setInterceptsMouseClicks (! tripOn, ! tripOn);
}

SharedImageSet::Picture MurloPluginWindow::artworkPicture (int enabledLayers, bool bypassOn) const
{
    const auto images = processor->sharedData->images();
    // The layer count is clamped into the art list, e.g. -1 gives picture 0 and any count past the
    // end gives the last picture.
    const auto index = (size_t) juce::jlimit (0, SharedImageSet::layerArtCount - 1, enabledLayers);

    // A bypassed instrument shows its bank picture grey.
    return bypassOn ? images->layerArt[index] : images->layerArtDesaturated[index];
}

void MurloPluginWindow::showArtwork (int enabledLayers, bool bypassOn)
{
    // The cached values are set even when the picture is not decoded yet, and the artwork's bounds
    // are set on every call.
    cachedEnabledLayers = enabledLayers;
    cachedBypassOn = bypassOn;

    // A picture not decoded yet is asked for; the one shown before stays until it arrives.
    if (const auto shown = artworkPicture (enabledLayers, bypassOn)->frameToShow (0, 0); shown.image.isValid())
        artwork.setImage (shown.image);

    artwork.setBounds (panel::artworkBounds.toRectangle());
}

void MurloPluginWindow::showBackground()
{
    // Like the artwork, the background keeps its previous picture until the new one is decoded.
    if (const auto shown = processor->sharedData->images()->background->frameToShow (0, 0); shown.image.isValid())
        background.setImage (shown.image);
}

//==============================================================================
void MurloPluginWindow::updateLayerStripVisibility (juce::Point<int> mouse)
{
    for (int i = 0; i < ParameterIndex::numLayers; ++i)
    {
        const auto& led = layerLeds[(size_t) i];
        // A layer's column spans its light's width plus the margin on each side, from the light's
        // top down to the panel's bottom; above the light the mouse counts as outside every
        // column.
        const auto inside = mouse.x >= led.getX() - panel::layerColumnMargin
                         && mouse.x <= led.getRight() + panel::layerColumnMargin
                         && mouse.y >= led.getY()
                         && mouse.y <= getHeight();

        for (auto* knob : { &parameterKnob (i), &parameterKnob (8 + i) })
        {
            // Bubbles are removed before a knob hides, so no popup is left standing for a hidden
            // knob.
            if (! inside)
                knob->deletePopups();

            knob->setVisible (inside);
        }

        // Inside its column a layer shows its "VOL" and "PITCH" captions and hides its number;
        // outside it is the other way round, so exactly one of the two shows for each layer.
        for (auto index : { 9 + i, 17 + i })
            if (auto* caption = layerLabels[(size_t) index])
                caption->setVisible (inside);

        if (auto* number = layerLabels[(size_t) (1 + i)])
            number->setVisible (! inside);
    }
}
