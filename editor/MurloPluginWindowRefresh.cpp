// The panel's periodic refresh: every 55 ms the parameters and what the engine publishes are
// pulled into the controls. It runs on the message thread beside the host's own work, so each
// step touches a control only when what it shows has changed: an idle tick costs comparisons,
// never a repaint.

#include "editor/MurloPluginWindow.h"

#include "editor/LoadingBarCreep.h"
#include "editor/MurloPanelLayout.h"
#include "processor/MurloProcessor.h"

#include <cmath>

namespace panel = murlo::panel;
using ParameterIndex::Index;

namespace
{
/** The caption the bank box shows while the special bank plays (it is never one of its items). */
const juce::String specialBankCaption ("Vellor!");

/** What the preset box shows after a snapshot was recalled, before the slot's number. */
juce::String snapshotCaptionPrefix()
{
    return juce::String ("Snapshot") + " ";
}
} // namespace

void MurloPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimerId)
        refresh();
}

void MurloPluginWindow::refresh()
{
    refreshControlsFromParameters();

    // The special bank's caption replaces the box's text while that bank plays; the box then
    // has nothing of its own to show, so it is left alone rather than cleared and re-captioned
    // on every tick.
    const auto special = processor->specialBankIndex.load();
    const auto specialPlaying = special != -1 && special == processor->currentBank.load();

    for (auto* box : boxes)
        if (! (box == &bankBox && specialPlaying && bankBox.getText() == specialBankCaption))
            box->updateFromParameter (false);

    if (specialPlaying && bankBox.getText() != specialBankCaption)
        bankBox.setText (specialBankCaption, juce::dontSendNotification);

    const auto tripOn = parameterOn (Index::tripEnable);
    if (tripOn != cachedTripEnable)
    {
        cachedTripEnable = tripOn;
        applyTripEnableToSelector (tripOn);
    }

    // While "Trip" sweeps the selector the knob shows where the sweep is.
    if (tripOn)
        selectorKnob.setValue (processor->selectorDisplay.load(), juce::dontSendNotification);

    const auto tripSync = parameterOn (Index::tripSync);
    if (tripSync != cachedTripSync)
    {
        cachedTripSync = tripSync;
        applyTripSyncToSpeedKnob (tripSync);
    }

    refreshFilterDisplay (true);

    for (int i = 0; i < ParameterIndex::numLayers; ++i)
    {
        const auto switchedOn = parameterOn (Index::layerEnable + i) ? 1.0f : 0.0f;
        const auto level = switchedOn * processor->layerGains[(size_t) i].getTarget();
        auto& led = layerLeds[(size_t) i];

        if ((float) led.getValue() != level)
            led.setValue (level, juce::dontSendNotification);
    }

    routingWindow.setOrder (parameterOn (Index::routing) ? 1 : 0);

    const auto enabledLayers = processor->enabledLayerCount.load();
    const auto bypassOn = parameterOn (Index::bypass);
    if (enabledLayers != cachedEnabledLayers || bypassOn != cachedBypassOn)
        showArtwork (enabledLayers, bypassOn);

    // Lit while the gate is open, and before the engine first decided (-1).
    triggerButton.setToggleState (processor->gateState.load() != 0, juce::dontSendNotification);

    refreshLoadingBar();

    const auto tripMode = parameterOn (Index::tripMode) ? 1 : 0;
    if (tripMode != cachedTripMode)
    {
        cachedTripMode = tripMode;
        applyTripModeCaptions (tripMode == 1);
    }

    const auto sync = parameterOn (Index::sync) ? 1 : 0;
    if (sync != cachedSync)
    {
        cachedSync = sync;
        applySyncCaptions (sync == 1);
    }

    if (rescanPending && ! processor->rescanThread.isThreadRunning())
    {
        rescanPending = false;
        refillBankBox();
        bankBox.updateFromParameter (true);
    }

    if (processor->currentSnapshot != -1)
    {
        presetBrowser.setPreset (snapshotCaptionPrefix() + juce::String (processor->currentSnapshot + 1), true, false);
        processor->currentSnapshot = -1;
    }

    topBarButtons[panel::bellButton].setToggleState (notificationWindow.isVisible(), juce::dontSendNotification);

    // An entry added while the window is open (a sample file refused) lights the badge.
    const auto badgeCount = processor->notifications.hasNewNotification() ? 1 : 0;
    if (notificationBadge.count != badgeCount)
    {
        notificationBadge.count = badgeCount;
        notificationBadge.repaint();
    }
}

void MurloPluginWindow::refreshControlsFromParameters()
{
    const auto tripOn = parameterOn (Index::tripEnable);

    for (auto* knob : knobs)
    {
        // A knob in the hand is never taken from it; the selector, while "Trip" sweeps it,
        // shows the sweep instead (set right after).
        if (! knob->hasParameter() || knob->isPressed() || (tripOn && knob == &selectorKnob))
            continue;

        const auto value = knob->getParameter()->getValue();

        if ((float) knob->getValue() != value)
            knob->setValue (value, juce::dontSendNotification);
    }

    // The "Trigger" light shows the gate, set by the refresh from the engine.
    for (auto* button : buttons)
        if (button != &triggerButton)
            button->updateFromParameter();
}

void MurloPluginWindow::refreshBoxes()
{
    for (auto* box : boxes)
        box->updateFromParameter (false);
}

void MurloPluginWindow::refreshFilterDisplay (bool includeActiveState)
{
    const auto& stage = processor->filterStages[0];
    filterBox.setFilterValues (stage.getCutoffTarget(), stage.getResonanceTarget(), processor->parameterValue (Index::filterType));

    if (includeActiveState)
    {
        // The display is lit while the filter is heard: the instrument on and the filter on.
        filterBox.setActive (topBarButtons[panel::bypassButton].getToggleState() && parameterOn (Index::filterEnable));
    }
    else if (filterBox.needsRepaint)
    {
        filterBox.needsRepaint = false;
        filterBox.repaint();
    }
}

void MurloPluginWindow::refreshLoadingBar()
{
    const auto shown = loadingBar.progress;

    auto show = [this, shown] (double value)
    {
        // A progress that is not a number shows as none, rather than as a bar that repaints
        // on every tick because NaN never equals what it shows.
        const auto usable = std::isnan (value) ? 0.0 : juce::jlimit (0.0, 1.0, value);

        if (usable != shown)
        {
            loadingBar.progress = usable;
            loadingBar.repaint();
        }
    };

    if (processor->rescanThread.isThreadRunning())
    {
        show (processor->scanProgress.load());
        return;
    }

    int idleLoaders = 0;
    for (auto& layer : processor->layers)
        if (! layer.isLoaderBusy())
            ++idleLoaders;

    show (panel::loadingProgress (idleLoaders, processor->loadingCreep));
}
