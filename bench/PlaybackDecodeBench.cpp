// Decode cost of one layer file, and the time a bank switch takes until all eight layers
// play: 30 s of stereo 48 kHz per file, as the factory banks ship.
#include <benchmark/benchmark.h>

#include "engine/KxwFormat.h"
#include "engine/Playback.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int seconds = 30;

/** Filtered noise at the factory level, so FLAC works as hard as on the real layers. */
juce::AudioBuffer<float> makeTexture (int seed)
{
    juce::AudioBuffer<float> signal (2, seconds * (int) rate);
    juce::Random random (seed);

    for (int c = 0; c < 2; ++c)
    {
        float low = 0.0f;

        for (int k = 0; k < signal.getNumSamples(); ++k)
        {
            low += 0.2f * (random.nextFloat() * 2.0f - 1.0f - low);
            signal.setSample (c, k, 0.15f * low);
        }
    }

    return signal;
}

juce::MemoryBlock encode (const juce::AudioBuffer<float>& signal, juce::AudioFormat& format, int bits, int quality)
{
    juce::MemoryBlock bytes;
    auto* stream = new juce::MemoryOutputStream (bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, rate, 2, bits, {}, quality));
    writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
    writer.reset();
    return bytes;
}

struct Files
{
    Files()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("murlo-decode-bench", "", false);
        folder.createDirectory();
        juce::FlacAudioFormat flac;
        juce::WavAudioFormat wav;

        for (int i = 0; i < 8; ++i)
        {
            const auto signal = makeTexture (i + 1);
            const auto flacBytes = encode (signal, flac, 16, 1);
            const auto image = orrin::kxw::encode (flacBytes.getData(), flacBytes.getSize(), orrin::kxw::PayloadKind::flac);
            kxw[i] = folder.getChildFile ("layer" + juce::String (i) + ".kxw");
            kxw[i].replaceWithData (image.getData(), image.getSize());

            const auto wavBytes = encode (signal, wav, 16, 0);
            wavFiles[i] = folder.getChildFile ("layer" + juce::String (i) + ".wav");
            wavFiles[i].replaceWithData (wavBytes.getData(), wavBytes.getSize());
        }
    }

    ~Files() { folder.deleteRecursively(); }

    juce::File folder, kxw[8], wavFiles[8];
};

Files& files()
{
    static Files instance;
    return instance;
}

/** What the loader does with one file, without the thread around it. */
void decodeWhole (const juce::File& file, juce::AudioFormatManager& formats, juce::AudioBuffer<float>& into)
{
    std::unique_ptr<juce::AudioFormatReader> reader;

    if (file.getFileExtension() == ".kxw")
        reader.reset (formats.createReaderFor (orrin::kxw::openDecodedStream (file)));
    else
        reader.reset (formats.createReaderFor (file));

    into.setSize (2, (int) reader->lengthInSamples, false, false, true);
    reader->read (&into, 0, (int) reader->lengthInSamples, 0, true, true);
}

void BM_DecodeKxwFlac (benchmark::State& state)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::AudioBuffer<float> buffer;
    const auto file = files().kxw[0];

    for (auto _ : state)
    {
        decodeWhole (file, formats, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["MB"] = (double) file.getSize() / 1.0e6;
}
BENCHMARK (BM_DecodeKxwFlac)->Unit (benchmark::kMillisecond);

/** The container alone: read, unscramble and check the ".kxw" image. */
void BM_UnwrapKxw (benchmark::State& state)
{
    const auto file = files().kxw[0];

    for (auto _ : state)
        benchmark::DoNotOptimize (orrin::kxw::openDecodedStream (file));
}
BENCHMARK (BM_UnwrapKxw)->Unit (benchmark::kMillisecond);

void BM_DecodeWav (benchmark::State& state)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::AudioBuffer<float> buffer;
    const auto file = files().wavFiles[0];

    for (auto _ : state)
    {
        decodeWhole (file, formats, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["MB"] = (double) file.getSize() / 1.0e6;
}
BENCHMARK (BM_DecodeWav)->Unit (benchmark::kMillisecond);

/** From the bank switch until every layer plays: eight loader threads in parallel, the
    audio side pulling one sample per layer as a block would. */
void bankSwitch (benchmark::State& state, const juce::File (&sources)[8])
{
    std::vector<std::unique_ptr<orrin::Playback>> layers;

    for (int i = 0; i < 8; ++i)
    {
        layers.push_back (std::make_unique<orrin::Playback>());
        layers.back()->prepare (rate);
    }

    for (auto _ : state)
    {
        for (int i = 0; i < 8; ++i)
            layers[(size_t) i]->requestLoad (sources[i]);

        for (bool allPlaying = false; ! allPlaying;)
        {
            allPlaying = true;

            for (auto& layer : layers)
            {
                layer->getNextSample (0);
                layer->getNextSample (1);
                allPlaying = allPlaying && layer->isPlaying();
            }

            // A host's audio thread wakes once per block; spinning here would only steal
            // a core from the loaders.
            if (! allPlaying)
                juce::Thread::sleep (1);
        }
    }
}

void BM_BankSwitchEightKxwLayers (benchmark::State& state) { bankSwitch (state, files().kxw); }
BENCHMARK (BM_BankSwitchEightKxwLayers)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_BankSwitchEightWavLayers (benchmark::State& state) { bankSwitch (state, files().wavFiles); }
BENCHMARK (BM_BankSwitchEightWavLayers)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace
