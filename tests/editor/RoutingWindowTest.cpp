#include "editor/RoutingWindow.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using murlo::test::click;

struct RoutingWindowTest : ::testing::Test
{
    RoutingWindowTest() { diagram.setBounds (0, 0, 154, 37); }

    RoutingWindow diagram;
};

TEST_F (RoutingWindowTest, NewDiagramShowsFilterBeforeCrusher)
{
    EXPECT_EQ (diagram.getOrder(), 0);
    EXPECT_EQ (diagram.getLeftCaption(), "FILTER");
    EXPECT_EQ (diagram.getRightCaption(), "CRUSHER");
}

TEST_F (RoutingWindowTest, ClickSwapsTheBoxesAndReportsTheNewOrder)
{
    // Stands in for the window's callback, which writes the order to "Routing".
    std::vector<int> written;
    diagram.onChange = [&] { written.push_back (diagram.getOrder()); };

    click (diagram, { 40.0f, 17.0f });
    EXPECT_EQ (diagram.getOrder(), 1);
    EXPECT_EQ (diagram.getLeftCaption(), "CRUSHER");
    EXPECT_EQ (diagram.getRightCaption(), "FILTER");

    // Any button swaps, and each click reports once, with the order it has just shown.
    click (diagram, { 140.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (diagram.getOrder(), 0);
    EXPECT_EQ (diagram.getLeftCaption(), "FILTER");
    EXPECT_EQ (written, (std::vector<int> { 1, 0 }));
}

TEST_F (RoutingWindowTest, ClickWithoutCallbackStillSwaps)
{
    click (diagram, { 10.0f, 10.0f });
    EXPECT_EQ (diagram.getOrder(), 1);
}

TEST_F (RoutingWindowTest, FollowsAnOrderSetFromOutside)
{
    int reports = 0;
    diagram.onChange = [&] { ++reports; };

    diagram.setOrder (1);
    EXPECT_EQ (diagram.getLeftCaption(), "CRUSHER");
    EXPECT_EQ (diagram.getRightCaption(), "FILTER");

    // The refresh sets the same order on every tick: nothing moves, and it never reports.
    diagram.setOrder (1);
    diagram.setOrder (0);
    EXPECT_EQ (diagram.getLeftCaption(), "FILTER");
    EXPECT_EQ (reports, 0);

    // After a click the parameter agrees with the diagram, so the next tick leaves it alone.
    click (diagram, { 40.0f, 17.0f });
    diagram.setOrder (1);
    EXPECT_EQ (diagram.getOrder(), 1);
    EXPECT_EQ (diagram.getLeftCaption(), "CRUSHER");
}

TEST_F (RoutingWindowTest, ShowsThePointingHand)
{
    EXPECT_EQ (diagram.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

} // namespace

namespace
{

TEST_F (RoutingWindowTest, RendersBothOrdersVisiblyAndDifferently)
{
    const auto render = [this] (const juce::String& name)
    {
        murlo::test::Backdrop backdrop (diagram);
        auto image = backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 4.0f);
        murlo::test::keepSnapshot (image, name);
        backdrop.removeChildComponent (&diagram);
        return image;
    };

    const auto filterFirst = render ("routing-filter-first");
    diagram.setOrder (1);
    const auto crusherFirst = render ("routing-crusher-first");

    EXPECT_TRUE (murlo::test::hasVisibleContent (filterFirst));
    EXPECT_TRUE (murlo::test::hasVisibleContent (crusherFirst));

    bool differ = false;

    for (int y = 0; y < filterFirst.getHeight() && ! differ; ++y)
        for (int x = 0; x < filterFirst.getWidth() && ! differ; ++x)
            differ = filterFirst.getPixelAt (x, y) != crusherFirst.getPixelAt (x, y);

    EXPECT_TRUE (differ) << "swapping the order must swap the captions on screen";
}

} // namespace
