// A bank switch as the listener hears it: no click, no gap of silence while the new layers load.
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <cmath>

namespace
{
using murlo::test::EngineRig;
namespace P = murlo::param;

constexpr double rate = 48000.0;

float largestStep (const std::vector<float>& samples, size_t from, size_t to)
{
    float largest = 0.0f;
    for (auto i = std::max<size_t> (from, 1); i < to; ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}

size_t longestRunOfZeros (const std::vector<float>& samples, size_t from, size_t to)
{
    size_t longest = 0, run = 0;
    for (auto i = from; i < to; ++i)
    {
        run = samples[i] == 0.0f ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

struct SwitchCase
{
    const char* name;
    double crossfadeMs;   // the default 5000 ms keeps a loop seam crossfade running nearly always
    bool tripOn;          // "Trip" sweeping the selector through all eight layers
};

std::ostream& operator<< (std::ostream& os, const SwitchCase& c)
{
    return os << c.name << " (" << c.crossfadeMs << " ms crossfade" << (c.tripOn ? ", Trip on)" : ")");
}

class BankSwitch : public ::testing::TestWithParam<SwitchCase>
{
protected:
    /** Whole blocks, so that consecutive calls join without a gap. */
    static std::vector<float> renderBlocks (EngineRig& rig, int blocks, int channel)
    {
        std::vector<float> out;
        for (int block = 0; block < blocks; ++block)
        {
            const auto& b = rig.process();
            out.insert (out.end(), b.getReadPointer (channel), b.getReadPointer (channel) + b.getNumSamples());
        }
        return out;
    }

    static bool loading (EngineRig& rig)
    {
        for (auto& layer : rig.processor->layers)
            if (layer.isLoading())
                return true;
        return false;
    }

    /** Renders until every layer has its file, however long a busy machine takes to load. */
    static void renderUntilLoaded (EngineRig& rig)
    {
        for (int block = 0; block < 20000 && loading (rig); ++block)
        {
            rig.process();

            for (auto& layer : rig.processor->layers)
                layer.wakeLoader();

            juce::Thread::sleep (1);
        }

        ASSERT_FALSE (loading (rig)) << "a bank never came in";
    }
};

TEST_P (BankSwitch, NeverClicksNorFallsSilent)
{
    const auto& c = GetParam();

    // The second bank's tones are lower, so its own steps are smaller than the first's.
    EngineRig rig ({ 900.0, 800.0, 1000.0, 950.0, 850.0, 1000.0, 900.0, 800.0 }, rate, 256, 2,
                   { 500.0, 450.0, 550.0, 600.0, 400.0, 500.0, 450.0, 550.0 });

    for (auto& layer : rig.processor->layers)
        layer.setCrossfadeTime (c.crossfadeMs);

    if (c.tripOn)
    {
        rig.set (P::tripEnable, 1.0f);
        rig.set (P::tripSync, 0.0f);
        rig.set (P::tripSpeed, 0.75f);
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        renderBlocks (rig, 100, channel);   // settles the parameter changes above
        const auto before = renderBlocks (rig, 100, channel);

        // "Noise" to the second bank; the render keeps running while its files load. (The
        // audio thread would run in real time; here it waits while a loader works, so the
        // switch happens at a different place in the sound each time.)
        rig.set (P::noise, 1.0f / 199.0f);
        std::vector<float> after;

        for (int block = 0; block < 20000 && (block < 200 || loading (rig)); ++block)
        {
            const auto& b = rig.process();
            const auto* data = b.getReadPointer (channel);
            after.insert (after.end(), data, data + b.getNumSamples());

            if (loading (rig))
            {
                for (auto& layer : rig.processor->layers)
                    layer.wakeLoader();

                juce::Thread::sleep (1);
            }
        }

        ASSERT_EQ (rig.processor->currentBank.load(), 1);
        for (auto& layer : rig.processor->layers)
            ASSERT_FALSE (layer.isLoading()) << "the new bank never came in";

        const auto ownLargest = largestStep (before, 0, before.size());
        ASSERT_GT (ownLargest, 0.01f);

        // Across the seam between the two renders and the switch itself.
        std::vector<float> joined (before.end() - 1, before.end());
        joined.insert (joined.end(), after.begin(), after.end());
        EXPECT_LE (largestStep (joined, 0, joined.size()), ownLargest) << "channel " << channel;
        EXPECT_LE (longestRunOfZeros (joined, 0, joined.size()), (size_t) 2) << "channel " << channel;

        // Back to the first bank for the other channel's round: its "before" must be the first
        // bank's sound, so the round waits for the load rather than a fixed time.
        rig.set (P::noise, 0.0f);
        renderBlocks (rig, 2, channel);
        renderUntilLoaded (rig);
        renderBlocks (rig, 200, channel);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, BankSwitch, ::testing::Values (
    SwitchCase { "DefaultCrossfade", 5000.0, false },
    SwitchCase { "ShortCrossfade", 20.0, false },
    SwitchCase { "NoCrossfade", 0.0, false },
    SwitchCase { "TripSweepingAllLayers", 5000.0, true }),
    [] (const ::testing::TestParamInfo<SwitchCase>& info) { return std::string (info.param.name); });

} // namespace
