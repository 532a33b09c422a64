#pragma once

#include "engine/Playback.h"
#include "engine/SelectorLaw.h"

#include <array>

namespace orrin
{

/** The processor's eight layers. Going away, they ask all eight loaders to stop before
    waiting for any, so the loaders wind down together: closing the plug-in takes at most
    SampleLoader::stopWaitMs however many loaders are busy.
*/
struct PlaybackLayers : std::array<Playback, murlo::numLayers>
{
    PlaybackLayers() = default;

    ~PlaybackLayers()
    {
        for (auto& layer : *this)
            layer.stopLoader();

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) SampleLoader::stopWaitMs;

        for (auto& layer : *this)
            layer.waitForLoader (deadline);
    }

    JUCE_DECLARE_NON_COPYABLE (PlaybackLayers)
};

} // namespace orrin
