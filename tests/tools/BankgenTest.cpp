// The factory bank generator: loopable, level-matched layers and well-behaved bank folders.
#include <gtest/gtest.h>

#include "BankWriter.h"
#include "SeamlessLoop.h"
#include "engine/KxwFormat.h"
#include "processor/FactoryNames.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <set>
#include "support/UniqueTempFolder.h"

namespace
{
using namespace bankgen;

// Sample rate for every render here; at this rate a 2 second loop is the 96000 samples checked
// below.
constexpr double rate = 48000.0;

/** The largest step between neighbouring samples that the signal itself makes, ignoring
    the rarest 0.1 percent (single crackles). */
float typicalLargeStep (const float* data, int length)
{
    // One absolute difference for each pair of neighbouring samples, so length samples give length
    // - 1 steps.
    std::vector<float> steps;

    for (int k = 1; k < length; ++k)
        steps.push_back (std::abs (data[k] - data[k - 1]));

    // Picks the step at 99.9 percent of the sorted order; for 96000 samples that is index 95999 *
    // 999 / 1000 = 95903, and nth_element puts the value belonging there without sorting the rest.
    const auto at = steps.begin() + (std::ptrdiff_t) (steps.size() * 999 / 1000);
    std::nth_element (steps.begin(), at, steps.end());
    return *at;
}

// For every layer of every factory bank, the jump from the last sample back to the first must be
// no larger than the large steps the signal already makes inside the loop.
TEST (Bankgen, EveryTextureLoopsWithoutAJumpAtTheSeam)
{
    for (const auto& bank : factoryBanks())
    {
        for (const auto& recipe : bank.layers)
        {
            // A 2.0 second loop at 48 kHz, which the sample count check below pins at 96000 frames
            // of stereo.
            const auto layer = renderLoopableLayer (recipe, rate, 2.0, 0.25);
            ASSERT_EQ (layer.getNumChannels(), 2);
            ASSERT_EQ (layer.getNumSamples(), 96000);

            for (int c = 0; c < 2; ++c)
            {
                const auto* data = layer.getReadPointer (c);
                const auto n = layer.getNumSamples();
                const auto seamJump = std::abs (data[0] - data[n - 1]);
                EXPECT_LE (seamJump, typicalLargeStep (data, n))
                    << bank.name << " / " << recipe.name << " channel " << c;
            }
        }
    }
}

// Worked example of the fold: a 150-sample ramp folded to a 100-sample loop with a 50-sample seam.
// Over the first 50 samples the overhang sample k + 100 fades out with cos and the original sample
// k fades in with sin over a quarter turn, so at k = 25 both weights are at pi/4.
TEST (Bankgen, FoldedSeamContinuesTheRenderedSignal)
{
    // A ramp rendered past the loop end: after folding, the last loop sample leads into the
    // first one exactly as the original led into the overhang.
    juce::AudioBuffer<float> rendered (1, 150);

    for (int k = 0; k < 150; ++k)
        rendered.setSample (0, k, (float) k);

    const auto loop = foldSeam (rendered, 100, 50);
    // The loop's end is untouched, so it still runs 99 into the blended start at 100.
    EXPECT_FLOAT_EQ (loop.getSample (0, 99), 99.0f);
    EXPECT_FLOAT_EQ (loop.getSample (0, 0), 100.0f);     // all overhang
    EXPECT_FLOAT_EQ (loop.getSample (0, 50), 50.0f);     // past the fade: the original
    EXPECT_FLOAT_EQ (loop.getSample (0, 25), 25.0f * std::sin (0.785398f) + 125.0f * std::cos (0.785398f));
}

TEST (Bankgen, LayersSitAtALowLevelWithHeadroomAndAreRepeatable)
{
    // The first layer of the first bank, rendered twice with the same settings.
    const auto& recipe = factoryBanks().front().layers[0];
    const auto a = renderLoopableLayer (recipe, rate, 1.0, 0.1);
    const auto b = renderLoopableLayer (recipe, rate, 1.0, 0.1);

    for (int c = 0; c < 2; ++c)
    {
        // Peak at most 0.5 with a tiny tolerance for rounding, RMS between 0.01 and 0.1, and the
        // two renders equal sample for sample so a render is repeatable.
        EXPECT_LE (a.getMagnitude (c, 0, a.getNumSamples()), 0.5f + 1.0e-6f);
        EXPECT_GT (a.getRMSLevel (c, 0, a.getNumSamples()), 0.01f);
        EXPECT_LT (a.getRMSLevel (c, 0, a.getNumSamples()), 0.1f);
        EXPECT_TRUE (std::equal (a.getReadPointer (c), a.getReadPointer (c) + a.getNumSamples(), b.getReadPointer (c)));
    }
}

TEST (Bankgen, CatalogueHoldsTheRequiredBanks)
{
    // A set, so a bank name listed twice counts once toward the six required.
    std::set<juce::String> names;

    for (const auto& bank : factoryBanks())
        names.insert (bank.name);

    EXPECT_GE (names.size(), 6u);
    // Built from the name's character data and length; the name must be 17 characters long and
    // present exactly once.
    const juce::String factoryBank (murloFactory::factoryBankName.data(), murloFactory::factoryBankName.size());
    EXPECT_EQ (factoryBank.length(), 17);
    EXPECT_EQ (names.count (factoryBank), 1u);
    EXPECT_EQ (names.count ("Vellor"), 1u);
}

// Each test gets a fresh temporary folder, removed again in TearDown, and short 1 second loops
// with 0.1 second seams so writing a bank stays quick.
class BankgenFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = murlo::test::createUniqueTempFolder ("murlo-bankgen-test");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        options.loopSeconds = 1.0;
        options.seamSeconds = 0.1;
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
    WriteOptions options;
};

// Writes the last bank and checks its picture loads as an image and its text is not empty, then
// that the first eight layers decode to 48 kHz stereo of 48000 frames, one second at the options'
// loop length.
TEST_F (BankgenFolder, WritesDecodableLayersPictureAndTextThenSkipsWhenCurrent)
{
    const auto& bank = factoryBanks().back();
    ASSERT_EQ (writeBank (bank, folder, options), BankOutcome::written);

    const auto bankFolder = folder.getChildFile (bank.name);
    EXPECT_TRUE (bankFolder.getChildFile (bank.name + ".jpg").existsAsFile());
    EXPECT_TRUE (bankFolder.getChildFile (bank.name + ".txt").loadFileAsString().isNotEmpty());
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (bankFolder.getChildFile (bank.name + ".jpg")).isValid());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (int i = 0; i < 8; ++i)
    {
        const auto file = bankFolder.getChildFile (layerFileName (i, bank.layers[(size_t) i]));
        // Layers are stored in the KXW form; openDecodedStream yields a stream the basic formats
        // can read, and createReaderFor below takes it over.
        auto stream = orrin::kxw::openDecodedStream (file);
        ASSERT_NE (stream, nullptr) << file.getFileName();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));
        ASSERT_NE (reader, nullptr) << file.getFileName();
        EXPECT_EQ (reader->sampleRate, rate);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->lengthInSamples, 48000);
    }

    const auto written = bankFolder.getChildFile (layerFileName (0, bank.layers[0])).getLastModificationTime();
    // A second write with unchanged options must report upToDate and leave the layer file's
    // modification time as it was.
    EXPECT_EQ (writeBank (bank, folder, options), BankOutcome::upToDate);
    EXPECT_EQ (bankFolder.getChildFile (layerFileName (0, bank.layers[0])).getLastModificationTime(), written);

    // Changing any option makes the existing bank stale, so the same call writes it again.
    options.loopSeconds = 2.0;   // other options: our bank, regenerated
    EXPECT_EQ (writeBank (bank, folder, options), BankOutcome::written);
}

// A folder with the bank's name that the generator did not make is reported as foreign; the user's
// only file must stay there with its content unchanged.
TEST_F (BankgenFolder, NeverTouchesAUserFolderOfTheSameName)
{
    const auto& bank = factoryBanks().front();
    const auto mine = folder.getChildFile (bank.name);
    ASSERT_TRUE (mine.createDirectory().wasOk());
    ASSERT_TRUE (mine.getChildFile ("my take.wav").replaceWithText ("mine"));

    EXPECT_EQ (writeBank (bank, folder, options), BankOutcome::foreign);
    EXPECT_EQ (mine.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    EXPECT_EQ (mine.getChildFile ("my take.wav").loadFileAsString(), "mine");
}

// A stamp file reading "incomplete" marks an interrupted earlier run, so the bank is written again
// rather than treated as current or foreign.
TEST_F (BankgenFolder, InterruptedRunIsRedone)
{
    const auto& bank = factoryBanks().front();
    const auto bankFolder = folder.getChildFile (bank.name);
    ASSERT_TRUE (bankFolder.createDirectory().wasOk());
    bankFolder.getChildFile (stampFileName).replaceWithText ("incomplete\n");

    EXPECT_EQ (writeBank (bank, folder, options), BankOutcome::written);
}

} // namespace
