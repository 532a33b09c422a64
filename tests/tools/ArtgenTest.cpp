// The artwork generator: it draws the same bytes on every run (so the build and the compiler
// cache never see a change that is not one), refuses names it cannot draw, and lays the
// background's section frames where no other section's control sits on their edges.
#include <gtest/gtest.h>

#include <MurloBinaryData.h>
#include <juce_core/juce_core.h>

#include "support/UniqueTempFolder.h"
#include "tools/artgen/PanelLayout.h"

namespace
{

#if defined(MURLO_ARTGEN_PATH)
// Result of one generator run; exitCode stays -1 when the process could not be started or did not
// finish within the wait, and output holds everything it printed so a failing assertion can show
// it.
struct Run
{
    int exitCode = -1;
    juce::String output;
};

// Starts the generator, collects all of its output, then waits up to 120 seconds for it to exit;
// the exit code is filled in only if it finished in that time.
Run runGenerator (const juce::File& folder, const juce::StringArray& names)
{
    // Argument order the generator is given: its own path, the destination folder, the font, then
    // each picture name to draw.
    juce::StringArray args { MURLO_ARTGEN_PATH, folder.getFullPathName(), MURLO_ARTGEN_FONT };
    args.addArray (names);
    juce::ChildProcess process;
    Run run;
    if (! process.start (args))
        return run;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (120000))
        run.exitCode = (int) process.getExitCode();
    return run;
}

// Looks a picture up among the compiled-in resources by turning the file name into a resource
// name: dots become underscores and hyphens are dropped, so "tiny_knob.frames" becomes
// "tiny_knob_frames" and "a-b.png" becomes "ab_png". An unknown name gives an empty block.
juce::MemoryBlock embedded (const juce::String& fileName)
{
    const auto resourceName = fileName.replaceCharacter ('.', '_').removeCharacters ("-");
    int size = 0;
    const auto* data = MurloBinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}
#endif

} // namespace

// All names are drawn by one generator run into a fresh folder, and each written file must match
// the embedded resource of the same name byte for byte.
TEST (Artgen, DrawsTheEmbeddedPicturesAgainByteForByte)
{
#if defined(MURLO_ARTGEN_PATH)
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-artgen");
    // A sample of every kind of picture that draws quickly: strip, disc, button, text, and a
    // knob filmstrip as the frames the plug-in embeds.
    const juce::StringArray names { "DriveLed.png", "knob_5.png", "switch_on.png", "bell_off_2x.png",
                                    "sticker.png", "lock.png", "tiny_knob.frames" };
    const auto run = runGenerator (folder, names);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& name : names)
    {
        juce::MemoryBlock drawn;
        ASSERT_TRUE (folder.getChildFile (name).loadFileAsData (drawn)) << name;
        const auto compiledIn = embedded (name);
        // Checked apart from the comparison so that a name with no embedded resource fails as
        // missing rather than as different.
        ASSERT_GT (compiledIn.getSize(), 0u) << name;
        EXPECT_TRUE (drawn == compiledIn) << name << " differs from the embedded picture";
    }
    folder.deleteRecursively();
#else
    GTEST_SKIP() << "this build embeds pictures drawn by another build tree";
#endif
}

// One good name and one unknown name in the same run: the run must exit with code 2, name the
// unknown picture in its output, and leave the folder with no files at all, so even "lock.png"
// must not be written.
TEST (Artgen, RefusesANameItCannotDraw)
{
#if defined(MURLO_ARTGEN_PATH)
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-artgen");
    const auto run = runGenerator (folder, { "lock.png", "no_such_picture.png" });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("no_such_picture.png"));
    // findFiles counts only files, so a subfolder would not count here.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing is drawn when a name is wrong";
    folder.deleteRecursively();
#else
    GTEST_SKIP() << "this build embeds pictures drawn by another build tree";
#endif
}

namespace
{
namespace layout = artgen::layout;

enum Owner
{
    performance,
    trip,
    filter,
    crusher,
    routing,
    layerStrip,
    noSection
};
const char* const sectionNames[] { "Performance", "Trip", "Filter", "Crusher", "Routing", "LayerStrip" };

// One control, caption or title: a name for failure messages, its owning section, and its
// rectangle in panel pixels.
struct Control
{
    juce::String name;
    Owner owner;
    juce::Rectangle<float> bounds;
};

// Where the editor places its controls, captions and titles on the 1030 x 600 panel.
std::vector<Control> panelControls()
{
    // Rectangles are x, y, width, height on the panel.
    std::vector<Control> c {
        { "top bar", noSection, { 0, 0, 1030, 46 } },
        { "BANK title", noSection, { 454, 69, 120, 25 } },
        { "bank box", noSection, { 409, 99, 210, 25 } },
        { "info button", noSection, { 623, 102, 20, 20 } },
        { "rescan button", noSection, { 645, 102, 20, 20 } },
        { "loading bar", noSection, { 415, 126, 200, 8 } },
        { "sticker", noSection, { 100, 515, 145, 41 } },

        { "PERFORMANCE title", performance, { 112, 85, 120, 25 } },
        { "Level", performance, { 12, 120, 100, 92 } },
        { "Pitch", performance, { 122, 120, 100, 92 } },
        { "Out Gain", performance, { 232, 120, 100, 92 } },
        { "LEVEL", performance, { 2, 216, 120, 12 } },
        { "PITCH", performance, { 112, 216, 120, 12 } },
        { "OUT GAIN", performance, { 222, 216, 120, 12 } },
        { "Trigger", performance, { 27, 255, 40, 42 } },
        { "TRIGGER", performance, { 7, 299, 80, 12 } },
        { "Sync", performance, { 102, 270, 39, 22 } },
        { "SYNC", performance, { 92, 300, 59, 12 } },
        { "FREE", performance, { 72, 256, 59, 12 } },
        { "HOST", performance, { 111, 256, 59, 12 } },
        { "trigger-sync link", performance, { 75, 303, 27, 5 } },
        { "Attack", performance, { 169, 243, 67, 68 } },
        { "Release", performance, { 250, 243, 67, 68 } },
        { "ATTACK", performance, { 159, 308, 87, 12 } },
        { "RELEASE", performance, { 240, 308, 87, 12 } },

        { "TRIP title", trip, { 112, 350, 120, 25 } },
        { "Trip Enable", trip, { 208, 353, 20, 20 } },
        { "Trip Sync", trip, { 10, 366, 20, 20 } },
        { "Trip Phase", trip, { 33, 364, 22, 22 } },
        { "PHASE", trip, { 48, 368, 50, 12 } },
        { "Trip Speed", trip, { 12, 385, 100, 92 } },
        { "Trip Fuzzy", trip, { 122, 385, 100, 92 } },
        { "SPEED", trip, { 2, 481, 120, 12 } },
        { "FUZZY", trip, { 112, 481, 120, 12 } },
        { "Trip Cutoff", trip, { 244, 395, 30, 30 } },
        { "TO CUTOFF", trip, { 224, 425, 70, 12 } },
        { "Trip Resonance", trip, { 244, 441, 30, 30 } },
        { "TO RESONANCE", trip, { 219, 471, 80, 12 } },
        { "Trip Mode", trip, { 302, 425, 39, 22 } },
        { "MODE", trip, { 292, 455, 59, 12 } },
        { "PEN", trip, { 272, 411, 59, 12 } },
        { "RND", trip, { 311, 411, 59, 12 } },

        { "FILTER title", filter, { 795, 85, 120, 25 } },
        { "Filter Enable", filter, { 891, 88, 20, 20 } },
        { "filter box", filter, { 703, 145, 82, 47 } },
        { "TYPE", filter, { 705, 197, 80, 12 } },
        { "Filter Cutoff", filter, { 805, 120, 100, 92 } },
        { "Filter Resonance", filter, { 915, 120, 100, 92 } },
        { "CUTOFF", filter, { 795, 216, 120, 12 } },
        { "RESONANCE", filter, { 905, 216, 120, 12 } },

        { "CRUSHER title", crusher, { 795, 275, 120, 25 } },
        { "Crusher Enable", crusher, { 891, 278, 20, 20 } },
        { "Crusher Bits", crusher, { 695, 310, 100, 92 } },
        { "Crusher Downsample", crusher, { 805, 310, 100, 92 } },
        { "Crusher Mix", crusher, { 915, 310, 100, 92 } },
        { "BITS", crusher, { 685, 406, 120, 12 } },
        { "DOWNSAMPLE", crusher, { 795, 406, 120, 12 } },
        { "MIX", crusher, { 905, 406, 120, 12 } },

        { "ROUTING title", routing, { 760, 468, 202, 25 } },
        { "routing diagram", routing, { 763, 513, 154, 37 } },
        { "Soft Clip", routing, { 922, 510, 40, 42 } },
    };
    // Eight layer columns, each 50 pixels right of the one before; for layer 3 (i = 2) the lamp
    // sits at x 432 and the switch at x 420.
    for (int i = 0; i < 8; ++i)
    {
        const auto x = 50.0f * (float) i;
        const auto layer = " " + juce::String (i + 1);
        c.push_back ({ "lamp" + layer, layerStrip, { 332 + x, 485, 17, 17 } });
        c.push_back ({ "switch" + layer, layerStrip, { 320 + x, 510, 40, 42 } });
        c.push_back ({ "number" + layer, layerStrip, { 310 + x, 554, 60, 12 } });
        c.push_back ({ "level" + layer, layerStrip, { 307 + x, 550, 30, 30 } });
        c.push_back ({ "pitch" + layer, layerStrip, { 341 + x, 550, 30, 30 } });
        c.push_back ({ "VOL" + layer, layerStrip, { 297 + x, 580, 50, 12 } });
        c.push_back ({ "PITCH" + layer, layerStrip, { 331 + x, 580, 50, 12 } });
    }
    return c;
}

// The outline's corners and edges, finely enough to find any crossing with a control.
std::vector<juce::Point<float>> pointsAlong (const juce::Path& outline)
{
    std::vector<juce::Point<float>> points;
    // Flattens the outline's curves with a 0.05 tolerance and samples each straight piece at steps
    // of 0.1 from its start; a piece's end point is covered by the start of the next piece.
    for (juce::PathFlatteningIterator it (outline, {}, 0.05f); it.next();)
        for (float t = 0.0f; t < 1.0f; t += 0.1f)
            points.push_back ({ it.x1 + (it.x2 - it.x1) * t, it.y1 + (it.y2 - it.y1) * t });
    return points;
}

std::vector<juce::Point<float>> pointsAround (juce::Rectangle<float> r)
{
    std::vector<juce::Point<float>> points;
    // Steps of 1/256 add up exactly in float, so t takes 257 values including 1.0 and each of the
    // four edges gives 257 points, corners included.
    for (float t = 0.0f; t <= 1.0f; t += 1.0f / 256.0f)
        for (auto p : { r.getRelativePoint (t, 0.0f), r.getRelativePoint (t, 1.0f), r.getRelativePoint (0.0f, t), r.getRelativePoint (1.0f, t) })
            points.push_back (p);
    return points;
}

// Whether the frame's outline and the control share any area: either edge crosses into the other.
bool overlap (const juce::Path& frame, juce::Rectangle<float> control)
{
    // Shrinking by a quarter pixel on each side means an outline lying exactly on a control's edge
    // does not count as crossing it.
    const auto inner = control.reduced (0.25f); // a control may touch a frame's edge, not cross it
    // First test: any sampled point of the outline inside the control, which also catches a frame
    // lying wholly within the control.
    for (auto p : pointsAlong (frame))
        if (inner.contains (p))
            return true;
    // Second test: any point of the control's border inside the frame's filled area, which also
    // catches a control lying wholly inside the frame.
    for (auto p : pointsAround (inner))
        if (frame.contains (p))
            return true;
    return false;
}

// Parameterised by the index of a section in layout::sections.
class ArtgenSectionFrame : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (ArtgenSectionFrame, LeavesEveryOtherSectionsControlsOffItsEdges)
{
    const auto section = GetParam();
    // The frame outline that the generator builds for this section.
    const auto frame = layout::sectionOutline (layout::sections[(size_t) section]);

    for (const auto& control : panelControls())
    {
        if (control.owner != section)
        {
            EXPECT_FALSE (overlap (frame, control.bounds)) << control.name << " at " << control.bounds.toString();
        }
    }

    // The selector knob and its artwork are one disc in their (338, 130, 358, 358) square; the frame
    // keeps a collar of plate around it.
    auto nearest = std::numeric_limits<float>::max();
    // Takes the shortest distance from any sampled outline point to the selector's centre; it must
    // clear the radius by at least 4 pixels.
    for (auto p : pointsAlong (frame))
        nearest = std::min (nearest, p.getDistanceFrom (layout::selectorCentre));
    EXPECT_GE (nearest, layout::selectorRadius + 4.0f) << "the frame runs into the selector's collar";
}

// One test instance per entry of layout::sections, each named from sectionNames by its index.
INSTANTIATE_TEST_SUITE_P (Sections, ArtgenSectionFrame, ::testing::Range (0, (int) layout::sections.size()),
                          [] (const auto& info) { return std::string (sectionNames[info.param]); });
