#include <gtest/gtest.h>

#include "engine/EngineTestRig.h"
#include "support/CaseNames.h"
#include "tests/clap/MurloPlugInFile.h"
#include "tools/testhost/ClapGuiSession.h"
#include "tools/testhost/RealTimeAudio.h"

#include <ostream>

// The editor open while the instrument plays, as in a DAW: our host's audio thread runs a held
// note through the plug-in file in real time, and the panel shows the engine at work — the
// filter face draws the curve of the engine's filter, and only the playing layer's light glows
// (before the engine has run, every light shows full).

using namespace murlo::testhost;

namespace
{
/** Where the panel shows them, at scale 1. */
constexpr int filterX = 704, filterY = 146, filterWidth = 80, filterHeight = 44;
constexpr int ledX = 332, ledStep = 50, ledY = 485, ledSize = 17, layers = 8;

/** The curve's fill, 0x3d6a8e, at any opacity over a neutral face: the blue rises above the
    red, and the green sits the same share of the way between them as in the fill itself. */
bool isCurveFill (uint32_t rgb)
{
    const int r = (int) (rgb >> 16) & 0xff, g = (int) (rgb >> 8) & 0xff, b = (int) rgb & 0xff;
    constexpr double fillShare = (0x6a - 0x3d) / (double) (0x8e - 0x3d);
    if (b - r < 0x18)
        return false;
    return std::abs ((g - r) / (double) (b - r) - fillShare) < 0.08;
}

/** A lit layer light is bright orange; an unlit one dark brown, its rim grey. */
bool isLitLed (uint32_t rgb)
{
    const int r = (int) (rgb >> 16) & 0xff, b = (int) rgb & 0xff;
    return r >= 0xa0 && r - b >= 0x60;
}

int countPixels (const RgbImage& image, int x0, int y0, int width, int height, bool (*matches) (uint32_t))
{
    int count = 0;
    for (int y = y0; y < std::min (y0 + height, image.height); ++y)
        for (int x = x0; x < std::min (x0 + width, image.width); ++x)
            count += matches (image.pixel (x, y)) ? 1 : 0;
    return count;
}

/** Which layers' lights glow, as a string of '1' and '0' from layer 1 on. */
std::string litLeds (const RgbImage& image)
{
    std::string lit;
    for (int i = 0; i < layers; ++i)
        lit += countPixels (image, ledX + ledStep * i, ledY, ledSize, ledSize, isLitLed) >= 12 ? '1' : '0';
    return lit;
}

/** The selector at its start plays the first layer alone. */
const std::string firstLayerAlone = "10000000";

/** The fill in a narrow strip inside the face's left or right edge. */
int fillAtEdge (const RgbImage& image, bool left)
{
    constexpr int inset = 5, strip = 3;
    const auto x = left ? filterX + inset : filterX + filterWidth - inset - strip;
    return countPixels (image, x, filterY, strip, filterHeight, isCurveFill);
}

/** A tenth of the face: the curve fills far more than its stroke would. */
bool showsTheFilterCurve (const RgbImage& image)
{
    return countPixels (image, filterX, filterY, filterWidth, filterHeight, isCurveFill) > filterWidth * filterHeight / 10;
}

/** Written for looking at when MURLO_SNAPSHOT_DIR is set, else nowhere. */
void keepScreenshot (const RgbImage& image, const std::string& name)
{
    if (const auto* folder = std::getenv ("MURLO_SNAPSHOT_DIR"); folder != nullptr && *folder != '\0')
    {
        juce::File (folder).createDirectory();
        EXPECT_TRUE (writePng (juce::File (folder).getChildFile (name + ".png").getFullPathName().toStdString(), image));
    }
}

struct FilterCase
{
    const char* filterType;
    bool passesLows;   // the curve fills the face's left (low) side, not its right
};

std::ostream& operator<< (std::ostream& out, const FilterCase& c) { return out << c.filterType; }

class EditorWhilePlaying : public ::testing::TestWithParam<FilterCase>
{
protected:
    void SetUp() override
    {
        // A bank of sines, one per layer, where the plug-in looks for its banks.
        MurloProcessor probe;   // same environment as the plug-in: same banks folder
        const auto bank = probe.settings.getSamplesFolder().getChildFile ("Sines");
        bank.createDirectory();
        for (int k = 0; k < layers; ++k)
            murlo::test::writeSine (bank.getChildFile ("layer" + juce::String (k + 1) + ".wav"), 220.0 * (k + 1));
    }

    void set (const std::string& name, const std::string& text)
    {
        const auto param = session->findParam (name);
        ASSERT_TRUE (param.has_value()) << name;
        const auto value = session->textToValue (param->id, text);
        ASSERT_TRUE (value.has_value()) << name << " = " << text;
        session->setParam (param->id, *value);
    }

    murlo::test::ScratchHome home;   // first: the plug-in reads its folders from here
    std::unique_ptr<ClapHostSession> session;
};
} // namespace

TEST_P (EditorWhilePlaying, ShowsTheFilterCurveAndThePlayingLayers)
{
    session = murlo::test::createMurlo();
    set ("Filter Type", GetParam().filterType);
    set ("Filter Cutoff", "1.0kHz");   // mid-face, so low- and high-pass both draw inside it
    set ("Selector", "0%");

    RenderSettings play;
    play.notes.push_back ({ 0.0, 60, 0.8, 3600.0 });   // held for as long as the test runs
    std::string error;
    ASSERT_TRUE (session->startAudioThread (play, false, error)) << error;
    EXPECT_TRUE (session->setParam (session->findParam ("Filter Type")->id, 0.0).empty());
    EXPECT_FALSE (session->activate (48000.0, 1, 256)) << "no second activation under a playing thread";

    ClapGuiSession gui (*session);
    ASSERT_TRUE (gui.open (std::nullopt, error)) << error;

    RgbImage picture;
    const auto shown = gui.pumpUntil ([&]
    {
        picture = gui.window().capture();
        return showsTheFilterCurve (picture) && litLeds (picture) == firstLayerAlone;
    }, murlo::test::panelWaitSeconds);
    keepScreenshot (picture, "editor-playing-" + murlo::test::caseName (GetParam().filterType));

    EXPECT_TRUE (showsTheFilterCurve (picture)) << "filter face pixels of the curve's fill: "
        << countPixels (picture, filterX, filterY, filterWidth, filterHeight, isCurveFill);
    EXPECT_EQ (litLeds (picture), firstLayerAlone);
    EXPECT_TRUE (shown);

    // The curve has the chosen type's shape: the side it passes is filled, the other is not.
    const auto low = fillAtEdge (picture, true), high = fillAtEdge (picture, false);
    EXPECT_GT (GetParam().passesLows ? low : high, 0) << "fill at the low edge " << low << ", at the high edge " << high;
    EXPECT_EQ (GetParam().passesLows ? high : low, 0) << "fill at the low edge " << low << ", at the high edge " << high;

    ASSERT_NE (session->audioThread(), nullptr);
    EXPECT_GT (session->audioThread()->framesPlayed(), 0u);
    EXPECT_EQ (session->audioThread()->processErrors(), 0);

    // As a DAW closes: processing ends on the audio thread before the editor goes.
    session->stopAudioThread();
    EXPECT_FALSE (session->isActive());
    gui.close();
}

INSTANTIATE_TEST_SUITE_P (FilterTypes, EditorWhilePlaying,
                          ::testing::Values (FilterCase { "LowPass 2-pole", true }, FilterCase { "HighPass 4-pole", false }),
                          murlo::test::NameFromDescription {});
