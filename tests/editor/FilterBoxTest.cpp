#include "editor/FilterBox.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using orrin::Biquad;

/** The box as the window builds it: its eight types as items, ids 1..8, 80 x 44. */
void addTypeItems (FilterBox& box)
{
    const char* names[] = { "LowPass 2-pole", "LowPass 4-pole", "HighPass 2-pole", "HighPass 4-pole",
                            "BandPass 2-pole", "BandPass 4-pole", "Notch 2-pole", "Notch 4-pole" };

    for (int i = 0; i < 8; ++i)
    {
        box.addItem (names[i], i + 1);

        if (i == 1 || i == 3 || i == 5)
            box.addSeparator();
    }

    box.setSize (80, 44);
}

struct TypeCase
{
    const char* name;
    float typeIndex;
    int modelType;
    bool fourPole;
    int selectedIndex;
};

// What the log prints for GetParam(): the case's name, as in the test's name.
std::ostream& operator<< (std::ostream& os, const TypeCase& c)
{
    return os << c.name;
}

class FilterBoxType : public ::testing::TestWithParam<TypeCase> {};

TEST_P (FilterBoxType, PicksTheModelTypeAndTheScale)
{
    const auto& c = GetParam();
    FilterBox box;
    addTypeItems (box);
    box.setFilterValues (1000.0f, 0.5f, 3.0f);   // away from the start, so every case is a change
    box.setFilterValues (1000.0f, 0.5f, c.typeIndex);

    EXPECT_EQ (box.getModel().getType(), c.modelType);
    EXPECT_EQ (box.isFourPole(), c.fourPole);
    EXPECT_FLOAT_EQ (box.getRangeDb(), c.fourPole ? 40.0f : 20.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), c.selectedIndex);
}

INSTANTIATE_TEST_SUITE_P (Types, FilterBoxType,
    ::testing::Values (TypeCase { "LowPass2", 0.0f, Biquad::lowPass, false, 0 },
                       TypeCase { "LowPass4", 1.0f, Biquad::lowPass, true, 1 },
                       TypeCase { "HighPass2", 2.0f, Biquad::highPass, false, 2 },
                       TypeCase { "HighPass4NearlyThree", 2.6f, Biquad::highPass, true, 3 },
                       TypeCase { "BandPass2", 4.0f, Biquad::bandPass, false, 4 },
                       TypeCase { "BandPass4", 5.0f, Biquad::bandPass, true, 5 },
                       TypeCase { "Notch2", 6.0f, Biquad::notch, false, 6 },
                       TypeCase { "Notch4", 7.0f, Biquad::notch, true, 7 },
                       // Outside the list: the scale follows, the model keeps high-pass from step one.
                       TypeCase { "OutsideTheList", 9.0f, Biquad::highPass, true, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (FilterBox, CutoffAndResonanceReachTheModelWithinItsLimits)
{
    FilterBox box;
    box.setFilterValues (0.5f, 0.0f, 0.0f);
    EXPECT_DOUBLE_EQ (box.getModel().getCutoffHz(), 1.0);
    EXPECT_DOUBLE_EQ (box.getModel().getQSetting(), 0.1);

    box.setFilterValues (30000.0f, 1.0f, 0.0f);
    EXPECT_DOUBLE_EQ (box.getModel().getCutoffHz(), 22000.0);
    EXPECT_DOUBLE_EQ (box.getModel().getQSetting(), 10.0);

    box.setFilterValues (2500.0f, 0.35f, 0.0f);
    EXPECT_DOUBLE_EQ (box.getModel().getCutoffHz(), 2500.0);
    EXPECT_DOUBLE_EQ (box.getModel().getQSetting(), (double) (10.0f * 0.35f));
}

TEST (FilterBox, OnlyAChangedInputAsksForARepaint)
{
    FilterBox box;
    addTypeItems (box);
    box.setFilterValues (1000.0f, 0.5f, 0.0f);
    box.setActive (true);
    ASSERT_FALSE (box.needsRepaint);

    box.setFilterValues (1000.0f, 0.5f, 0.0f);
    EXPECT_FALSE (box.needsRepaint) << "the same values again";

    box.setFilterValues (1000.0f, 0.5f, 0.4f);
    EXPECT_FALSE (box.needsRepaint) << "a type index that rounds to the same type";

    for (const auto& [cutoff, resonance, type] : { std::tuple (1001.0f, 0.5f, 0.0f),
                                                   std::tuple (1001.0f, 0.51f, 0.0f),
                                                   std::tuple (1001.0f, 0.51f, 1.0f) })
    {
        box.setFilterValues (cutoff, resonance, type);
        EXPECT_TRUE (box.needsRepaint) << cutoff << " " << resonance << " " << type;
        box.setActive (true);
        EXPECT_FALSE (box.needsRepaint);
    }
}

TEST (FilterBox, InactiveChangesOnlyTheFill)
{
    FilterBox box;
    EXPECT_EQ (box.getFillColour(), juce::Colour (0xff3d6a8e));
    box.setActive (false);
    EXPECT_FALSE (box.isActive());
    EXPECT_EQ (box.getFillColour(), juce::Colour (0xff1f3c52));
    box.setActive (true);
    EXPECT_EQ (box.getFillColour(), juce::Colour (0xff3d6a8e));
}

/** Counts the box's repaint requests: the framework hands every one to a component's cached
    image before anything else, so this sees exactly what the window system would be asked. */
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (int& countToUse) : count (countToUse) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                          { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int& count;
};

// The refresh calls setFilterValues and setActive every 55 ms: an unchanged filter must not
// cost a repaint, a changed one exactly one.
TEST (FilterBox, TheRefreshRepaintsOnlyWhenSomethingChanged)
{
    FilterBox box;
    addTypeItems (box);
    box.setVisible (true);
    int requests = 0;
    box.setCachedComponentImage (new RepaintCounter (requests));   // the box owns it

    const auto tick = [&] (float cutoff, float resonance, float type, bool on)
    {
        requests = 0;
        box.setFilterValues (cutoff, resonance, type);
        box.setActive (on);
        return requests;
    };

    EXPECT_GE (tick (800.0f, 0.7f, 1.0f, true), 1) << "the first values";

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (tick (800.0f, 0.7f, 1.0f, true), 0) << "unchanged, tick " << i;

    EXPECT_EQ (tick (900.0f, 0.7f, 1.0f, true), 1) << "new cutoff";
    EXPECT_EQ (tick (900.0f, 0.6f, 1.0f, true), 1) << "new resonance";
    EXPECT_EQ (tick (900.0f, 0.6f, 1.0f, false), 1) << "filter switched off";
    EXPECT_EQ (tick (900.0f, 0.6f, 1.0f, false), 0);
    EXPECT_EQ (tick (950.0f, 0.6f, 1.0f, true), 1) << "cutoff and switch together: still one";
}

/** Renders the box in its panel frame; the box sits inside, so the outline closes below it. */
juce::Image renderFace (FilterBox& box)
{
    murlo::test::Backdrop backdrop (box);
    auto image = backdrop.createComponentSnapshot (box.getBounds(), true, 1.0f);
    backdrop.removeChildComponent (&box);
    return image;
}

/** For each column, the first row from the top whose colour is not the background's. */
int columnOfHighestCurve (const juce::Image& image)
{
    const auto background = juce::Colour (0xff2c2c2d);
    int bestColumn = -1, bestRow = image.getHeight();

    for (int x = 2; x < image.getWidth() - 2; ++x)
        for (int y = 1; y < bestRow; ++y)
            if (image.getPixelAt (x, y) != background)
            {
                bestRow = y;
                bestColumn = x;
                break;
            }

    return bestColumn;
}

struct ResonantCase
{
    const char* name;
    float cutoffHz;
    float typeIndex;
};

// What the log prints for GetParam(): the case's name, as in the test's name.
std::ostream& operator<< (std::ostream& os, const ResonantCase& c)
{
    return os << c.name;
}

class FilterBoxFace : public ::testing::TestWithParam<ResonantCase> {};

// The painted face follows the cutoff: a resonant low- or high-pass is highest at its cutoff.
TEST_P (FilterBoxFace, PeakFollowsTheCutoff)
{
    const auto& c = GetParam();
    FilterBox box;
    addTypeItems (box);
    box.setFilterValues (c.cutoffHz, 1.0f, c.typeIndex);
    box.setActive (true);

    const auto image = renderFace (box);
    murlo::test::keepSnapshot (image, juce::String ("filter-face-") + c.name);

    const double shownHz = c.cutoffHz * 20000.0 / 22050.0;
    const double expectedX = 80.0 * std::log (shownHz / 20.0) / std::log (1000.0);
    EXPECT_NEAR (columnOfHighestCurve (image), expectedX, 2.0);
}

INSTANTIATE_TEST_SUITE_P (Cutoffs, FilterBoxFace,
    ::testing::Values (ResonantCase { "LowPass2At300Hz", 300.0f, 0.0f },
                       ResonantCase { "LowPass2At4kHz", 4000.0f, 0.0f },
                       ResonantCase { "HighPass2At1kHz", 1000.0f, 2.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// Larger renders of the box for looking at: two types, active and inactive.
TEST (FilterBox, RendersEachTypeVisibly)
{
    struct Shot { const char* name; float cutoff, resonance, type; bool active; };
    const Shot shots[] = { { "lowpass2-active", 1200.0f, 0.8f, 0.0f, true },
                           { "highpass4-active", 600.0f, 0.4f, 3.0f, true },
                           { "bandpass2-active", 2000.0f, 0.6f, 4.0f, true },
                           { "notch4-inactive", 1500.0f, 0.2f, 7.0f, false } };

    juce::Image previous;

    for (const auto& shot : shots)
    {
        FilterBox box;
        addTypeItems (box);
        box.setFilterValues (shot.cutoff, shot.resonance, shot.type);
        box.setActive (shot.active);

        murlo::test::Backdrop backdrop (box);
        const auto image = backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 4.0f);
        backdrop.removeChildComponent (&box);
        murlo::test::keepSnapshot (image, juce::String ("filter-box-") + shot.name);

        EXPECT_TRUE (murlo::test::hasVisibleContent (image)) << shot.name;

        if (previous.isValid())
        {
            bool differ = false;

            for (int y = 0; y < image.getHeight() && ! differ; y += 2)
                for (int x = 0; x < image.getWidth() && ! differ; x += 2)
                    differ = image.getPixelAt (x, y) != previous.getPixelAt (x, y);

            EXPECT_TRUE (differ) << shot.name << " looks like the type before it";
        }

        previous = image;
    }
}

} // namespace
