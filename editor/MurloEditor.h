#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class MurloProcessor;
class MurloPluginWindow;

/** The host-embedded, resizable editor: one child panel, always laid out at 1030 x 600 points
    and shown scaled by a transform so that it fills the editor.

    The scale lives in the processor's `windowSize`; a resize (or a double-click on the corner
    resizer, which returns to 1030 x 600) writes the product settings 1.5 s later, once per
    burst of resizes. Closing the editor before then drops that save.
*/
class MurloEditor : public juce::AudioProcessorEditor,
                    public juce::Timer
{
public:
    explicit MurloEditor (MurloProcessor& processorToUse);
    ~MurloEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The size of the panel every control is laid out in; the editor scales it as a whole. */
    static constexpr int panelWidth = 1030;
    static constexpr int panelHeight = 600;
    static constexpr int minimumWidth = 515, minimumHeight = 300;
    static constexpr int maximumWidth = 2060, maximumHeight = 1200;
    static constexpr double minimumScale = 0.5, maximumScale = 2.0;

    /** Timer periods: a pending save after a resize, and a pending reset after a double-click. */
    static constexpr int saveDelayMs = 1500;
    static constexpr int resetDelayMs = 100;

    MurloPluginWindow* getWindow() const noexcept { return window.get(); }
    bool isSavePending() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;
    void applyScale();
    double currentScale() const;
    void resetToNaturalSize();

    MurloProcessor* processor;
    std::unique_ptr<MurloPluginWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloEditor)
};
