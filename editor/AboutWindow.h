#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/OrrinBubble.h"

#include <array>
#include <memory>

/** The about overlay: a light rounded panel in the middle of the editor with the maker's
    logo, the product name, a version line, four two-line entries and a footer.

    The main panel keeps it as a hidden, always-on-top child of its full size; show() fades
    it in. While shown it receives every click on the panel: clicks outside the title band
    (the logo's strip at the top of the panel) count toward closing, clicks on the title band
    play a little game in a speech bubble. Outside the panel nothing is painted.
*/
class AboutWindow : public juce::Component
{
public:
    AboutWindow();
    ~AboutWindow() override;

    /** Lays the panel out, fades the window in and restarts the counters; a bubble still
        showing from last time fades away. The options menu passes 1. */
    void show (int clicksToClose);

    /** Rebuilds the logo, the labels and the bubble for the current panel position. */
    void updateTexts();

    /** Where the panel is drawn, in the window's coordinates. */
    juce::Rectangle<int> getPanelBounds() const noexcept { return { panelX, panelY, panelWidth, panelHeight }; }

    /** The band at the top of the panel that counts clicks for the bubble instead of closing. */
    juce::Rectangle<int> getTitleBand() const noexcept   { return { panelX, panelY + 11, panelWidth + 1, 49 }; }

    const orrin::OrrinBubble& getBubble() const noexcept { return bubble; }
    const juce::Drawable* getLogo() const noexcept       { return logo.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::Label productLabel;
    juce::Label versionLabel;
    std::array<juce::Label, 4> entryTitles;
    std::array<juce::Label, 4> entryTexts;
    juce::Label footerLabel;
    orrin::OrrinBubble bubble;
    juce::ComponentAnimator bubbleAnimator;
    juce::ComponentAnimator fadeAnimator;

    int panelWidth = 240, panelHeight = 360;
    int panelX = 1, panelY = 1;
    int closeClicks = 0;
    int clicksToClose = 1;
    int titleClicks = 0;

    bool isInTitleBand (juce::Point<int> position) const noexcept;
    void countTitleClick();
    void setBubbleText (const juce::String& text);
    void placeLabel (juce::Label&, int top, int height, const juce::Font&, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
