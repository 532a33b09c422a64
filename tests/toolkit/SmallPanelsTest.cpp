/*
 * Checks the small toolkit components by painting each into a snapshot and reading pixels at known
 * coordinates, or by calling its mouse and timer handlers directly with a made-up click. The
 * helpers below make the snapshot, the click and a test for a fully transparent image, and each
 * test builds its component fresh. The bubble's text layout runs as a parameterised suite over
 * four texts. Tests that give a component a look-and-feel set it before painting and clear it
 * again before the test ends.
 */
#include "ControlTestSupport.h"
#include "toolkit/InfoComponent.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/LoadingProgress.h"
#include "toolkit/OrrinBubble.h"
#include "toolkit/OrrinLabel.h"
#include "toolkit/OrrinLookAndFeel.h"
#include "toolkit/OrrinTopNotificationAmount.h"
#include "toolkit/RoundedBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

juce::Image snapshot (juce::Component& c)
{
    // Scale 1.0 over the local bounds, so pixel (x, y) of the image is pixel (x, y) of the
    // component.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

juce::MouseEvent clickOn (juce::Component& c)
{
    // The same time stands for the event and the mouse-down, at the origin, with no modifiers, one
    // click and no drag.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, {}, now, 1, false };
}

bool isBlank (const juce::Image& image)
{
    // Blank means every pixel has zero alpha, so an image of zero size also counts as blank.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

TEST (SmallPanels, BadgeDrawsTheCountOnARedPlateAndNothingAtZero)
{
    orrin::OrrinTopNotificationAmount badge;
    badge.setSize (11, 16);
    badge.count = 3;
    const auto image = snapshot (badge);

    // The plate is (1, 1, 9, 14): its edge rows and columns, away from the corners.
    EXPECT_EQ (image.getPixelAt (1, 8), juce::Colour (0xffe74f47));
    EXPECT_EQ (image.getPixelAt (5, 1), juce::Colour (0xffe74f47));
    // Columns 0 and 10 lie outside the plate, so nothing is painted there.
    EXPECT_EQ (image.getPixelAt (0, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 8).getAlpha(), 0);

    // The count has no fixed pixel, so any pixel in the plate's middle with red above 0xf0 and
    // green above 0xa0 counts as text, being far lighter in green than the plate's 0x4f.
    bool textDrawn = false;
    for (int y = 4; y < 12; ++y)
        for (int x = 3; x < 8; ++x)
            textDrawn |= image.getPixelAt (x, y).getRed() > 0xf0 && image.getPixelAt (x, y).getGreen() > 0xa0;
    EXPECT_TRUE (textDrawn);

    // Zero and negative counts both leave the badge fully transparent.
    badge.count = 0;
    EXPECT_TRUE (isBlank (snapshot (badge)));
    badge.count = -2;
    EXPECT_TRUE (isBlank (snapshot (badge)));
}

TEST (SmallPanels, ProgressBarFillsItsShareAndVanishesWhenDone)
{
    orrin::OrrinLookAndFeel lookAndFeel;
    LoadingProgress bar;
    bar.setLookAndFeel (&lookAndFeel);
    bar.setSize (102, 12);
    bar.progress = 0.5;
    const auto image = snapshot (bar);

    // Filled from x = 1 over (102 - 2) x 0.5 = 50 pixels.
    EXPECT_EQ (image.getPixelAt (10, 6), juce::Colour (0xff41595f));
    EXPECT_EQ (image.getPixelAt (49, 6), juce::Colour (0xff41595f));
    // The fill covers x = 1 to 50, so x = 53 is past it and still clear.
    EXPECT_EQ (image.getPixelAt (53, 6).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (101, 6).getAlpha() + image.getPixelAt (100, 6).getAlpha(), 0);   // outline

    // A finished bar draws nothing at all, not even its outline.
    bar.progress = 1.0;
    EXPECT_TRUE (isBlank (snapshot (bar)));
    bar.setLookAndFeel (nullptr);
}

TEST (SmallPanels, OverlayDotsCountUpAndStartAgainAfterThree)
{
    orrin::LoadingOverlay overlay;
    EXPECT_TRUE (overlay.isAlwaysOnTop());
    EXPECT_EQ (orrin::LoadingOverlay::caption().length(), 7);

    // Each timer call adds a dot, and the call after three dots empties the string, so six calls
    // go round the cycle once and a half.
    const char* expected[] = { ".", "..", "...", "", ".", ".." };
    for (auto* dots : expected)
    {
        overlay.timerCallback();
        EXPECT_EQ (overlay.dots, dots);
    }
}

/** The card's translucent veil, as read back from premultiplied pixels. */
bool isVeil (juce::Colour c)
{
    // The veil is 0xff1e2020 at 55% alpha; up to 3 per channel allows for the rounding of
    // premultiplied pixels read back as plain colours.
    const auto veil = juce::Colour (0xff1e2020).withAlpha (0.55f);
    return c.getAlpha() == veil.getAlpha() && std::abs (c.getRed() - veil.getRed()) <= 3
        && std::abs (c.getGreen() - veil.getGreen()) <= 3 && std::abs (c.getBlue() - veil.getBlue()) <= 3;
}

TEST (SmallPanels, InfoCardGeometry)
{
    InfoComponent card;
    card.setSize (1030, 600);
    EXPECT_EQ (card.cardBounds(), juce::Rectangle<float> (105.0f, 105.0f, 780.0f, 390.0f));

    juce::Image photo (juce::Image::RGB, 10, 10, true);
    photo.clear (photo.getBounds(), juce::Colours::orange);
    card.photo = photo;
    card.title = "Soft Static Field";
    const auto image = snapshot (card);

    EXPECT_EQ (image.getPixelAt (300, 300), juce::Colours::orange);     // the photo square (105, 105, 390, 389)
    EXPECT_NE (image.getPixelAt (520, 300), juce::Colours::orange);     // the text half of the card
    EXPECT_TRUE (isVeil (image.getPixelAt (20, 20)));

    // A reserve larger than the height leaves only the veil.
    card.reserve = 700;
    // An empty card rectangle means only the veil is painted, even where the photo was.
    EXPECT_TRUE (card.cardBounds().isEmpty());
    EXPECT_TRUE (isVeil (snapshot (card).getPixelAt (300, 300)));
}

TEST (SmallPanels, LabelHandsClicksToItsCallbackAndShowsTheHand)
{
    OrrinLabel label ("caption", "Trip");
    label.setBounds (0, 0, 60, 20);

    const auto event = clickOn (label);
    label.mouseEnter (event);
    // With no onClick set, entering the label keeps the normal cursor.
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    int clicks = 0;
    label.onClick = [&] (const juce::MouseEvent&) { ++clicks; };
    // Entering again once onClick is set shows the hand, and one mouseDown calls the callback
    // exactly once.
    label.mouseEnter (event);
    label.mouseDown (event);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

TEST (SmallPanels, ClickAwayBubbleAndCardOnlyWhileShown)
{
    orrin::OrrinBubble bubble;
    EXPECT_FALSE (bubble.isVisible());
    // A new bubble is hidden at alpha 0, so clicks on it must be ignored.
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
    EXPECT_TRUE (bubble.isAlwaysOnTop());

    ChangeCounter counter;
    bubble.addChangeListener (&counter);
    const auto event = clickOn (bubble);

    bubble.mouseDown (event);   // transparent: nothing happens
    // Change messages are sent asynchronously; dispatching them here delivers them at once so the
    // count can be checked.
    bubble.dispatchPendingMessages();
    EXPECT_EQ (counter.changes, 0);

    bubble.setVisible (true);
    bubble.setAlpha (1.0f);
    bubble.mouseDown (event);
    bubble.dispatchPendingMessages();
    EXPECT_EQ (counter.changes, 1);
    EXPECT_FALSE (bubble.isVisible());   // the fade runs on a proxy; the bubble hides at once
    bubble.removeChangeListener (&counter);

    InfoComponent card;
    // Visible but at alpha 0, the card ignores the click; at full alpha the same click hides it.
    card.setAlpha (0.0f);
    card.setVisible (true);
    card.mouseDown (event);
    EXPECT_TRUE (card.isVisible());
    card.setAlpha (1.0f);
    card.mouseDown (event);
    EXPECT_FALSE (card.isVisible());
}

//==============================================================================
struct BubbleTextCase
{
    const char* name;
    const char* text;
    int lines;
    bool cutShort;   // a line too wide for the bubble ends in an ellipsis
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<< (std::ostream& os, const BubbleTextCase& c) { return os << c.name; }

class BubbleText : public ::testing::TestWithParam<BubbleTextCase> {};

/** The about window's bubble, two lines high, with one of its texts. */
TEST_P (BubbleText, EveryLineIsDrawnWholeInsideTheBubble)
{
    const auto& c = GetParam();
    orrin::OrrinLookAndFeel lookAndFeel;
    orrin::OrrinBubble bubble;
    bubble.setLookAndFeel (&lookAndFeel);
    bubble.setSize (210, 54);
    bubble.font = juce::Font (14.0f, juce::Font::plain);
    bubble.text = c.text;

    // The bubble lays out its own text; the box around every glyph must fit inside its bounds.
    const auto layout = bubble.layOutText();
    EXPECT_TRUE (bubble.getLocalBounds().toFloat().contains (layout.getBoundingBox (0, -1, true))) << "the text leaves the bubble";

    const murlo::test::LaidOutText drawn (layout);
    EXPECT_EQ ((int) drawn.baselines.size(), c.lines);

    // The drawn characters are compared with the text stripped of spaces and newlines.
    const auto written = juce::String (c.text).removeCharacters (" \n");
    if (c.cutShort)
        EXPECT_TRUE (drawn.characters.endsWith ("...") && drawn.characters.length() < written.length()) << drawn.characters;
    else
        EXPECT_EQ (drawn.characters, written);

    // What is painted is that layout: ink on every line, on the bubble's light body.
    const auto image = snapshot (bubble);
    for (auto baseline : drawn.baselines)
    {
        bool ink = false;
        // Looks for ink in the ten rows ending at each baseline, as any pixel darker than 0.4
        // against the bubble's light body.
        for (int y = juce::roundToInt (baseline) - 9; y <= juce::roundToInt (baseline); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink |= image.getPixelAt (x, y).getBrightness() < 0.4f;
        EXPECT_TRUE (ink) << "nothing drawn on the line at " << baseline;
    }

    bubble.setLookAndFeel (nullptr);
}

// The generator names each instance after its case, such as
// Texts/BubbleText.EveryLineIsDrawnWholeInsideTheBubble/OneLine.
INSTANTIATE_TEST_SUITE_P (Texts, BubbleText, ::testing::Values (
    BubbleTextCase { "OneLine", "You are uncommonly curious!", 1, false },
    BubbleTextCase { "TwoLines", "Look behind you,\na Three-Headed Monkey!", 2, false },
    BubbleTextCase { "TwoLinesTheSecondTooWide", "What happens if you\nclick it forty-two times, and then a hundred more?", 2, true },
    BubbleTextCase { "OneLineTooWide", "What happens if you click it forty-two times, and then more?", 1, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (SmallPanels, FramesIgnoreTheMouseAndAreBuffered)
{
    orrin::RoundedBox box;
    bool self = true, children = true;
    // Both flags start true, so reading false proves the box wrote them.
    box.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    // A cached component image being present means the box paints through a buffer.
    EXPECT_NE (box.getCachedComponentImage(), nullptr);
}

} // namespace
