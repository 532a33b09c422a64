#include "editor/MurloEditor.h"

#include "editor/MurloPluginWindow.h"
#include "editor/MurloProductSettings.h"
#include "processor/MurloProcessor.h"

#include <cmath>

namespace
{
const juce::Colour panelColour { 0xff2c2c2d };

/** The stored scale as the editor may use it: the settings load already limits it, but the
    field is a plain double anyone can write, and a wild value must not overflow the size. */
double usableScale (double stored)
{
    return std::isfinite (stored) ? juce::jlimit (MurloEditor::minimumScale, MurloEditor::maximumScale, stored) : 1.0;
}
} // namespace

MurloEditor::MurloEditor (MurloProcessor& p)
    : juce::AudioProcessorEditor (p), processor (&p)
{
    setLookAndFeel (processor->lookAndFeel.get());

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    getConstrainer()->setFixedAspectRatio ((double) panelWidth / (double) panelHeight);

    // No window yet, so resized() leaves the scale alone.
    const auto scale = usableScale (processor->windowSize.load());
    setSize ((int) (scale * panelWidth), (int) (panelHeight * scale));
    setOpaque (true);

    window = std::make_unique<MurloPluginWindow> (*processor, *this);
    addAndMakeVisible (*window);

    applyScale();

    // The editor hears every click in the panel: the corner's double-click reset needs it,
    // and so does the window-wide handling of the panel's own clicks.
    if (resizableCorner != nullptr)
        resizableCorner->addMouseListener (this, true);

    window->addMouseListener (this, true);
}

MurloEditor::~MurloEditor()
{
    setLookAndFeel (nullptr);

    // A pending save or reset is dropped with the editor.
    stopTimer();

    window.reset();
}

void MurloEditor::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
}

void MurloEditor::resized()
{
    if (window != nullptr)
        applyScale();
}

double MurloEditor::currentScale() const
{
    return juce::jlimit (minimumScale, maximumScale, (double) getWidth() / (double) panelWidth);
}

void MurloEditor::applyScale()
{
    const auto scale = currentScale();
    processor->windowSize = scale;

    window->setTransform (juce::AffineTransform::scale ((float) scale));
    window->setTopLeftPosition (0, 0);

    // One save per burst of resizes: a running timer is left to run out.
    if (! isTimerRunning())
        startTimer (saveDelayMs);
}

void MurloEditor::mouseDown (const juce::MouseEvent& event)
{
    if (resizableCorner == nullptr || event.eventComponent != resizableCorner.get() || event.getNumberOfClicks() < 2)
        return;

    resetToNaturalSize();

    // Again when the timer fires: the corner's own drag handling may still move the size
    // after this click.
    startTimer (resetDelayMs);
}

void MurloEditor::resetToNaturalSize()
{
    processor->windowSize = 1.0;
    setSize (panelWidth, panelHeight);
    repaint();

    if (window != nullptr)
        window->repaint();
}

void MurloEditor::timerCallback()
{
    if (getTimerInterval() == resetDelayMs)
        resetToNaturalSize();

    {
        // The scale is taken from the size once more: a bank rescan since the resize reloads
        // the field from the file, which still holds the size from before it.
        const juce::ScopedLock hold (processor->settingsFileLock);
        processor->windowSize = currentScale();
        murloEditor::saveProductSettings (*processor, { "WindowSize" });
    }

    stopTimer();
}
