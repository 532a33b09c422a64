#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The look of the whole editor: a fixed light-on-dark palette, the two embedded Open Sans
    typefaces in place of every font, flat light-grey popup menus, round tick boxes, rounded
    tooltips and the corner glyph on the resizer.

    The processor owns one instance for its lifetime; the editor installs it on itself, and
    the controls hand it on to their popup menus. Nothing in it changes after construction,
    so it may be used from the message thread and the OpenGL render thread alike.
*/
class OrrinLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OrrinLookAndFeel();

    /** The embedded typefaces, made on first use and shared by the whole process. */
    static juce::Typeface::Ptr boldTypeface();
    static juce::Typeface::Ptr regularTypeface();

    /** Fonts of the two embedded typefaces at a height. */
    static juce::Font boldFont (float height);
    static juce::Font regularFont (float height);

    //==============================================================================
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    int getDefaultMenuBarHeight() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> mousePos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    //==============================================================================
    /** How much darker a highlighted menu item is than the menu body. */
    const float highlightDarkening;
    /** Alpha of the menu body and the item highlight; horizontal scale of shortcut texts. */
    const float popupOpacity;
    /** Added to the vertical position of a ticked item's dot. */
    const float tickOffsetY;

private:
    juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrrinLookAndFeel)
};

} // namespace orrin
