/*
 * Checks OrrinLookAndFeel's colour palette, font choices, popup-menu item drawing, tooltip
 * placement, text-button background and menu parent lookup. The drawing tests paint one menu item
 * into a transparent ARGB image through the fixture's menuItem helper and then inspect single
 * pixels. Two parameterised suites cover the palette table and the four tooltip quadrants. Each
 * case is named by its name field, both in the printed failure output and in the generated test
 * name.
 */
#include "toolkit/OrrinLookAndFeel.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using orrin::OrrinLookAndFeel;

// Gives each test a fresh look-and-feel. menuItem passes the flags in JUCE's drawPopupMenuItem
// order: separator, active, highlighted, ticked.
class OrrinLookAndFeelTest : public ::testing::Test
{
protected:
    /** Draws one menu item into a cleared image of its own size. */
    juce::Image menuItem (int w, int h, bool separator, bool active, bool highlighted, bool ticked)
    {
        // The final true clears the image, so every pixel the item does not touch keeps alpha 0;
        // the pixel checks below rely on that.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        // The remaining arguments are: no submenu, the text "Item", an empty shortcut, no icon and
        // no text colour override.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, w, h }, separator, active, highlighted, ticked, false,
                                       "Item", {}, nullptr, nullptr);
        return image;
    }

    OrrinLookAndFeel lookAndFeel;
};

// One palette row: the JUCE colour id and the exact packed 0xAARRGGBB value the look-and-feel must
// return for it.
struct PaletteEntry
{
    const char* name;
    int colourId;
    juce::uint32 argb;
};

// Lets gtest print the entry's name instead of raw bytes when a parameterised case fails.
std::ostream& operator<< (std::ostream& out, const PaletteEntry& c) { return out << c.name; }

class OrrinLookAndFeelPalette : public ::testing::TestWithParam<PaletteEntry> {};

TEST_P (OrrinLookAndFeelPalette, SetsTheColour)
{
    OrrinLookAndFeel lookAndFeel;
    // Compares packed ARGB exactly, so a 0x00000000 entry demands fully transparent black, not
    // merely a low alpha.
    EXPECT_EQ (lookAndFeel.findColour (GetParam().colourId).getARGB(), GetParam().argb);
}

// The generator lambda turns each entry's name into the test-name suffix, so names must stay
// unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P (
    Palette, OrrinLookAndFeelPalette,
    ::testing::Values (
        PaletteEntry { "MenuBackground", juce::PopupMenu::backgroundColourId, 0x00000000 },
        PaletteEntry { "MenuText", juce::PopupMenu::textColourId, 0xff202020 },
        PaletteEntry { "MenuHighlight", juce::PopupMenu::highlightedBackgroundColourId, 0xffd2d2d2 },
        PaletteEntry { "MenuHighlightedText", juce::PopupMenu::highlightedTextColourId, 0xff151515 },
        PaletteEntry { "MenuHeader", juce::PopupMenu::headerTextColourId, 0xff202020 },
        PaletteEntry { "LabelText", juce::Label::textColourId, 0xff202020 },
        PaletteEntry { "LabelEditing", juce::Label::textWhenEditingColourId, 0xff202020 },
        PaletteEntry { "ComboText", juce::ComboBox::textColourId, 0xffd2d2d2 },
        PaletteEntry { "ComboArrow", juce::ComboBox::arrowColourId, 0xffd2d2d2 },
        PaletteEntry { "BubbleBackground", juce::BubbleComponent::backgroundColourId, 0xf2d2d2d2 },
        PaletteEntry { "BubbleOutline", juce::BubbleComponent::outlineColourId, 0x73969696 },
        PaletteEntry { "TooltipBackground", juce::TooltipWindow::backgroundColourId, 0xffd2d2d2 },
        PaletteEntry { "TooltipText", juce::TooltipWindow::textColourId, 0xff202020 },
        PaletteEntry { "ButtonOff", juce::TextButton::buttonColourId, 0x80d2d2d2 },
        PaletteEntry { "ButtonOn", juce::TextButton::buttonOnColourId, 0xff3b3b3b },
        PaletteEntry { "ButtonTextOff", juce::TextButton::textColourOffId, 0xff000000 },
        PaletteEntry { "ButtonTextOn", juce::TextButton::textColourOnId, 0xff202020 },
        PaletteEntry { "ToggleText", juce::ToggleButton::textColourId, 0xff202020 },
        PaletteEntry { "ToggleTick", juce::ToggleButton::tickColourId, 0xff202020 },
        PaletteEntry { "EditorBackground", juce::TextEditor::backgroundColourId, 0x00000000 },
        PaletteEntry { "EditorText", juce::TextEditor::textColourId, 0xff202020 },
        PaletteEntry { "EditorOutline", juce::TextEditor::outlineColourId, 0x00000000 },
        PaletteEntry { "EditorFocusedOutline", juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        PaletteEntry { "EditorHighlight", juce::TextEditor::highlightColourId, 0xffa1a1a1 },
        PaletteEntry { "EditorHighlightedText", juce::TextEditor::highlightedTextColourId, 0xff181818 },
        PaletteEntry { "Caret", juce::CaretComponent::caretColourId, 0xff535353 },
        PaletteEntry { "ScrollThumb", juce::ScrollBar::thumbColourId, 0xffa1a1a1 },
        PaletteEntry { "ListBackground", juce::ListBox::backgroundColourId, 0x00000000 },
        PaletteEntry { "ListText", juce::ListBox::textColourId, 0xff202020 },
        PaletteEntry { "SliderThumb", juce::Slider::thumbColourId, 0xff788593 },
        PaletteEntry { "SliderTrack", juce::Slider::trackColourId, 0xff35495e },
        PaletteEntry { "SliderBackground", juce::Slider::backgroundColourId, 0xff18191a }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (OrrinLookAndFeelTest, OnlyAPlainBoldFontIsBold)
{
    const auto bold = OrrinLookAndFeel::boldTypeface();
    const auto regular = OrrinLookAndFeel::regularTypeface();
    ASSERT_NE (bold, nullptr);
    ASSERT_NE (regular, nullptr);
    EXPECT_NE (bold, regular);

    // Only the exact bold style maps to the bold typeface. Adding italic or underline falls back
    // to regular, and so does a plain font with its own family name.
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)), bold);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold | juce::Font::italic)), regular);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold | juce::Font::underlined)), regular);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font ("Some Family", 12.0f, juce::Font::plain)), regular);

    // Shared by every instance.
    OrrinLookAndFeel another;
    // A second instance returns the very same pointer, so the typefaces are not created per
    // instance.
    EXPECT_EQ (another.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)), bold);
}

TEST_F (OrrinLookAndFeelTest, ComboBoxFontDependsOnTheBankBoxName)
{
    // The combo box named "NoiseType" is the one treated as the bank box; any other name gets the
    // ordinary font.
    juce::ComboBox bank ("NoiseType"), other ("FilterType");
    EXPECT_EQ (lookAndFeel.getComboBoxFont (bank).getHeight(), 16.0f);
    // Non-bank boxes get height 14, kerning 0.01 and the regular typeface. The bank box only
    // differs in its height of 16.
    EXPECT_EQ (lookAndFeel.getComboBoxFont (other).getHeight(), 14.0f);
    EXPECT_EQ (lookAndFeel.getComboBoxFont (other).getExtraKerningFactor(), 0.01f);
    EXPECT_EQ (lookAndFeel.getComboBoxFont (other).getTypefacePtr(), OrrinLookAndFeel::regularTypeface());

    juce::Label label;
    // The bank box's popup may spread over two columns, while every other box keeps one.
    EXPECT_EQ (lookAndFeel.getOptionsForComboBoxPopupMenu (bank, label).getMaximumNumColumns(), 2);
    EXPECT_EQ (lookAndFeel.getOptionsForComboBoxPopupMenu (other, label).getMaximumNumColumns(), 1);
}

TEST_F (OrrinLookAndFeelTest, TitleLabelIsAlwaysBold27)
{
    juce::Label title ("pluginName", "Murlo");
    // The label's own 40-point italic font is set only to show that it is ignored for the
    // "pluginName" label.
    title.setFont (juce::Font (40.0f, juce::Font::italic));
    const auto font = lookAndFeel.getLabelFont (title);
    EXPECT_EQ (font.getHeight(), 27.0f);
    EXPECT_EQ (font.getTypefacePtr(), OrrinLookAndFeel::boldTypeface());
    EXPECT_EQ (font.getExtraKerningFactor(), 0.01f);

    // An ordinary label keeps its own size and takes the bold typeface for a bold style. Heights
    // are compared in points with a 0.01 tolerance.
    juce::Label caption ("caption", "Level");
    caption.setFont (juce::Font (18.0f, juce::Font::bold));
    const auto captionFont = lookAndFeel.getLabelFont (caption);
    EXPECT_EQ (captionFont.getTypefacePtr(), OrrinLookAndFeel::boldTypeface());
    EXPECT_NEAR (captionFont.getHeightInPoints(), juce::Font (18.0f, juce::Font::bold).getHeightInPoints(), 0.01f);
}

TEST_F (OrrinLookAndFeelTest, MenuSeparatorIsOneFaintLineAcrossTheMiddle)
{
    const auto image = menuItem (100, 24, true, true, false, false);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // The expected line is row 12, half of the height 24, and runs from x = 5 to 94. That
            // leaves 5 pixels clear at each end, 90 pixels in all.
            const auto onLine = y == 12 && x >= 5 && x < 95;
            const auto pixel = image.getPixelAt (x, y);
            // Alpha must be exactly 0x4c on the line and 0 everywhere else. ASSERT stops at the
            // first wrong pixel and prints its x,y coordinates.
            ASSERT_EQ (pixel.getAlpha(), onLine ? 0x4c : 0) << x << "," << y;

            if (onLine)
            {
                // The tolerance of 3 allows for rounding in the stored colour channel.
                ASSERT_NEAR (pixel.getRed(), 0x20, 3);
            }
        }
}

TEST_F (OrrinLookAndFeelTest, TickedItemShowsADotNotATick)
{
    const auto ticked = menuItem (120, 24, false, true, false, true);
    // The 6-pixel dot's top-left corner sits at (14, 8).
    EXPECT_GT (ticked.getPixelAt (17, 11).getAlpha(), 200);
    // (12, 11) is left of the dot and (17, 6) is above it; both must stay untouched.
    EXPECT_EQ (ticked.getPixelAt (12, 11).getAlpha(), 0);
    EXPECT_EQ (ticked.getPixelAt (17, 6).getAlpha(), 0);

    const auto plain = menuItem (120, 24, false, true, false, false);
    // Without the tick the same spot stays transparent, so the dot comes only from the ticked
    // flag.
    EXPECT_EQ (plain.getPixelAt (17, 11).getAlpha(), 0);
}

TEST_F (OrrinLookAndFeelTest, HighlightStaysFullStrengthOnADisabledItem)
{
    // Inactive but highlighted. The expected colour is fully opaque, so no disabled dimming is
    // applied to the highlight.
    const auto image = menuItem (120, 24, false, false, true, false);
    // Inside the rounded highlight (5, 3, w - 10, h - 6), clear of the text.
    EXPECT_EQ (image.getPixelAt (110, 12), juce::Colour (0xffc6c6c6));
    // Row 1 is above the highlight's top edge at y = 3, so it must stay clear.
    EXPECT_EQ (image.getPixelAt (110, 1).getAlpha(), 0);
}

// One mouse position, plus whether the tip should open to the left of it and/or above it.
struct TooltipCase
{
    const char* name;
    juce::Point<int> mouse;
    bool expectLeft, expectAbove;
};

std::ostream& operator<< (std::ostream& out, const TooltipCase& c) { return out << c.name; }

class OrrinLookAndFeelTooltip : public ::testing::TestWithParam<TooltipCase> {};

TEST_P (OrrinLookAndFeelTooltip, OpensAwayFromTheNearerEdges)
{
    OrrinLookAndFeel lookAndFeel;
    const juce::Rectangle<int> parent (0, 0, 1030, 600);
    const auto& c = GetParam();
    // The tip rectangle is computed from the text, the mouse position and the parent area only;
    // nothing is drawn.
    const auto r = lookAndFeel.getTooltipBounds ("Filter Cutoff", c.mouse, parent);

    EXPECT_TRUE (parent.contains (r));
    // Opening left puts the right edge 12 pixels left of the mouse. Opening right puts the left
    // edge 24 pixels to its right.
    if (c.expectLeft)
        EXPECT_EQ (r.getRight(), c.mouse.x - 12);
    else
        EXPECT_EQ (r.getX(), c.mouse.x + 24);

    // Above puts the bottom 6 pixels over the mouse; below puts the top 6 pixels under it.
    if (c.expectAbove)
        EXPECT_EQ (r.getBottom(), c.mouse.y - 6);
    else
        EXPECT_EQ (r.getY(), c.mouse.y + 6);
}

// In the 1030x600 parent, x = 100 and 900 lie either side of the centre at 515, and y = 100 and
// 500 lie either side of 300.
INSTANTIATE_TEST_SUITE_P (
    Placement, OrrinLookAndFeelTooltip,
    ::testing::Values (TooltipCase { "TopLeftQuarter", { 100, 100 }, false, false },
                       TooltipCase { "TopRightQuarter", { 900, 100 }, true, false },
                       TooltipCase { "BottomLeftQuarter", { 100, 500 }, false, true },
                       TooltipCase { "BottomRightQuarter", { 900, 500 }, true, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (OrrinLookAndFeelTest, TooltipNeverLeavesTheParent)
{
    const juce::Rectangle<int> parent (0, 0, 300, 200);
    // The mouse sits on the parent's last pixel (299, 199) and the text is wider than the parent,
    // yet the result must still fit inside.
    const auto r = lookAndFeel.getTooltipBounds ("A very long tip that wraps over more than one line of text, "
                                                 "longer than the parent is wide", { 299, 199 }, parent);
    EXPECT_TRUE (parent.contains (r));

    // A 30x20 parent is smaller than a normal tip, so the bounds must shrink or shift to stay
    // inside it.
    const auto tiny = lookAndFeel.getTooltipBounds ("Tip", { 10, 10 }, { 0, 0, 30, 20 });
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 30, 20).contains (tiny));
}

TEST_F (OrrinLookAndFeelTest, TinyOrDisabledTextButtons)
{
    juce::TextButton button ("OK");
    // A button only 1 pixel wide must draw nothing at (0, 10).
    button.setBounds (0, 0, 1, 20);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        // The last two flags are highlighted and down, both false, so the plain background is
        // drawn.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::white, false, false);
    }
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);

    button.setBounds (0, 0, 20, 20);
    button.setEnabled (false);
    {
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::white, false, false);
    }
    // The same image is reused. The disabled 20x20 button leaves its centre pixel at exactly half
    // alpha, 0x80.
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0x80);
}

TEST_F (OrrinLookAndFeelTest, MenuParentIsTheTargetsParent)
{
    juce::Component parent, target;
    parent.addChildComponent (target);
    // The menu's parent is the target component's own parent.
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)), &parent);

    juce::Component loose;
    // A target with no parent yields nullptr.
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&loose)), nullptr);
}

} // namespace
