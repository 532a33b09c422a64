// The block silence test against the plain definition it stands for: the largest std::abs
// of both channels (std::max passing over NaN) is zero.
#include "engine/SilenceCheck.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
bool plainSilence (const std::vector<float>& left, const std::vector<float>& right)
{
    auto any = 0.0f;

    for (size_t i = 0; i < left.size(); ++i)
        any = std::max (any, std::max (std::abs (left[i]), std::abs (right[i])));

    return any == 0.0f;
}

struct Probe
{
    float value;
    const char* name;
};
} // namespace

TEST (SilenceCheck, AgreesWithTheLargestMagnitudeEverywhere)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Probe probes[] = { { 0.0f, "zero" }, { -0.0f, "minus zero" }, { 1.0e-30f, "tiny" }, { -0.25f, "negative" },
                             { nan, "NaN" }, { std::numeric_limits<float>::infinity(), "infinity" },
                             { 1.0e-40f, "denormal" } };

    for (const bool denormalsAreZero : { false, true })
    {
        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;

        if (denormalsAreZero)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();

        for (const int n : { 0, 1, 7, 16, 33, 256 })
            for (const auto& probe : probes)
                for (int at = 0; at < n; at += std::max (1, n / 5))
                    for (const int channel : { 0, 1 })
                    {
                        std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, -0.0f);
                        (channel == 0 ? left : right)[(size_t) at] = probe.value;

                        // A NaN elsewhere must not hide the probe, nor count itself.
                        if (n > 3 && at != 2)
                            left[2] = nan;

                        const auto expected = denormalsAreZero && probe.value != 0.0f && std::abs (probe.value) < 1.0e-38f
                                                  ? true
                                                  : plainSilence (left, right);
                        EXPECT_EQ (murlo::isSilentStereo (left.data(), right.data(), n), expected)
                            << probe.name << " at " << at << " of " << n << " on channel " << channel
                            << (denormalsAreZero ? " (denormals are zero)" : "");
                    }
    }
}
