#pragma once

#include "engine/Playback.h"
#include "engine/SelectorLaw.h"

#include <array>

namespace orrin
{

/** The processor's eight layers. Going away, they ask all eight loaders to stop before
    waiting for any, so the loaders wind down together: closing the plug-in takes at most
    SampleLoader::stopWaitMs however many loaders are busy. An offline render waits for their
    loads the same way, side by side.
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

    /** For a block the host renders offline (it blocks): hands every layer's pending request
        to its loader, then waits until each has its sample, at most offlineLoadWaitMs per
        load (the loads run side by side). The next pull of each layer takes its sample over. */
    void waitForPendingLoads()
    {
        for (auto& layer : *this)
            layer.startPendingLoad();

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) offlineLoadWaitMs;

        for (auto& layer : *this)
            layer.waitForPendingLoad (deadline);
    }

    /** Long enough for any sample file a bank holds, from a slow disk; short enough that a
        loader stuck on a dead network share holds an export up only once per load. */
    static constexpr int offlineLoadWaitMs = 10000;

    JUCE_DECLARE_NON_COPYABLE (PlaybackLayers)
};

} // namespace orrin
