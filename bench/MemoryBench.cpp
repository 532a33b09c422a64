#include <benchmark/benchmark.h>

#include "engine/KxwFormat.h"
#include "engine/SampleCache.h"
#include "processor/MurloProcessor.h"
#include "tests/support/ScratchHome.h"

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int numBanks = 6;

/** Resident memory of this process in MiB, as the kernel counts it. */
double residentMiB()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;

    return 0.0;
}

/** A bank the size of a factory one, in the factory's form: eight 30-second stereo layers at
    48 kHz (about 88 MiB once decoded to floats), as ".kxw" files around 16-bit WAV, with
    noise in them. */
void writeFactorySizedBank (const juce::File& bank, int seed)
{
    bank.createDirectory();
    constexpr int rate = 48000, frames = 30 * rate;
    juce::Random random (seed);

    for (int k = 0; k < 8; ++k)
    {
        juce::AudioBuffer<float> data (2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                data.setSample (c, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));

        juce::MemoryBlock wavBytes;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (wavBytes, false), rate, 2, 16, {}, 0));
            writer->writeFromAudioSampleBuffer (data, 0, frames);
        }

        const auto image = orrin::kxw::encode (wavBytes.getData(), wavBytes.getSize(), orrin::kxw::PayloadKind::wav);
        bank.getChildFile ("layer" + juce::String (k + 1) + ".kxw").replaceWithData (image.getData(), image.getSize());
    }
}

/** The banks folder of a scratch home, with factory-sized banks "Bank 1" ... */
juce::File writeBanks (int count)
{
    MurloProcessor probe;
    const auto folder = probe.settings.getSamplesFolder();

    for (int b = 0; b < count; ++b)
        writeFactorySizedBank (folder.getChildFile ("Bank " + juce::String (b + 1)), 7 + b);

    return folder;
}

bool anyLayerLoading (MurloProcessor& processor)
{
    for (auto& layer : processor.layers)
        if (layer.isLoading())
            return true;
    return false;
}

/** Plays blocks (as a host would, with time between them) until every layer has its sample. */
void playUntilLoaded (MurloProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;

    for (int block = 0; block < 100000 && (block < 2 || anyLayerLoading (processor)); ++block)
    {
        processor.processBlock (buffer, midi);
        if (anyLayerLoading (processor))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

/** Waits (at most ten seconds) until the loaders have let go of every sample no layer plays. */
void waitForLiveSamples (int expected)
{
    const auto cache = orrin::SampleCache::acquire();

    for (int i = 0; i < 10000 && cache->getNumLiveSamples() != expected; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

/** MiB of decoded sample data the layers of these instances hold, each sample counted once. */
double decodedMiB (const std::vector<std::unique_ptr<MurloProcessor>>& instances)
{
    std::set<const orrin::DecodedSample*> samples;

    for (auto& processor : instances)
        for (auto& layer : processor->layers)
            if (auto* sample = layer.getDecodedSample())
                samples.insert (sample);

    double bytes = 0.0;

    for (auto* sample : samples)
        bytes += (double) sample->data.getNumChannels() * sample->length * sizeof (float);

    return bytes / (1024.0 * 1024.0);
}

/** Sets the "Noise" choice; the next block starts loading that bank. */
void chooseBank (MurloProcessor& processor, int bank)
{
    auto* noise = processor.parameters[(size_t) ParameterIndex::noise];
    noise->setValue ((float) bank / (float) (noise->getNumSteps() - 1));
}

std::unique_ptr<MurloProcessor> makeInstanceOnBank (int bank, juce::AudioBuffer<float>& buffer)
{
    auto processor = std::make_unique<MurloProcessor>();

    // Chosen before preparing: the first engine update loads that bank straight away.
    chooseBank (*processor, bank);
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    playUntilLoaded (*processor, buffer);
    return processor;
}

/** Eight plug-in instances on one factory-sized bank, all loaded: resident memory of the
    whole process (the figure a host pays), and what each instance adds. */
void eightInstancesOnOneBank (benchmark::State& state)
{
    murlo::test::ScratchHome home;
    writeBanks (1);

    for (auto _ : state)
    {
        const auto before = residentMiB();
        std::vector<std::unique_ptr<MurloProcessor>> instances;
        juce::AudioBuffer<float> buffer (2, 256);
        double afterFirst = 0.0;

        for (int n = 0; n < 8; ++n)
        {
            instances.push_back (makeInstanceOnBank (0, buffer));

            if (n == 0)
                afterFirst = residentMiB();
        }

        const auto after = residentMiB();
        state.counters["resident_MiB"] = after;
        state.counters["first_instance_MiB"] = afterFirst - before;
        state.counters["each_further_MiB"] = (after - afterFirst) / 7.0;
    }
}

/** Eight instances over six factory-sized banks (two banks with two instances each): what
    each instance costs beyond the decoded samples of the banks they play. */
void eightInstancesOverSixBanks (benchmark::State& state)
{
    murlo::test::ScratchHome home;
    writeBanks (numBanks);

    for (auto _ : state)
    {
        const auto before = residentMiB();
        std::vector<std::unique_ptr<MurloProcessor>> instances;
        juce::AudioBuffer<float> buffer (2, 256);

        for (int n = 0; n < 8; ++n)
            instances.push_back (makeInstanceOnBank (n % numBanks, buffer));

        waitForLiveSamples (numBanks * 8);

        const auto after = residentMiB();
        const auto samples = decodedMiB (instances);
        state.counters["resident_MiB"] = after;
        state.counters["samples_MiB"] = samples;
        state.counters["per_instance_beyond_samples_MiB"] = (after - before - samples) / 8.0;
    }
}

/** One instance switched from bank to bank a hundred times, each switch played until the new
    bank has loaded and the old one is let go: resident memory after the switches against
    that after the first bank had loaded (both hold one bank's samples). */
void residentMemoryAfterBankSwitches (benchmark::State& state)
{
    murlo::test::ScratchHome home;
    writeBanks (numBanks);

    for (auto _ : state)
    {
        const auto before = residentMiB();
        juce::AudioBuffer<float> buffer (2, 256);
        std::vector<std::unique_ptr<MurloProcessor>> instance;
        instance.push_back (makeInstanceOnBank (0, buffer));
        auto& processor = *instance.front();
        waitForLiveSamples (8);
        const auto afterFirstBank = residentMiB();

        for (int switches = 1; switches <= 100; ++switches)
        {
            chooseBank (processor, switches % numBanks);
            playUntilLoaded (processor, buffer);
            waitForLiveSamples (8);
        }

        const auto after = residentMiB();
        state.counters["resident_MiB"] = after;
        state.counters["samples_MiB"] = decodedMiB (instance);
        state.counters["first_bank_MiB"] = afterFirstBank - before;
        state.counters["growth_over_first_bank_MiB"] = after - afterFirstBank;
    }
}
} // namespace

BENCHMARK (eightInstancesOnOneBank)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (eightInstancesOverSixBanks)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (residentMemoryAfterBankSwitches)->Iterations (1)->Unit (benchmark::kMillisecond);
