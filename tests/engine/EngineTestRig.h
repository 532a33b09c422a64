#pragma once

#include "processor/MurloProcessor.h"
#include "tests/support/ScratchHome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace murlo::test
{

/** Writes a one-second mono sine of a whole number of cycles, so the loop seam is smooth. */
inline void writeSine (const juce::File& file, double hz, double rate = 48000.0, float amplitude = 0.5f)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 24, {}, 0));

    const auto length = (int) rate;
    juce::AudioBuffer<float> data (1, length);
    for (int i = 0; i < length; ++i)
        data.setSample (0, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

    writer->writeFromAudioSampleBuffer (data, 0, length);
}

/** Magnitude of one frequency in a block of samples (Goertzel), as a sine amplitude. */
inline double toneAmplitude (const float* samples, int numSamples, double hz, double rate)
{
    const auto w = juce::MathConstants<double>::twoPi * hz / rate;
    const auto coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // A Hann window keeps the neighbouring layers' tones out of the bin.
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (numSamples - 1));
        const auto s0 = samples[i] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    const auto power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt (std::max (0.0, power)) / (numSamples * 0.5);
}

inline double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double) samples[i] * samples[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

/** Frequency from interpolated upward zero crossings. */
inline double measuredFrequency (const float* samples, int numSamples, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = 1; i < numSamples; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto at = (i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

/** A play head whose position the test sets. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

/** A processor on a scratch home with one synthetic bank of sines, one per layer (0 Hz
    leaves a layer without a file), prepared and with its layers loaded.
*/
class EngineRig
{
public:
    /** secondBankHz, when given, makes a second bank "Tones" ("Noise" index 1) to switch to. */
    explicit EngineRig (std::vector<double> layerHz = { 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 },
                        double rate = 48000.0, int block = 256, int outputs = 2,
                        std::vector<double> secondBankHz = {})
        : sampleRate (rate), blockSize (block)
    {
        {
            // A first processor creates the banks folder; the next one finds the bank by scan.
            MurloProcessor probe;
            banksFolder = probe.settings.getSamplesFolder();
        }

        auto writeBank = [this] (const juce::String& name, const std::vector<double>& hz)
        {
            const auto bank = banksFolder.getChildFile (name);
            bank.createDirectory();
            for (size_t k = 0; k < hz.size(); ++k)
                if (hz[k] > 0.0)
                    writeSine (bank.getChildFile ("layer" + juce::String ((int) k + 1) + ".wav"), hz[k]);
        };

        writeBank ("Sines", layerHz);

        if (! secondBankHz.empty())
            writeBank ("Tones", secondBankHz);

        processor = std::make_unique<MurloProcessor>();
        seed (*processor);

        if (outputs == 1)
        {
            auto layout = processor->getBusesLayout();
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
            processor->setBusesLayout (layout);
        }

        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        buffer.setSize (2, block);

        // A one-sample block starts the loader threads, so no layer can take its data over
        // before the next block: two rigs built alike then play alike.
        process ({}, 1);
        waitForLoaders();
        process();
    }

    /** Makes every random source repeatable, so two rigs render the same samples. */
    static void seed (MurloProcessor& p)
    {
        p.driftRandom.setSeed (1);
        p.driftLfoLeft.setSeed (2);
        p.driftLfoRight.setSeed (3);
        p.fuzzLfo.setSeed (4);
        p.fuzzRateLfo.setSeed (5);
        p.tripLfo.setRandomSeed (6);
        p.modulatedDelay.getWander().setSeed (7);
        for (int k = 0; k < murlo::numLayers; ++k)
            p.layers[(size_t) k].setRandomSeed (10 + k);
    }

    /** Waits until every layer's loader has finished, so that the next block takes every
        result over at once. Blocks of one sample are processed only while some layer still
        needs the audio thread (a request to hand over, an old sound to fade out before its
        successor comes in). */
    void waitForLoaders()
    {
        for (int attempt = 0; attempt < 20000; ++attempt)
        {
            bool waiting = false, needsBlocks = false;

            for (auto& layer : processor->layers)
            {
                if (! layer.isLoading())
                    continue;

                if (layer.getLoadState() == 1 || (layer.hasLoadResult() && layer.isPlaying()))
                    needsBlocks = true;
                else if (! layer.hasLoadResult())
                    waiting = true;

                layer.wakeLoader();
            }

            if (needsBlocks)
                process ({}, 1);

            if (waiting)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            else if (! needsBlocks)
                return;
        }
    }

    void set (int index, float normalised) { processor->parameters[(size_t) index]->setValue (normalised); }

    /** One block; returns the buffer the processor wrote. */
    juce::AudioBuffer<float>& process (juce::MidiBuffer midi = {}, int numSamples = -1)
    {
        const auto n = numSamples < 0 ? blockSize : numSamples;
        buffer.setSize (processor->getTotalNumOutputChannels(), n, false, false, true);
        processor->processBlock (buffer, midi);
        return buffer;
    }

    /** Renders @p seconds and returns channel 0 (or 1) of all of it. */
    std::vector<float> render (double seconds, int channel = 0)
    {
        std::vector<float> out;
        const auto total = (int) (seconds * sampleRate);
        while ((int) out.size() < total)
        {
            auto& b = process();
            const auto* data = b.getReadPointer (std::min (channel, b.getNumChannels() - 1));
            out.insert (out.end(), data, data + b.getNumSamples());
        }
        out.resize ((size_t) total);
        return out;
    }

    ScratchHome home;
    juce::File banksFolder;
    double sampleRate;
    int blockSize;
    std::unique_ptr<MurloProcessor> processor;
    juce::AudioBuffer<float> buffer;
};

} // namespace murlo::test
