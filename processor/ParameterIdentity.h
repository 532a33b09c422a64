#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace orrin
{

/** The one change callback every parameter reports to: its name and its normalised value as
    recomputed from what it stored. Runs on whatever thread set the parameter. */
using ParameterChangeCallback = std::function<void (const juce::String& name, float normalisedValue)>;

/** The parameters are declared by their display name ("Noise 1 Enable"); hosts and saved
    states know them by that name without spaces ("Noise1Enable"), which must never change. */
inline juce::ParameterID idWithoutSpaces (const juce::ParameterID& displayId)
{
    return { displayId.getParamID().removeCharacters (" "), displayId.getVersionHint() };
}

/** Every name we use is far shorter than this, so names always reach the callback whole. */
constexpr int callbackNameLength = 50;

} // namespace orrin
