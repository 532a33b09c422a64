// What the panel does when it is used: the controls never write their parameters themselves,
// the window does it here with the gestures a host expects, and it keeps the processor's list
// of locked parameters, runs the randomizer, the layer solo and the bank box.

#include "editor/MurloPluginWindow.h"

#include "editor/MurloPanelLayout.h"
#include "processor/MurloProcessor.h"
#include "processor/OrrinParameterChoice.h"
#include "toolkit/OrrinBubbleEditValueKnob.h"

namespace panel = murlo::panel;
using ParameterIndex::Index;

//==============================================================================
void MurloPluginWindow::writeWithGesture (int parameterIndex, float normalisedValue)
{
    if (auto* parameter = parameterAt (parameterIndex))
        writeWithGesture (*parameter, normalisedValue);
}

void MurloPluginWindow::writeWithGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

//==============================================================================
void MurloPluginWindow::sliderDragStarted (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<orrin::OrrinKnob*> (slider); knob != nullptr && knob->hasParameter())
        knob->getParameter()->beginChangeGesture();
}

void MurloPluginWindow::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &parameterKnob (panel::cutoffSlot) || slider == &parameterKnob (panel::resonanceSlot))
        refreshFilterDisplay (false);

    // A drag brings its gesture through the drag callbacks; the randomizer writes without one.
    if (auto* knob = dynamic_cast<orrin::OrrinKnob*> (slider); knob != nullptr && knob->hasParameter())
        knob->getParameter()->setValueNotifyingHost ((float) knob->getValue());
}

void MurloPluginWindow::sliderDragEnded (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<orrin::OrrinKnob*> (slider); knob != nullptr && knob->hasParameter())
        knob->getParameter()->endChangeGesture();

    updateLayerStripVisibility (getMouseXYRelative());
}

//==============================================================================
void MurloPluginWindow::buttonClicked (juce::Button* button)
{
    // Pressing "Trigger" plays by hand, which only "Free" allows.
    if (button == &triggerButton && parameterOn (Index::sync))
        writeWithGesture (Index::sync, 0.0f);

    // The modifiers of the click itself: the button acts on mouse down, where they were taken.
    if (! randomizing && juce::ModifierKeys::currentModifiers.isShiftDown() && handleSoloClick (button))
        return;

    if (auto* orrinButton = dynamic_cast<orrin::OrrinButton*> (button))
        if (auto* parameter = orrinButton->getParameter())
            writeWithGesture (*parameter, button->getToggleState() ? 1.0f : 0.0f);
}

bool MurloPluginWindow::handleSoloClick (juce::Button* button)
{
    auto& saved = processor->soloSavedEnables;

    if (soloActive)
    {
        soloActive = false;

        for (int i = 0; i < ParameterIndex::numLayers; ++i)
            writeWithGesture (Index::layerEnable + i, saved[(size_t) i] ? 1.0f : 0.0f);

        return true;
    }

    const auto found = std::find_if (layerButtons.begin(), layerButtons.end(),
                                     [button] (const orrin::OrrinButton& b) { return &b == button; });

    if (found == layerButtons.end())
        return false;

    const auto soloLayer = (int) (found - layerButtons.begin());
    soloActive = true;

    // The clicked layer is saved as on, so the restore never leaves it silent.
    writeWithGesture (Index::layerEnable + soloLayer, 1.0f);

    for (int i = 0; i < ParameterIndex::numLayers; ++i)
        saved[(size_t) i] = parameterOn (Index::layerEnable + i);

    for (int i = 0; i < ParameterIndex::numLayers; ++i)
        if (i != soloLayer)
            writeWithGesture (Index::layerEnable + i, 0.0f);

    return true;
}

//==============================================================================
void MurloPluginWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &filterBox)
    {
        writeWithGesture (Index::filterType, filterBox.getSelectedValueNormalised());
        refreshFilterDisplay (false);
        return;
    }

    if (box == &bankBox)
    {
        const auto value = bankBox.getSelectedValueNormalised();

        // Live answers a gesture from the editor by reloading the whole set: there the bank
        // changes quietly, without telling the host.
        if (processor->hostType.isAbletonLive())
        {
            if (auto* noise = parameterAt (Index::noise))
                noise->setValue (value);
        }
        else
        {
            writeWithGesture (Index::noise, value);
        }
    }
}

void MurloPluginWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &processor->sharedData->picturesDecoded())
        return picturesArrived();

    if (source != &presetBrowser)
        return;

    processor->loadPresetFile (presetBrowser.getCurrentPresetPath());

    refreshControlsFromParameters();
    refreshBoxes();
    refreshFilterDisplay (false);
}

//==============================================================================
void MurloPluginWindow::actionListenerCallback (const juce::String& message)
{
    if (message == "LockParameterUpdate")
        rebuildLockedParameterList();
    else if (message == "LockParameterAll")
        lockAll();
    else if (message == "unLockParameterAll")
        unlockAll();
}

void MurloPluginWindow::lockAll()
{
    for (auto* knob : knobs)
    {
        if (knob->isLockable())
        {
            knob->setLocked (true);
            knob->setExcluded (true);
            knob->getLockIcon().setVisible (knob->isVisible());
        }
        else
        {
            knob->getLockIcon().setVisible (false);
        }
    }

    for (auto* button : buttons)
    {
        button->setLocked (true);

        if (button->getHasParameter())
        {
            button->getLockIcon().setVisible (true);
            button->getLockIcon().toFront (false);
        }
    }

    for (auto* box : boxes)
    {
        if (box->isLockable())
        {
            box->setLocked (true);
            box->setExcludedFromRandomizer (true);
            box->getLockIndicator().setVisible (true);
        }
    }

    rebuildLockedParameterList();
}

void MurloPluginWindow::unlockAll()
{
    for (auto* knob : knobs)
    {
        if (knob->isLockable())
        {
            knob->setLocked (false);
            knob->setExcluded (false);
        }

        knob->getLockIcon().setVisible (false);
    }

    // "Bypass" has no lock menu and stays locked: presets never switch the instrument off.
    for (auto* button : buttons)
    {
        if (button->getHasParameter())
        {
            button->setLocked (false);
            button->getLockIcon().setVisible (false);
            button->getLockIcon().toFront (false);
        }
    }

    for (auto* box : boxes)
    {
        if (box->isLockable())
        {
            box->setLocked (false);
            box->setExcludedFromRandomizer (false);
            box->getLockIndicator().setVisible (false);
        }
    }

    rebuildLockedParameterList();
}

void MurloPluginWindow::rebuildLockedParameterList()
{
    auto& list = processor->lockedParameters;
    list.clearQuick();

    for (auto* knob : knobs)
        if (knob->hasParameter() && knob->isLocked())
            list.add (knob->getParameter()->getName (50));

    for (auto* button : buttons)
        if (button->getParameter() != nullptr && button->isLocked())
            list.add (button->getParameter()->getName (50));

    for (auto* box : boxes)
        if (box->getParameter() != nullptr && box->isLockable() && box->isLocked())
            list.add (box->getParameter()->getName (50));

    processor->lockedParametersText = list.joinIntoString ("|");
}

//==============================================================================
void MurloPluginWindow::randomize()
{
    // The switches the randomizer flips reach buttonClicked like clicks; a held Shift (the
    // randomizer was Shift-clicked) must not turn them into solo clicks.
    const juce::ScopedValueSetter<bool> plainClicks (randomizing, true);
    processor->dropWaitingSnapshotRecall();

    auto draw = [this] { return std::floor (100.0f * random.nextFloat()) / 100.0f; };

    for (auto* knob : knobs)
        if (! knob->isExcluded())
            knob->setValue (draw(), juce::sendNotificationSync);

    // Values that keep the result playable: a moderate level and output, a mild resonance.
    // A locked knob draws nothing, so the later draws do not depend on its value.
    auto rescaleIfIncluded = [&draw] (orrin::OrrinKnob& knob, float offset, float scale)
    {
        if (! knob.isExcluded())
            knob.setValue (offset + scale * draw(), juce::sendNotificationSync);
    };

    rescaleIfIncluded (parameterKnob (panel::levelSlot), 0.4f, 0.2f);
    rescaleIfIncluded (parameterKnob (panel::outGainSlot), 0.4f, 0.1f);

    if (auto& fuzzy = parameterKnob (panel::tripFuzzySlot); ! fuzzy.isExcluded() && random.nextBool())
        fuzzy.setValue (0.0, juce::sendNotificationSync);

    rescaleIfIncluded (parameterKnob (panel::resonanceSlot), 0.0f, 0.35f);

    for (int layer = 0; layer < ParameterIndex::numLayers; ++layer)
        rescaleIfIncluded (parameterKnob (layer), 0.4f, 0.2f);

    for (auto* button : buttons)
        if (button != &triggerButton && button != &syncButton && ! button->isLocked())
            button->setToggleState (random.nextBool(), juce::sendNotificationSync);

    // The randomizer can reach harsh settings: the output always stays clipped.
    softClipButton.setToggleState (true, juce::sendNotificationSync);

    for (auto* box : boxes)
    {
        if (box == &bankBox || box->isExcludedFromRandomizer())
            continue;

        // Never the first or the last item: for the filter, neither the plain low-pass nor the
        // steepest notch.
        const auto items = box->getNumItems();
        const auto index = items <= 2 ? 1 : 1 + random.nextInt (items - 2);
        box->setSelectedItemIndex (index, juce::sendNotificationSync);
    }
}

//==============================================================================
void MurloPluginWindow::mouseMove (const juce::MouseEvent& event)
{
    updateLayerStripVisibility (event.getEventRelativeTo (this).getPosition());
}

void MurloPluginWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;

    handleStickerClick (event.getPosition());

    // A click on the panel closes any open Edit Value box.
    for (auto* knob : knobs)
        if (auto* editBox = knob->getEditValueBox(); editBox != nullptr && editBox->isVisible())
            editBox->startTimer (100);
}

void MurloPluginWindow::handleStickerClick (juce::Point<int> position)
{
    const auto area = sticker.getBounds();

    if (! (position.x > area.getX() && position.x < area.getRight() && position.y > area.getY() && position.y < area.getBottom()))
        return;

    if (++stickerClicks < 3)
        return;

    stickerClicks = 0;

    const auto special = processor->specialBankIndex.load();
    if (special == -1)
        return;

    // The special bank is no choice of the box: its index goes straight into the parameter
    // without telling the host, and the next block loads it.
    if (auto* noise = dynamic_cast<orrin::OrrinParameterChoice*> (parameterAt (Index::noise)))
    {
        noise->value.store ((float) special);
        std::atomic_thread_fence (std::memory_order_seq_cst);
        processor->parametersChanged.store (true);
        std::atomic_thread_fence (std::memory_order_seq_cst);
    }
}
