#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/Playback.h"

#include <functional>
#include "support/UniqueTempFolder.h"

/** Writes small synthetic sample files into a fresh temporary folder and drives a layer
    through its load hand-over the way the audio thread does. */
class SampleFileFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = murlo::test::createUniqueTempFolder ("murlo-playback-test");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Channel c, sample k of the file holds value (c, k); 32-bit float keeps it exact. */
    using SampleValue = std::function<float (int channel, int index)>;

    juce::AudioBuffer<float> makeSignal (int channels, int length, const SampleValue& value) const
    {
        juce::AudioBuffer<float> signal (channels, length);

        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < length; ++k)
                signal.setSample (c, k, value (c, k));

        return signal;
    }

    /** Encodes a signal in memory: float WAV, or 16-bit FLAC when flac is true. */
    static juce::MemoryBlock encodeAudio (const juce::AudioBuffer<float>& signal, double rate, bool flac)
    {
        juce::MemoryBlock bytes;
        std::unique_ptr<juce::AudioFormat> format;

        if (flac)
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        auto* stream = new juce::MemoryOutputStream (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
            stream, rate, (unsigned int) signal.getNumChannels(), flac ? 16 : 32, {}, 0));

        if (writer == nullptr)
        {
            delete stream;
            ADD_FAILURE() << "no writer";
            return {};
        }

        writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
        writer.reset();   // flushes and deletes the stream
        return bytes;
    }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File writeWav (const juce::String& name, int channels, int length, double rate,
                         const SampleValue& value) const
    {
        return writeFile (name, encodeAudio (makeSignal (channels, length, value), rate, false));
    }

    /** Pulls samples as the engine does (channel 0 then 1) until the layer has taken its
        load over. The bound only keeps a broken hand-over from hanging the run. */
    static void pumpUntilTakenOver (orrin::Playback& layer)
    {
        for (int i = 0; i < 200000 && layer.getLoadState() != 0; ++i)
        {
            layer.getNextSample (0);
            layer.getNextSample (1);

            if (layer.getLoadState() == 2 && ! layer.hasLoadResult())
            {
                layer.wakeLoader();
                juce::Thread::sleep (1);
            }
        }

        ASSERT_EQ (layer.getLoadState(), 0) << "the loader never handed over";
    }

    /** Pulls samples until a take-over's fade-in has ended. */
    static void pullThroughFade (orrin::Playback& layer)
    {
        for (int i = 0; i < 1000000 && layer.isSwitchFading(); ++i)
        {
            layer.getNextSample (0);
            layer.getNextSample (1);
        }
    }

    /** Loads a file into a prepared layer, lets it fade in and puts both heads at the start
        of the data. */
    static void loadAndRewind (orrin::Playback& layer, const juce::File& file)
    {
        layer.requestLoad (file);
        pumpUntilTakenOver (layer);
        pullThroughFade (layer);
        layer.restart();
    }

    juce::File folder;
};
