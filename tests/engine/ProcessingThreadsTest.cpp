// Threaded tests: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
#include <gtest/gtest.h>

#include "engine/Playback.h"
#include "processor/MurloProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Renders 256-frame stereo blocks with an empty MIDI buffer and stops at the first non-finite
// sample. The buffer is not cleared between blocks within one call, so each block starts from the
// previous block's output.
void renderBlocks (MurloProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
    }
}

// Writes a 16-bit stereo WAV at 44100 Hz into a temp folder named after the high-resolution tick
// count at the time of the call. The left channel is a 0.25-amplitude sine and the right is its
// negation. The caller deletes the folder.
juce::File writeTestWav (const juce::String& name, int samples)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("murlo-threads-" + juce::String (juce::Time::getHighResolutionTicks()))
                    .getChildFile (name);
    file.getParentDirectory().createDirectory();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
    juce::AudioBuffer<float> data (2, samples);
    for (int s = 0; s < samples; ++s)
        data.setSample (0, s, 0.25f * std::sin (0.05f * (float) s)), data.setSample (1, s, -data.getSample (0, s));
    writer->writeFromAudioSampleBuffer (data, 0, samples);
    return file;
}
} // namespace

TEST (ParameterChangeThreads, HostAutomationWhileTheAudioThreadRenders)
{
    MurloProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    std::atomic<bool> done { false };
    // Sets every parameter except snapshot to a value from 0.0 to 1.0 that shifts each round. For
    // example, round 1 and index 4 give (7 + 4) % 11 = 0, which is 0.0.
    std::thread automation ([&]
    {
        // Every parameter but "Snapshot" (its recall is deferred to the message thread).
        for (int round = 0; round < 20; ++round)
            for (auto* parameter : processor.getParameters())
                if (parameter != processor.parameters[ParameterIndex::snapshot])
                    parameter->setValueNotifyingHost ((float) ((round * 7 + parameter->getParameterIndex()) % 11) / 10.0f);
        done = true;
    });

    // This thread acts as the audio thread and renders one block at a time until the automation
    // loop ends, so rendering overlaps the whole run.
    while (! done)
        renderBlocks (processor, 1);
    automation.join();
    // These few blocks render after the join, with every final parameter value already in place.
    renderBlocks (processor, 4);
    processor.releaseResources();
}

TEST (StateLoadThreads, SessionLoadWhileTheAudioThreadRenders)
{
    MurloProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        // The same saved state is loaded ten times while this thread keeps rendering.
        for (int i = 0; i < 10; ++i)
            processor.setStateInformation (blob.getData(), (int) blob.getSize());
        done = true;
    });

    while (! done)
        renderBlocks (processor, 1);
    host.join();
}

TEST (PlaybackLoaderThreads, LoadsHandOverWhileTheAudioThreadPulls)
{
    const auto first = writeTestWav ("first.wav", 3000);
    const auto second = writeTestWav ("second.wav", 500);

    orrin::Playback layer;
    layer.prepare (44100.0);
    layer.setCrossfadeTime (5.0);

    // Requests that overlap running loaders, then a crossfade change from another thread.
    for (int round = 0; round < 6; ++round)
    {
        layer.requestLoad ((round & 1) != 0 ? second : first);
        // The lambda captures round by reference, but it is joined before round moves on, so it
        // sets round × 3.
        std::thread options ([&] { layer.setCrossfadeTime (round * 3.0); });

        // Pulls frames as the audio thread would until the load state reads 0 or 200,000 spins
        // pass. After 64 spins each pass also yields, so the loader threads get time to run.
        for (int spins = 0; layer.getLoadState() != 0 && spins < 200000; ++spins)
        {
            (void) layer.getNextSample (0);
            (void) layer.getNextSample (1);
            if (spins > 64)
                std::this_thread::yield();
        }
        options.join();

        // The load must have finished within the spins, and the layer must then play 4000 finite
        // frames.
        ASSERT_EQ (layer.getLoadState(), 0);
        EXPECT_TRUE (layer.isPlaying());
        for (int s = 0; s < 4000; ++s)
            ASSERT_TRUE (std::isfinite (layer.getNextSample (0)) && std::isfinite (layer.getNextSample (1)));
    }

    // Each file was written into its own tick-named folder, so both folders are removed.
    first.getParentDirectory().deleteRecursively();
    second.getParentDirectory().deleteRecursively();
}
