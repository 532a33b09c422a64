#include <benchmark/benchmark.h>

#include "processor/MurloProcessor.h"
#include "tests/support/ScratchHome.h"

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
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

/** A bank the size of a factory one: eight 30-second stereo layers at 48 kHz (about 88 MiB
    once decoded to floats), as 16-bit WAV files with noise in them. */
void writeFactorySizedBank (const juce::File& bank)
{
    bank.createDirectory();
    constexpr int rate = 48000, frames = 30 * rate;
    juce::Random random (7);

    for (int k = 0; k < 8; ++k)
    {
        juce::AudioBuffer<float> data (2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                data.setSample (c, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));

        const auto file = bank.getChildFile ("layer" + juce::String (k + 1) + ".wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (data, 0, frames);
    }
}

bool anyLayerLoading (MurloProcessor& processor)
{
    for (auto& layer : processor.layers)
        if (layer.isLoading())
            return true;
    return false;
}

/** Eight plug-in instances on one factory-sized bank, all loaded: resident memory of the
    whole process (the figure a host pays), and what each instance adds. */
void eightInstancesOnOneBank (benchmark::State& state)
{
    murlo::test::ScratchHome home;
    {
        MurloProcessor probe;
        writeFactorySizedBank (probe.settings.getSamplesFolder().getChildFile ("Factory"));
    }

    for (auto _ : state)
    {
        const auto before = residentMiB();
        std::vector<std::unique_ptr<MurloProcessor>> instances;
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        double afterFirst = 0.0;

        for (int n = 0; n < 8; ++n)
        {
            auto& processor = *instances.emplace_back (std::make_unique<MurloProcessor>());
            processor.setRateAndBufferSizeDetails (48000.0, 256);
            processor.prepareToPlay (48000.0, 256);

            for (int block = 0; block < 100000 && (block < 2 || anyLayerLoading (processor)); ++block)
            {
                processor.processBlock (buffer, midi);
                if (anyLayerLoading (processor))
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            if (n == 0)
                afterFirst = residentMiB();
        }

        const auto after = residentMiB();
        state.counters["resident_MiB"] = after;
        state.counters["first_instance_MiB"] = afterFirst - before;
        state.counters["each_further_MiB"] = (after - afterFirst) / 7.0;
    }
}
} // namespace

BENCHMARK (eightInstancesOnOneBank)->Iterations (1)->Unit (benchmark::kMillisecond);
