// The engine's sound held against renders made before its speed work: whatever is changed
// for speed must leave every output sample within -120 dBFS of these.
//
// The references are 24-bit FLAC files of 10 s of both channels, stored at half level (soft
// clip may go a little above full scale). To make them again after a deliberate change of
// the sound, run this test once with MURLO_WRITE_REFERENCE_RENDERS=1 and commit the files.
#include <gtest/gtest.h>

#include "EnginePatches.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double rate = 48000.0;
constexpr double seconds = 10.0;
constexpr float storedScale = 0.5f;

/** 10 s of a patch from a freshly built, seeded rig, both channels. */
juce::AudioBuffer<float> renderPatch (void (*patch) (murlo::test::EngineRig&))
{
    murlo::test::EngineRig rig (murlo::test::patches::eightTones, rate, 256);
    patch (rig);

    const auto total = (int) (seconds * rate);
    juce::AudioBuffer<float> out (2, total);

    for (int start = 0; start < total; start += 256)
    {
        const auto& block = rig.process();
        const auto n = std::min (256, total - start);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }

    return out;
}

juce::File referenceFile (const juce::String& name)
{
    return juce::File (MURLO_SOURCE_DIR "/tests/engine/reference").getChildFile (name + ".flac");
}

void writeReference (const juce::File& file, const juce::AudioBuffer<float>& render)
{
    juce::AudioBuffer<float> scaled (render);
    scaled.applyGain (storedScale);
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        flac.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 8));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (scaled, 0, scaled.getNumSamples());
}

juce::AudioBuffer<float> readReference (const juce::File& file)
{
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatReader> reader (flac.createReaderFor (new juce::FileInputStream (file), true));
    juce::AudioBuffer<float> data;

    if (reader == nullptr)
        return data;

    data.setSize (2, (int) reader->lengthInSamples);
    reader->read (&data, 0, data.getNumSamples(), 0, true, true);
    data.applyGain (1.0f / storedScale);
    return data;
}

struct ReferenceCase
{
    const char* name;
    void (*patch) (murlo::test::EngineRig&);
};

std::ostream& operator<< (std::ostream& os, const ReferenceCase& c) { return os << c.name; }

class ReferenceRender : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P (ReferenceRender, StaysWithin120DecibelsOfTheReference)
{
    const auto render = renderPatch (GetParam().patch);
    const auto file = referenceFile (GetParam().name);

    if (std::getenv ("MURLO_WRITE_REFERENCE_RENDERS") != nullptr)
    {
        writeReference (file, render);
        GTEST_SKIP() << "wrote " << file.getFullPathName();
    }

    const auto reference = readReference (file);
    ASSERT_EQ (reference.getNumSamples(), render.getNumSamples()) << file.getFullPathName();

    // The reference holds the sound, not silence.
    EXPECT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.05f);

    float worst = 0.0f;
    int worstAt = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < render.getNumSamples(); ++i)
            if (const auto d = std::abs (render.getSample (c, i) - reference.getSample (c, i)); d > worst)
            {
                worst = d;
                worstAt = i;
            }

    // 24-bit storage at half level itself accounts for 2^-23, about -138 dBFS.
    const auto worstDb = worst > 0.0f ? 20.0 * std::log10 ((double) worst) : -400.0;
    EXPECT_LT (worstDb, -120.0) << "largest difference at sample " << worstAt;
}

INSTANTIATE_TEST_SUITE_P (Patches, ReferenceRender, ::testing::Values (
    ReferenceCase { "FullPatch", murlo::test::patches::full },
    ReferenceCase { "DefaultPatch", murlo::test::patches::byDefault }),
    [] (const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string (info.param.name); });

} // namespace
