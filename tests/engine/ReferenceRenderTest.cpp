// The engine's sound held against renders made before its speed work: whatever is changed
// for speed must leave every output sample within -120 dBFS of these.
//
// One allowance: the full patch crushes to 8 bits, and a last-bit difference before the
// crusher can tip a value lying on a rounding edge into the neighbouring 8-bit step. Such a
// tip is a change of where the quantiser rounds, not of the sound; the full patch's samples
// may therefore differ by at most one 8-bit step, at no more than 1 in 5,000 samples. The same
// patch with the crusher at 24 bits holds the strict bound everywhere, so the arithmetic of
// the whole chain is still held to -120 dBFS.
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
    float roundingStep = 0.0f;   // a quantiser step that isolated samples may tip over; 0: none
};

constexpr float strictDifference = 1.0e-6f;   // -120 dBFS

// (x + 1) x 255 rounded: one 8-bit step is 2 / 255 of full scale; a little room for the
// envelope and soft clip after the crusher, which never raise a difference.
constexpr float eightBitStep = 2.0f / 255.0f * 1.001f;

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

    const auto roundingStep = GetParam().roundingStep;
    float worst = 0.0f;
    int worstAt = 0, tipped = 0;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < render.getNumSamples(); ++i)
        {
            auto d = std::abs (render.getSample (c, i) - reference.getSample (c, i));

            if (roundingStep > 0.0f && d > strictDifference)
            {
                ++tipped;
                EXPECT_LE (d, roundingStep) << "more than one rounding step apart at sample " << i;
                continue;
            }

            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }

    EXPECT_LE (tipped, 2 * render.getNumSamples() / 5000) << "too many samples off by a rounding step";

    // 24-bit storage at half level itself accounts for 2^-23, about -138 dBFS.
    const auto worstDb = worst > 0.0f ? 20.0 * std::log10 ((double) worst) : -400.0;
    EXPECT_LT (worstDb, -120.0) << "largest difference at sample " << worstAt;
}

INSTANTIATE_TEST_SUITE_P (Patches, ReferenceRender, ::testing::Values (
    ReferenceCase { "FullPatch", murlo::test::patches::full, eightBitStep },
    ReferenceCase { "FullPatchFineCrusher", murlo::test::patches::fullFineCrusher },
    ReferenceCase { "DefaultPatch", murlo::test::patches::byDefault }),
    [] (const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string (info.param.name); });

} // namespace
