/*
 * Gives the editor its look: two base colours set nearly every colour in the constructor, and
 * every font comes from two embedded faces, each loaded once and shared by all instances, with the
 * framework's sans-serif standing in when a face is missing. Buttons, round tick boxes, popup
 * menus, combo box text, tooltips and the corner resizer are drawn here. Menus get transparent
 * windows with a rounded body painted in drawPopupMenuBackground. The members highlightDarkening,
 * popupOpacity and tickOffsetY, set in the constructor, tune the menu drawing. Combo boxes and
 * labels named "NoiseType" and "pluginName" get their own fonts or menu layout.
 */
#include "toolkit/OrrinLookAndFeel.h"

#include "toolkit/EmbeddedResources.h"

namespace orrin
{

namespace
{
    // The two base colours; most of the constructor's scheme is these, darkened, brightened or
    // given a new alpha.
    constexpr juce::uint32 dark = 0xff202020;
    constexpr juce::uint32 light = 0xffd2d2d2;

    // The menu outline and the resizer glyph's resting alpha, as exact bytes: the same on
    // every framework version, whatever it does when rounding alpha fractions.
    constexpr juce::uint32 menuOutline = 0x73969696;
    constexpr juce::uint8 separatorAlpha = 0x4c;
    // The resizer glyph's colours, used in place of its black parts while the mouse is over it and
    // at rest.
    constexpr juce::uint32 cornerOver = 0xffd3d3d3;
    constexpr juce::uint32 cornerResting = 0x4cd3d3d3;

    // Shared by boldFont and regularFont, so both faces fall back in the same way and keep the
    // asked-for height.
    juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height)
    {
        // Without the embedded file (a broken build) the framework's own sans-serif stands in.
        if (typeface == nullptr)
            return juce::Font (height);

        return juce::Font (typeface).withHeight (height);
    }
}

// highlightDarkening darkens the hovered menu row, popupOpacity is the alpha of the menu body and
// highlight, and tickOffsetY moves the ticked-item dot up or down.
OrrinLookAndFeel::OrrinLookAndFeel()
    : highlightDarkening (0.06f), popupOpacity (1.0f), tickOffsetY (0.0f)
{
    // Alert windows use the operating system's dialogs where the platform has them, so none of the
    // colours below reach them.
    setUsingNativeAlertWindows (true);

    const juce::Colour d (dark), l (light);

    // The menu window itself stays clear; drawPopupMenuBackground paints a rounded body in the
    // highlighted background colour instead.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::PopupMenu::textColourId, d);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, l);
    setColour (juce::PopupMenu::highlightedTextColourId, d.darker (0.5f));
    setColour (juce::PopupMenu::headerTextColourId, d);
    setColour (juce::Label::textColourId, d);
    setColour (juce::Label::textWhenEditingColourId, d);
    setColour (juce::ComboBox::textColourId, l);
    setColour (juce::ComboBox::arrowColourId, l);
    setColour (juce::BubbleComponent::backgroundColourId, l.withAlpha (0.95f));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (menuOutline));
    setColour (juce::TooltipWindow::backgroundColourId, l);
    setColour (juce::TooltipWindow::textColourId, d);
    setColour (juce::TextButton::buttonColourId, l.withAlpha (0.5f));
    setColour (juce::TextButton::buttonOnColourId, d.brighter (0.14f));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    setColour (juce::TextButton::textColourOnId, d);
    setColour (juce::ToggleButton::textColourId, d);
    setColour (juce::ToggleButton::tickColourId, d);
    // Text editors draw no background and no outline, focused or not, leaving only text, selection
    // and caret over what lies behind them.
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::textColourId, d);
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightColourId, l.darker (0.3f));
    setColour (juce::TextEditor::highlightedTextColourId, d.darker (0.3f));
    setColour (juce::CaretComponent::caretColourId, d.brighter (0.3f));
    setColour (juce::ScrollBar::thumbColourId, l.darker (0.3f));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::ListBox::textColourId, d);
    // All three slider colours come from one base colour or sit near it.
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff35495e).brighter (0.5f));
    setColour (juce::Slider::trackColourId, juce::Colour (0xff35495e));
    setColour (juce::Slider::backgroundColourId, juce::Colour (0xff18191a));
}

//==============================================================================
juce::Typeface::Ptr OrrinLookAndFeel::boldTypeface()
{
    // A function-local static is initialised once, even with several threads, and shared by every
    // instance; a face that fails to load stays null for the rest of the process.
    static const juce::Typeface::Ptr typeface = EmbeddedResources::typeface ("OpenSansBold_ttf");
    return typeface;
}

juce::Typeface::Ptr OrrinLookAndFeel::regularTypeface()
{
    // Looked up once, like the bold face.
    static const juce::Typeface::Ptr typeface = EmbeddedResources::typeface ("OpenSansRegular_ttf");
    return typeface;
}

// Both go through fontOf, so a missing face still yields a font of the requested height.
juce::Font OrrinLookAndFeel::boldFont (float height)    { return fontOf (boldTypeface(), height); }
juce::Font OrrinLookAndFeel::regularFont (float height) { return fontOf (regularTypeface(), height); }

int OrrinLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // The thumb is at least twice the bar's thickness: a vertical bar 8 px wide keeps a thumb of
    // 16 px or more.
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

juce::Typeface::Ptr OrrinLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only a plain bold font is bold: bold italic or bold underlined falls back to Regular,
    // as neither embedded face has those styles.
    auto typeface = font.getStyleFlags() == juce::Font::bold ? boldTypeface() : regularTypeface();

    // Without the embedded face the base class chooses, so text still renders.
    if (typeface == nullptr)
        return LookAndFeel_V4::getTypefaceForFont (font);

    return typeface;
}

//==============================================================================
void OrrinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                             bool isHighlighted, bool isDown)
{
    // One pixel comes off each size and the path starts at 0.5, so the 1 px outline falls on pixel
    // centres inside the bounds; a button 1 px or smaller in either direction draws nothing.
    const auto width = (float) button.getWidth() - 1.0f;
    const auto height = (float) button.getHeight() - 1.0f;

    if (width <= 0.0f || height <= 0.0f)
        return;

    // Enabled buttons are drawn at 0.9 of the colour's alpha, disabled ones at 0.5; hover darkens
    // the fill.
    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (isHighlighted)
        base = base.darker (0.15f);

    // The outline takes this look-and-feel's off-text colour rather than the button's, and darkens
    // while the button is held down.
    auto outline = findColour (juce::TextButton::textColourOffId);

    if (isDown)
        outline = outline.darker (0.2f);

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path path;
    // Corners on a connected side stay square: a button connected only on the left rounds just its
    // top-right and bottom-right corners.
    path.addRoundedRectangle (0.5f, 0.5f, width, height, 3.0f, 3.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    g.setColour (base);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font OrrinLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return regularFont (16.0f);
}

void OrrinLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Going through getTextButtonFont lets an override reach the drawing; here it is 16 px
    // whatever the button's height.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // At most 4 px top and bottom, less on very short buttons: a 6 px button gets 3.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.5f));
    // Side inset is the smaller side over 8 plus 2, capped at the font height: a 100 x 24 button
    // gives 24 / 8 + 2 = 5, under 16, so 5.
    const auto indent = juce::jmin (juce::jmin (button.getWidth(), button.getHeight()) / 8 + 2,
                                    juce::roundToInt (font.getHeight()));

    // The label is fitted to a single line, squeezed or shortened when it is too wide.
    g.drawFittedText (button.getButtonText(), indent, yIndent,
                      button.getWidth() - 2 * indent, button.getHeight() - 2 * yIndent,
                      juce::Justification::centred, 1);
}

void OrrinLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    // Drawn in the text editor's focused outline colour, which the constructor makes fully
    // transparent unless the button sets its own.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }

    // The font size is three quarters of the height, capped at 14: a 16 px button gives 12 and a
    // tick box of 13.2, while 24 px gives 18, cut to 14.
    auto fontSize = (float) button.getHeight() * 0.75f;
    if (fontSize >= 14.0f)
        fontSize = 14.0f;

    const auto tickWidth = fontSize * 1.1f;

    // The tick box sits 4 px from the left, centred vertically.
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) / 2.0f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), isHighlighted, isDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    // The caption is always 16 px; fontSize above sizes only the tick box.
    g.setFont (regularFont (16.0f));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Text starts 5 px past the tick box and keeps 7 px clear on the right, wrapping onto up to 10
    // lines.
    const auto tick = (int) tickWidth;
    g.drawFittedText (button.getButtonText(), tick + 5, 0, button.getWidth() - tick - 7, button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

void OrrinLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                    bool ticked, bool, bool, bool)
{
    // The box is drawn as a circle 0.7 of the given width, centred vertically in h and shifted 2
    // px left: w = 15.4 gives a 10.78 px circle.
    const auto s = 0.7f * w;
    const juce::Rectangle<float> square (x - 2.0f, y - 0.5f + (h - s) / 2.0f + 1.0f, s, s);

    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.drawEllipse (square, 1.0f);

    if (ticked)
    {
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        // reduced (3) moves the corner 3 px in; withSize then sets the fill to s - 6, never below
        // zero for circles under 6 px.
        g.fillEllipse (square.reduced (3.0f).withSize (juce::jmax (s - 6.0f, 0.0f), juce::jmax (s - 6.0f, 0.0f)));
    }
}

//==============================================================================
void OrrinLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The whole window is cleared, so only the rounded body below shows and its corners let the
    // editor through.
    g.fillAll (juce::Colour (0x00000000));

    const juce::Rectangle<float> body (0.0f, 0.0f, (float) width, (float) height);
    // The body uses the highlighted background colour because the plain menu background colour is
    // transparent.
    g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (popupOpacity));
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (juce::Colour (menuOutline));
    g.drawRoundedRectangle (body, 2.0f, 1.0f);
}

void OrrinLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                          bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // W and H are the item less 2 px, never negative; S, the smaller, is the square column on the
    // left for an icon or dot. A 200 x 24 item gives W 198, H 22, S 22.
    const auto W = juce::jmax (w - 2, 0), H = juce::jmax (h - 2, 0), S = juce::jmin (W, H);

    const auto font = getPopupMenuFont();
    g.setFont (font);

    if (isSeparator)
    {
        // The line sits at mid-height: h = 9 gives round (4.5 - 0.5) = 4, so y + 4; an item of
        // zero height gets a line of zero height.
        const auto lineY = y + juce::roundToInt ((float) juce::jmax (h, 0) * 0.5f - 0.5f);
        const auto lineHeight = lineY < y + h ? 1 : 0;

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (separatorAlpha));
        g.fillRect (x + 5, lineY, juce::jmax (w - 10, 0), lineHeight);
        return;
    }

    // An item's own colour applies only while it is not highlighted; highlighted rows always use
    // the highlighted text colour.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId)
                         .darker (highlightDarkening).withAlpha (popupOpacity));
        // The highlight is inset 5 px from the left and 3 px from the top, W - 8 wide and H - 4
        // tall.
        g.fillRoundedRectangle ((float) (x + 5), (float) (y + 3), (float) (W - 8), (float) (H - 4), 3.0f);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour);
    }

    // Inactive items are drawn at 30 % of the colour chosen above.
    if (! isActive)
        g.setOpacity (0.3f);

    // The text column starts right after the square left column.
    auto textX = x + 1 + S;
    auto textWidth = W - S;

    if (icon != nullptr)
    {
        // The icon fills the left square less its margins and is only ever shrunk to fit, never
        // enlarged.
        const juce::Rectangle<float> iconBox ((float) (x + 9), (float) (y + 5),
                                              (float) juce::jmax (S - 8, 0), (float) juce::jmax (H - 8, 0));
        icon->drawWithin (g, iconBox, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        // A dot, never a tick mark: the menus mark the current choice this way.
        g.fillEllipse ((float) x + (float) juce::jmax (S - 2, 0) * 0.5f + 4.0f,
                       (float) y + (float) juce::jmax (H - 2, 0) * 0.5f - 2.0f + tickOffsetY,
                       6.0f, 6.0f);
    }

    if (hasSubMenu)
    {
        // The submenu triangle is 0.65 of the ascent tall and 0.6 of that wide, placed 5 px before
        // the end of the text column, and the text loses the arrow's width so they do not overlap.
        const auto k = 0.65f * font.getAscent();
        const auto arrowWidth = juce::jmin (textWidth, (int) k);
        const auto arrowX = (float) (textX + textWidth - arrowWidth - 5);
        const auto centreY = (float) (y + 1) + (float) H / 2.0f;

        juce::Path arrow;
        arrow.addTriangle (arrowX, centreY - k / 2.0f, arrowX, centreY + k / 2.0f, arrowX + 0.6f * k, centreY);
        g.fillPath (arrow);

        textWidth -= arrowWidth;
    }

    // Text starts 7 px into its column and gives up 9 more px on the right; a column narrower than
    // 9, or negative, becomes zero width instead of negative.
    const juce::Rectangle<int> textArea (textX + 7, y, textWidth - juce::jmin (textWidth, 9), H);
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Shortcut text is three quarters of the menu font's height, right-aligned in the same
        // area as the item text.
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (popupOpacity));
        g.drawText (shortcutKeyText, textArea.toFloat(), juce::Justification::centredRight, true);
    }
}

void OrrinLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                   const juce::String& sectionName)
{
    // Headers are bold 16 px, 12 px in, bottom-aligned within the top 80 % of their row.
    g.setFont (boldFont (16.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

juce::Font OrrinLookAndFeel::getPopupMenuFont()
{
    // Menu items, shortcut text and tooltips all start from this font.
    return regularFont (16.0f).withExtraKerningFactor (0.01f);
}

// Nothing is drawn where a long menu's scroll arrows would be.
void OrrinLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics&, int, int, bool) {}

int OrrinLookAndFeel::getDefaultMenuBarHeight() { return 24; }

juce::Component* OrrinLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // Inside the editor, beside the control that opened it, rather than a desktop window.
    if (auto* target = options.getTargetComponent())
        if (auto* parent = target->getParentComponent())
            return parent;

    // With no target, or a target without a parent, the options' own parent is used; when that is
    // null the framework opens the menu as a desktop window.
    return options.getParentComponent();
}

// A 2 px margin between the rounded body's edge and the items.
int OrrinLookAndFeel::getPopupMenuBorderSize() { return 2; }

//==============================================================================
void OrrinLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // A box shows its text and whatever arrows or pictures its own class adds.
}

// "NoiseType" gets 16 px text; every other box gets 14 px.
juce::Font OrrinLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return regularFont (box.getName() == "NoiseType" ? 16.0f : 14.0f).withExtraKerningFactor (0.01f);
}

void OrrinLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label spans the full box width, 1 px in from top and bottom, and takes the box font; the
    // repaint shows a font change even when the bounds stay the same.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.repaint();
}

juce::PopupMenu::Options OrrinLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The list opens at the box, at least as wide as the box, with rows as tall as its label;
    // "NoiseType" may spread over two columns.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (box.getName() == "NoiseType" ? 2 : 1)
        .withStandardItemHeight (label.getHeight());
}

juce::Font OrrinLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the label named "pluginName" gets the large bold face.
    if (label.getName() == "pluginName")
        return boldFont (27.0f).withExtraKerningFactor (0.01f);

    // Other labels keep their own point height but switch to the embedded face that matches their
    // style; a null face leaves their font as it is.
    const auto own = label.getFont();
    const auto typeface = getTypefaceForFont (own);

    if (typeface == nullptr)
        return own;

    return juce::Font (typeface).withPointHeight (own.getHeightInPoints());
}

juce::Font OrrinLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    // The knob's mode-1 bubble takes this font when it is built.
    return regularFont (14.0f).withExtraKerningFactor (0.01f);
}

//==============================================================================
juce::TextLayout OrrinLookAndFeel::layoutTooltip (const juce::String& text, juce::Colour colour)
{
    // Centred, in the menu font, with lines balanced in length and no wider than 400 px.
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, getPopupMenuFont(), colour);

    juce::TextLayout layout;
    // Shared by getTooltipBounds and drawTooltip, so the measured size and the drawn text agree;
    // the colour plays no part in measuring.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> OrrinLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> mousePos,
                                                         juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // 18 px of padding across and 9 px down around the laid-out text.
    const auto w = (int) (layout.getWidth() + 18.0f);
    const auto h = (int) (layout.getHeight() + 9.0f);

    // Away from the nearer edges, so the tip never covers what the mouse points at.
    const auto x = mousePos.x > parentArea.getCentreX() ? mousePos.x - w - 12 : mousePos.x + 24;
    const auto y = mousePos.y > parentArea.getCentreY() ? mousePos.y - h - 6 : mousePos.y + 6;

    // With the mouse at (700, 100) in an 800 x 600 area, the tip lies to the left (x = 700 - w -
    // 12) and below (y = 106); the constraint then slides it back inside the area if it would
    // stick out.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void OrrinLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    // The fill covers the whole tip; the outline is inset by half a pixel so its 1 px stroke stays
    // inside.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);

    // The constructor does not set the outline colour, so it comes from the base look-and-feel.
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 3.0f, 1.0f);

    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

//==============================================================================
void OrrinLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    // Parsed on every call: the glyph is a few hundred bytes, and the corner repaints rarely.
    auto glyph = EmbeddedResources::drawable ("corner_svg");

    // A resource that is missing or fails to parse leaves the corner blank.
    if (glyph == nullptr)
        return;

    // The glyph's black parts take the hover or resting colour, then the glyph is stretched to the
    // corner less a 2 px margin.
    glyph->replaceColour (juce::Colours::black, juce::Colour (isMouseOver ? cornerOver : cornerResting));
    glyph->drawWithin (g, juce::Rectangle<float> (2.0f, 2.0f, (float) (w - 4), (float) (h - 4)),
                       juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Resizable windows get no frame drawn around their edge.
void OrrinLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

} // namespace orrin
