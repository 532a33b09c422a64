/*
 * Tests the About overlay inside a 1030 x 600 desktop window, driving it with real mouse clicks
 * through the window's peer. show fades the overlay in, and the tests pump messages until the
 * fade-in ends. After that, a set number of clicks outside the title band close it. Clicks on the
 * title band never close it and instead move a bubble game forward. Its bubble first appears on
 * the fourth click, and its text changes at set click counts. A click on the bubble hides it, and
 * showing the overlay again hides the bubble and restarts the count.
 */
#include "editor/AboutWindow.h"
#include "EditorTestSupport.h"
#include "toolkit/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using murlo::test::PeerMouse;
using murlo::test::pumpMessages;
using murlo::test::pumpMessagesUntil;

/** The main panel's part in this: a 1030 x 600 window holding the overlay hidden, full size. */
struct AboutWindowTest : ::testing::Test
{
    // The overlay starts hidden as a child covering the whole window. It only appears through
    // show.
    AboutWindowTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (1030, 600);
        panel.addChildComponent (about);
        about.setBounds (panel.getLocalBounds());
        panel.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        panel.setVisible (true);
    }

    ~AboutWindowTest() override
    {
        // The look and feel is detached before the fixture's look and feel member is destroyed, so
        // the window never points at a dead object.
        panel.removeFromDesktop();
        panel.setLookAndFeel (nullptr);
    }

    // The fixture waits for the fade-in to end, because clicks during the fade could be ignored or
    // land differently.
    void showAndSettle (int clicksToClose = 1)
    {
        about.show (clicksToClose);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return about.getAlpha() >= 1.0f; }))
            << "the window never finished fading in";
    }

    void waitForBubble()
    {
        const auto& bubble = about.getBubble();
        // The bubble fades in on its own, so tests wait for full alpha before measuring or
        // snapshotting it.
        ASSERT_TRUE (pumpMessagesUntil ([&bubble] { return bubble.isVisible() && bubble.getAlpha() >= 1.0f; }))
            << "the bubble never finished fading in";
    }

    void clickAt (juce::Point<int> p)    { PeerMouse (panel).click (p.toFloat()); }
    // Aims at the band's centre, which is inside the panel and not on the bubble.
    void clickTitle()                    { clickAt (about.getTitleBand().getCentre()); }
    void clickTitleTimes (int n)         { for (int i = 0; i < n; ++i) clickTitle(); }
    juce::Point<int> bubbleCentre() const { return about.getBubble().getBounds().getCentre(); }

    orrin::OrrinLookAndFeel lookAndFeel;
    juce::Component panel;
    // Declared after the window, so it is destroyed first and the window never holds a dead child.
    AboutWindow about;
};

TEST_F (AboutWindowTest, ShowFadesInAPanelCentredTwoPixelsBelowTheMiddle)
{
    EXPECT_FALSE (about.isVisible());
    showAndSettle();
    EXPECT_TRUE (about.isVisible());
    EXPECT_FLOAT_EQ (about.getAlpha(), 1.0f);
    // The 240 x 360 panel is centred: (1030 - 240) / 2 = 395 across, and (600 - 360) / 2 + 2 = 122
    // down.
    EXPECT_EQ (about.getPanelBounds(), juce::Rectangle<int> (395, 122, 240, 360));

    // The maker's logo sits in the title band, fitted into the panel's width.
    ASSERT_NE (about.getLogo(), nullptr);
    const auto logoArea = about.getLogo()->getBoundsInParent();
    EXPECT_TRUE (about.getPanelBounds().contains (logoArea));
    EXPECT_TRUE (logoArea.intersects (about.getTitleBand()));

    about.setBounds (0, 0, 801, 501);
    // Odd sizes round down: (801 - 240) / 2 = 280.5 gives 280, and (501 - 360) / 2 = 70.5 gives
    // 70, plus 2 is 72.
    EXPECT_EQ (about.getPanelBounds(), juce::Rectangle<int> (280, 72, 240, 360));
}

struct ClosingClick
{
    const char* name;
    // The band lies strictly between 10 and 60 down, since both of those points close the overlay.
    int dx, dy;     // from the panel's top-left corner
};

// What the log prints for GetParam(): the case's name, as in the test's name.
std::ostream& operator<< (std::ostream& os, const ClosingClick& c)
{
    // Lets gtest print the case by name, not as raw bytes.
    return os << c.name;
}

class AboutWindowClosing : public AboutWindowTest, public ::testing::WithParamInterface<ClosingClick> {};

// Shown from the options menu, one click anywhere but the title band closes it: on the panel,
// on its labels (which let clicks through), or outside the panel.
TEST_P (AboutWindowClosing, OneClickOutsideTheTitleBandCloses)
{
    showAndSettle();
    const auto panelArea = about.getPanelBounds();
    // Offsets are taken from the panel, so the cases hold wherever the panel is centred.
    clickAt (panelArea.getPosition() + juce::Point<int> (GetParam().dx, GetParam().dy));
    EXPECT_FALSE (about.isVisible());
}

INSTANTIATE_TEST_SUITE_P (Clicks, AboutWindowClosing,
    ::testing::Values (ClosingClick { "PanelMiddle", 120, 200 },
                       ClosingClick { "ProductName", 120, 80 },
                       ClosingClick { "Footer", 120, 330 },
                       ClosingClick { "JustAboveTheBand", 120, 10 },
                       ClosingClick { "JustBelowTheBand", 120, 60 },
                       ClosingClick { "OutsideThePanel", -200, 100 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (AboutWindowTest, ClicksToCloseAreCounted)
{
    showAndSettle (3);
    // (10, 10) is outside the panel, which counts as a closing click.
    clickAt ({ 10, 10 });
    clickAt ({ 10, 10 });
    EXPECT_TRUE (about.isVisible());
    clickAt ({ 10, 10 });
    EXPECT_FALSE (about.isVisible());
}

TEST_F (AboutWindowTest, TitleBandClicksPlayTheBubbleGame)
{
    showAndSettle();
    const auto& bubble = about.getBubble();

    // Three title clicks are not enough to show the bubble, and none of them close the overlay.
    clickTitleTimes (3);
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_TRUE (about.isVisible()) << "title clicks never close the window";

    clickTitle();
    waitForBubble();
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_FLOAT_EQ (bubble.getAlpha(), 1.0f);
    EXPECT_EQ (bubble.text, "You are uncommonly curious!");

    // Each entry is a total count of title clicks and the text expected then. Repeated texts mark
    // the ranges where it must not change, such as 10 to 37 and 42 onward.
    const std::pair<int, const char*> script[] = {
        { 5, "You are uncommonly curious!" },
        { 6, "Look behind you,\na Three-Headed Monkey!" },
        { 7, "Look behind you,\na Three-Headed Monkey!" },
        { 8, "Banana Hammock." },
        { 10, "What happens if you\nclick it 42 times?" },
        { 37, "What happens if you\nclick it 42 times?" },
        { 38, "The answer is..." },
        { 41, "The answer is..." },
        { 42, "42" },
        { 50, "42" },
    };

    // Four title clicks have been made by this point.
    int clicks = 4;

    for (const auto& [count, text] : script)
    {
        // Only the clicks still missing to reach the next total are made.
        clickTitleTimes (count - clicks);
        clicks = count;
        EXPECT_EQ (bubble.text, juce::String (text)) << "after " << count << " clicks";
    }

    EXPECT_TRUE (about.isVisible());
}

TEST_F (AboutWindowTest, ATwoLineBubbleTextShowsBothLinesInABubbleALineTaller)
{
    showAndSettle();
    clickTitleTimes (4);
    waitForBubble();
    const auto& bubble = about.getBubble();
    const auto oneLineHeight = bubble.getHeight();

    clickTitleTimes (2);
    ASSERT_EQ (bubble.text, "Look behind you,\na Three-Headed Monkey!");
    // The height grows by exactly one line of the 14-point font, 14 pixels, for the second line.
    EXPECT_EQ (bubble.getHeight(), oneLineHeight + 14) << "one more line of the 14-point font";

    const murlo::test::LaidOutText drawn (bubble.layOutText());
    // Laid-out glyphs are compared without spaces or the newline, and the two baselines prove two
    // lines were drawn.
    EXPECT_EQ (drawn.characters, "Lookbehindyou,aThree-HeadedMonkey!");
    EXPECT_EQ (drawn.baselines.size(), 2u);

    // Rendered at double scale and kept for viewing by eye, without any pixel assertion here.
    const auto image = panel.createComponentSnapshot (about.getPanelBounds().expanded (10), true, 2.0f);
    murlo::test::keepSnapshot (image, "about-window-two-line-bubble");

    clickTitleTimes (2);
    ASSERT_EQ (bubble.text, "Banana Hammock.");
    // Going back to one line shrinks the bubble to its first height.
    EXPECT_EQ (bubble.getHeight(), oneLineHeight);
}

TEST_F (AboutWindowTest, ClickOnTheBubbleHidesItWithoutClosing)
{
    showAndSettle();
    clickTitleTimes (4);
    waitForBubble();
    ASSERT_TRUE (about.getBubble().isVisible());

    // The bubble's centre lies above the panel area, and that click counts neither toward closing
    // nor as a title click.
    clickAt (bubbleCentre());
    EXPECT_FALSE (about.getBubble().isVisible());
    EXPECT_TRUE (about.isVisible()) << "a click on the bubble is not a click toward closing";

    // Later title clicks still move the game on, but the bubble stays away.
    clickTitleTimes (2);
    EXPECT_EQ (about.getBubble().text, "Look behind you,\na Three-Headed Monkey!");
    EXPECT_FALSE (about.getBubble().isVisible());

    clickAt ({ 10, 10 });
    EXPECT_FALSE (about.isVisible());
}

TEST_F (AboutWindowTest, ShowingAgainHidesTheBubbleAndRestartsTheGame)
{
    showAndSettle();
    clickTitleTimes (6);
    waitForBubble();
    ASSERT_TRUE (about.getBubble().isVisible());

    // A second show is made without closing first and resets the game: bubble hidden, first text
    // back.
    showAndSettle();
    EXPECT_FALSE (about.getBubble().isVisible());
    EXPECT_EQ (about.getBubble().text, "You are uncommonly curious!");

    // After the reset, the fourth click shows the bubble again, exactly as on a first showing.
    clickTitleTimes (3);
    EXPECT_FALSE (about.getBubble().isVisible());
    clickTitle();
    EXPECT_TRUE (about.getBubble().isVisible());
}

TEST_F (AboutWindowTest, ReopensAfterClosing)
{
    showAndSettle();
    clickAt ({ 10, 10 });
    ASSERT_FALSE (about.isVisible());
    // Lets the closing fade and timers run out before showing again.
    pumpMessages (100);

    showAndSettle();
    EXPECT_TRUE (about.isVisible());
    EXPECT_FLOAT_EQ (about.getAlpha(), 1.0f);
    clickAt ({ 10, 10 });
    EXPECT_FALSE (about.isVisible());
}

} // namespace

namespace
{

TEST_F (AboutWindowTest, RendersALightPanelWithItsTextsAndNothingAround)
{
    showAndSettle();
    const auto image = panel.createComponentSnapshot (about.getPanelBounds().expanded (10), true, 2.0f);
    murlo::test::keepSnapshot (image, "about-window");
    EXPECT_TRUE (murlo::test::hasVisibleContent (image));

    clickTitleTimes (4);
    waitForBubble();
    const auto withBubble = panel.createComponentSnapshot (about.getPanelBounds().expanded (10), true, 2.0f);
    murlo::test::keepSnapshot (withBubble, "about-window-bubble");
    // The snapshot is at twice the scale, so (240, 214) is in snapshot pixels within the panel
    // expanded by 10.
    EXPECT_NE (withBubble.getPixelAt (240, 214), image.getPixelAt (240, 214)) << "the bubble shows over the panel";

    // Outside the panel the overlay leaves the editor alone: fully transparent there.
    const auto corner = panel.createComponentSnapshot ({ 0, 0, 20, 20 }, true, 1.0f);
    // Transparent outside the panel, so the editor behind stays fully visible.
    EXPECT_EQ (corner.getPixelAt (5, 5).getAlpha(), 0);

    // The panel's own colour, nearly opaque, between the texts.
    const auto inside = panel.createComponentSnapshot (about.getPanelBounds(), true, 1.0f);
    // Sampled at 4 from the left and 180 down, a spot between the texts where only the panel's
    // fill shows.
    const auto fill = inside.getPixelAt (4, 180);
    EXPECT_NEAR (fill.getRed(), 0xd2, 2);
    EXPECT_GT (fill.getAlpha(), 0xf0);
}

} // namespace
