#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/LinearRamp.h"
#include "processor/PluginSettings.h"
#include "processor/StateLoadReport.h"

#include <atomic>

/** The in-house processor base: product and maker names, the host's simple questions,
    play-head defaults, the output fade and the fields every product shares.
*/
class OrrinProcessor : public virtual juce::AudioProcessor,
                       public orrin::StateLoadReport
{
public:
    OrrinProcessor (const juce::String& productName, const juce::String& makerName);
    ~OrrinProcessor() override = default;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    const juce::String getName() const override                 { return productName; }
    bool acceptsMidi() const override                            { return true; }
    bool producesMidi() const override                           { return true; }
    bool isMidiEffect() const override                           { return false; }
    double getTailLengthSeconds() const override                 { return 0.0; }
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return {}; }
    void changeProgramName (int, const juce::String&) override   {}
    bool hasEditor() const override                              { return true; }

    /** Remembers the bypass state the engine last reported. */
    virtual void setBypassed (bool shouldBeBypassed)             { bypassed = shouldBeBypassed; }

    const juce::String productName;
    const juce::String makerName;

    bool bypassed = false;
    juce::String presetPath;

    // Settings fields. The bank rescan thread reloads them from the settings file while the
    // message thread (window, menus, the editor's delayed save) reads and writes them, so
    // none of them is a plain field. The audio thread never reads them.
    std::atomic<double> windowSize { 1.0 };
    std::atomic<float> brightness { 0.0f }, contrast { 0.0f };

    /** The chosen banks folder ("CustomSamplesPath"), empty for the default one. A text
        cannot be swapped atomically, so it is copied in and out under a lock of its own;
        never call these on the audio thread. */
    juce::String getCustomSamplesPath() const;
    void setCustomSamplesPath (const juce::String& path);

    orrin::LinearRamp outputFade { 44100.0, 0.01f, 0.01f, 441 };
    juce::StringArray lockedParameters;
    juce::String lockedParametersText;
    juce::StringArray snapshots;
    juce::String snapshotsText;
    int currentSnapshot = -1;
    double sampleRate = 44100.0;
    int blockSize = 256;
    juce::AudioBuffer<float> stereoBuffer;
    std::atomic<bool> parametersChanged { true };
    int uiRefreshMs = 55;
    std::atomic<bool> leftHandedMouse { false };   // settings fields as well (see above)
    std::atomic<bool> accelerateGui { false };
    juce::PluginHostType hostType;
    orrin::PluginSettings settings { productName, makerName };
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;

private:
    juce::String customSamplesPath;
    juce::CriticalSection customSamplesPathLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinProcessor)
};
