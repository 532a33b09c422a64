#include <gtest/gtest.h>

#include "clap/MurloPlugInFile.h"
#include "clap/wrapper/ClapPluginFactory.h"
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

/** Writes a loop of exactly one block (256 frames at 48 kHz) holding whole cycles of a sine:
    a layer that starts playing some whole number of blocks later reads the same samples. */
void writeBlockLoop (const juce::File& file, int cycles)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 24, {}, 0));
    juce::AudioBuffer<float> data (1, (int) block);

    for (int i = 0; i < (int) block; ++i)
        data.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * cycles * i / block));

    writer->writeFromAudioSampleBuffer (data, 0, (int) block);
}

/** A bank of eight sines, one per layer, in the scratch home the plug-in reads. */
struct SineBank
{
    SineBank()
    {
        MurloProcessor probe;
        const auto bank = probe.settings.getSamplesFolder().getChildFile ("Sines");
        bank.createDirectory();

        for (int k = 0; k < murlo::numLayers; ++k)
            writeBlockLoop (bank.getChildFile ("layer" + juce::String (k + 1) + ".wav"), k + 1);
    }

    murlo::test::ScratchHome home;
};

/** Murlo's processor behind our wrapper with every random source seeded alike, its layers
    restarting at each trigger and looping without a crossfade (whose fades would run on from
    whenever the sample arrived): two instances fed alike play alike, whenever their samples
    arrived, once each has played them for a while. */
struct SeededMurlo
{
    const char* features[2] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, nullptr };
    clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, "test.murlo.seeded", "Murlo", "Korvex", "", "", "", "0.1", "", features };
    MurloProcessor* newest = nullptr;

    murlo::clap::ClapPluginFactory factory { descriptor, [this]
    {
        auto processor = std::make_unique<MurloProcessor>();
        murlo::test::EngineRig::seed (*processor);
        processor->restartSampleOnTrigger = true;
        processor->crossFadeMs = 0;
        newest = processor.get();
        return std::unique_ptr<juce::AudioProcessor> (std::move (processor));
    } };

    /** Whether every layer of the newest instance plays its sample: read between blocks. */
    bool newestHasEverySample() const
    {
        return std::all_of (newest->layers.begin(), newest->layers.end(),
                            [] (const orrin::Playback& layer) { return layer.isLoaded(); });
    }

    /** A new instance with "Trigger" off: only the notes of a render open the gate. */
    std::unique_ptr<ClapHostSession> create() const
    {
        auto session = std::make_unique<ClapHostSession>();
        std::string error;
        EXPECT_TRUE (session->create (*factory.getClapFactory(), "", error)) << error;

        if (const auto trigger = session->findParam ("Trigger"))
            session->setParam (trigger->id, 0.0);
        else
            ADD_FAILURE() << "no Trigger parameter";

        return session;
    }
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

TEST (OfflineRenderThreads, EqualsTheSameRenderAfterARealTimePreroll)
{
    SineBank bank;
    SeededMurlo murlo;

    RenderSettings base;
    base.sampleRate = rate;
    base.blockSize = base.maxBlockSize = block;
    base.seconds = 1.0;

    // In real time: a pre-roll of whole blocks gives the loaders time, lasting on a slow
    // machine until every layer has had its sample for a quarter of a second, so a layer
    // taken over at the pre-roll's end has faded in; then a note plays from the start.
    auto realTime = base;
    realTime.prerollSeconds = 120.0 * block / rate;
    int blocksWithEverySample = 0;
    realTime.prerollUntil = [&murlo, &blocksWithEverySample]
    {
        blocksWithEverySample = murlo.newestHasEverySample() ? blocksWithEverySample + 1 : 0;
        return blocksWithEverySample * (double) block >= 0.25 * rate;
    };
    realTime.notes.push_back ({ 0.0, 60, 0.8, 0.5 });
    const auto session = murlo.create();
    const auto afterPreroll = render (*session, realTime);
    ASSERT_LT (afterPreroll.prerollFrames, (uint64_t) (prerollLimitSeconds * rate)) << "the loaders did not finish within the pre-roll's limit";

    // Offline, straight after creation: the same blocks from the same start, rendered at once
    // and all recorded.
    const auto prerollFrames = (size_t) afterPreroll.prerollFrames;
    const auto prerollSeconds = (double) prerollFrames / rate;
    auto offline = base;
    offline.offline = true;
    offline.seconds += prerollSeconds;
    offline.notes.push_back ({ prerollSeconds, 60, 0.8, 0.5 });
    const auto other = murlo.create();
    const auto atOnce = render (*other, offline);

    ASSERT_EQ (afterPreroll.channels, atOnce.channels);
    ASSERT_EQ (atOnce.interleaved.size(), afterPreroll.interleaved.size() + prerollFrames * atOnce.channels);
    ASSERT_GT (peakOf (afterPreroll, 0, (size_t) rate), 0.05f) << "the reference render is silent";

    // The bound the reference renders hold the engine's sound to: -120 dBFS.
    constexpr float allowedDifference = 1.0e-6f;
    float worst = 0.0f;
    size_t worstAt = 0;

    for (size_t i = 0; i < afterPreroll.interleaved.size(); ++i)
    {
        const auto d = std::abs (atOnce.interleaved[prerollFrames * atOnce.channels + i] - afterPreroll.interleaved[i]);

        if (d > worst)
        {
            worst = d;
            worstAt = i / afterPreroll.channels;
        }
    }

    EXPECT_LE (worst, allowedDifference) << "largest difference at frame " << worstAt;
}
