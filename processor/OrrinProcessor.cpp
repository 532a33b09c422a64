/*
 * Holds the shared processor base. The constructor seeds play-head defaults, and the custom
 * samples path is guarded by its own lock. The layout check accepts mono to mono, mono to stereo
 * and stereo to stereo.
 */
#include "processor/OrrinProcessor.h"

OrrinProcessor::OrrinProcessor (const juce::String& product, const juce::String& maker)
    : productName (product), makerName (maker)
{
    // Until something overwrites positionInfo, it reads as 120 bpm, 4/4 and stopped.
    positionInfo.bpm = 120.0;
    positionInfo.timeSigNumerator = 4;
    positionInfo.timeSigDenominator = 4;
    positionInfo.isPlaying = false;
}

juce::String OrrinProcessor::getCustomSamplesPath() const
{
    // Returns a copy taken while the lock is held.
    const juce::ScopedLock hold (customSamplesPathLock);
    return customSamplesPath;
}

void OrrinProcessor::setCustomSamplesPath (const juce::String& path)
{
    // The copy is made outside the lock; only the swap of the text's pointer is inside.
    auto copy = path;
    const juce::ScopedLock hold (customSamplesPathLock);
    customSamplesPath.swapWith (copy);
}

bool OrrinProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // Any other output set, or a stereo output with no matching input, is refused.
    const auto out = layout.getMainOutputChannelSet();
    const auto in = layout.getMainInputChannelSet();

    if (out == juce::AudioChannelSet::mono())
        return in == juce::AudioChannelSet::mono();

    if (out == juce::AudioChannelSet::stereo())
        return in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();

    return false;
}
