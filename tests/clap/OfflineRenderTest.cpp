#include <gtest/gtest.h>

#include "clap/MurloPlugInFile.h"
#include "engine/EngineTestRig.h"

#include <algorithm>
#include <cmath>

// A host that renders offline (a bounce, a freeze, an export right after opening a project)
// runs far faster than real time, so the whole render can be over before the layers' samples
// have loaded. Told that it renders offline, the instrument waits for them instead.

using namespace murlo::testhost;

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t block = 256;

/** A bank of eight sines, one per layer, in the scratch home the plug-in reads. */
struct SineBank
{
    SineBank()
    {
        MurloProcessor probe;
        const auto bank = probe.settings.getSamplesFolder().getChildFile ("Sines");
        bank.createDirectory();

        for (int k = 0; k < murlo::numLayers; ++k)
            murlo::test::writeSine (bank.getChildFile ("layer" + juce::String (k + 1) + ".wav"), 110.0 * (k + 1));
    }

    murlo::test::ScratchHome home;
};

Rendering render (ClapHostSession& session, const RenderSettings& settings)
{
    Rendering result;
    std::string error;
    EXPECT_TRUE (session.render (settings, result, error)) << error;
    return result;
}

float peakOf (const Rendering& r, size_t firstFrame, size_t numFrames)
{
    const auto from = std::min (r.interleaved.size(), firstFrame * r.channels);
    const auto to = std::min (r.interleaved.size(), (firstFrame + numFrames) * r.channels);
    float peak = 0.0f;

    for (auto i = from; i < to; ++i)
        peak = std::max (peak, std::abs (r.interleaved[i]));

    return peak;
}
} // namespace

TEST (OfflineRenderThreads, SoundsFromTheFirstBlockRightAfterCreation)
{
    SineBank bank;
    auto session = murlo::test::createMurlo();

    // "Trigger" is on by default: the gate is open from the first block.
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = settings.maxBlockSize = block;
    settings.seconds = 1.0;
    settings.offline = true;
    const auto result = render (*session, settings);

    ASSERT_EQ (result.interleaved.size(), (size_t) rate * result.channels);

    for (size_t start = 0; start < (size_t) rate; start += block)
        ASSERT_GT (peakOf (result, start, block), 1.0e-4f) << "silent block at frame " << start;
}
