/*
 * Lays out and paints the about overlay, and turns each press it receives into closing it or into
 * a counting game in a bubble. resized() centres the panel and calls updateTexts(), which rebuilds
 * the logo, every label and the bubble at the panel's position and puts the bubble's first text
 * back, so show() restarts the game's text along with its counters. mouseDown() sorts each press
 * into the title band, the bubble or the rest. Only presses in the rest count toward closing, and
 * title presses step titleClicks through the bubbleLines table.
 */
#include "editor/AboutWindow.h"

#include <MurloBinaryData.h>

#include <cmath>

namespace
{
constexpr int fadeWindowMs = 35;
constexpr int fadeBubbleMs = 300;
constexpr float panelCorner = 7.0f;
const juce::Colour panelColour (0xffd2d2d2);

const juce::String firstBubbleText ("You are uncommonly curious!");

/** The game's lines, by the number of title clicks that shows them. */
struct BubbleLine
{
    int click;
    const char* text;
};

// Checked on every title click except the fourth. The click that equals a line's number swaps the
// bubble's text, so the 42nd line stays from then on.
constexpr BubbleLine bubbleLines[] = {
    { 6, "Look behind you,\na Three-Headed Monkey!" },
    { 8, "Banana Hammock." },
    { 10, "What happens if you\nclick it 42 times?" },
    { 38, "The answer is..." },
    { 42, "42" },
};

// The fourth title click only fades the bubble in, showing the firstBubbleText that updateTexts
// set; the table's lines follow from the sixth click.
constexpr int clicksToShowBubble = 4;

struct Entry
{
    const char* title;
    const char* text;
};

constexpr Entry entries[] = {
    { "Sound & Concept", "Korvex Sound Design" },
    { "Code", "Korvex Engineering" },
    { "Built With", "JUCE 7 and our own CLAP layer" },
    { "Type", "Open Sans by Steve Matteson" },
};

const char* const footerText = "Thank you for making noise with us.\nCopyright Korvex. All rights reserved.";

// Layout inside the panel, from its top edge.
constexpr int logoTop = 11, logoHeight = 48;
constexpr int productTop = 73, versionTop = 93, lineHeight = 20;
constexpr int entryTitleTop = 125, entryTextTop = 141, entryStep = 45, entryHeight = 22;
constexpr int footerTop = 313, footerHeight = 42;
constexpr int bubbleInsetX = 15, bubbleTop = 77, bubbleHeight = 40;

// Returns null when the embedded resource is missing or empty, or when JUCE cannot make a drawable
// from it; updateTexts then shows no logo.
std::unique_ptr<juce::Drawable> makeLogo()
{
    int size = 0;

    if (const auto* data = MurloBinaryData::getNamedResource ("korvexlogo_svg", size); data != nullptr && size > 0)
        return juce::Drawable::createFromImageData (data, (size_t) size);

    return {};
}
} // namespace

AboutWindow::AboutWindow()
{
    setAlwaysOnTop (true);

    // The labels let presses through, so a press on any text reaches this window's mouseDown.
    for (auto* label : { &productLabel, &versionLabel, &footerLabel })
        label->setInterceptsMouseClicks (false, false);

    for (auto& label : entryTitles)
        label.setInterceptsMouseClicks (false, false);

    for (auto& label : entryTexts)
        label.setInterceptsMouseClicks (false, false);

    bubble.setAlwaysOnTop (true);
    bubble.setAlpha (0.0f);
    bubble.setVisible (false);

    // A click on the bubble is a click of the game, not one toward closing the window.
    bubble.addMouseListener (this, true);
}

AboutWindow::~AboutWindow()
{
    bubble.removeMouseListener (this);
    // Cancelled without moving the components to their final state, since they are being
    // destroyed.
    bubbleAnimator.cancelAllAnimations (false);
    fadeAnimator.cancelAllAnimations (false);
}

void AboutWindow::show (int newClicksToClose)
{
    resized();
    fadeAnimator.fadeIn (this, fadeWindowMs);
    clicksToClose = newClicksToClose;
    closeClicks = 0;
    titleClicks = 0;

    // A bubble still showing from an earlier showing fades out while the counters start again from
    // zero.
    if (bubble.getAlpha() > 0.0f)
        bubbleAnimator.fadeOut (&bubble, fadeBubbleMs);
}

void AboutWindow::resized()
{
    // Centred on the window, 2 px low: a 600 x 400 window puts the panel at (180, 22).
    panelX = (getWidth() - panelWidth) / 2;
    panelY = (getHeight() - panelHeight) / 2 + 2;
    updateTexts();
}

void AboutWindow::placeLabel (juce::Label& label, int top, int height, const juce::Font& font, const juce::String& text)
{
    label.setBounds (panelX, panelY + top, panelWidth, height);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (font);
    label.setText (text, juce::dontSendNotification);
    addAndMakeVisible (label);
}

void AboutWindow::updateTexts()
{
    const int x = panelX, y = panelY, w = panelWidth;

    // The old logo is taken off the window before the new one replaces it in the pointer.
    if (logo != nullptr)
        removeChildComponent (logo.get());

    logo = makeLogo();

    if (logo != nullptr)
    {
        // The logo is drawn in black; it takes the text colour so it matches the labels.
        logo->replaceColour (juce::Colours::black, findColour (juce::Label::textColourId));
        addAndMakeVisible (*logo);
        logo->setTransformToFit ({ (float) x, (float) (y + logoTop), (float) w, (float) logoHeight },
                                 juce::RectanglePlacement::centred);
    }

    const juce::Font bold16 (16.0f, juce::Font::bold), plain12 (12.0f, juce::Font::plain);
    const juce::Font bold14 (14.0f, juce::Font::bold), plain14 (14.0f, juce::Font::plain);

    placeLabel (productLabel, productTop, lineHeight, bold16, JucePlugin_Name);
    placeLabel (versionLabel, versionTop, lineHeight, plain12,
                juce::String ("Version ") + JucePlugin_VersionString + " (" + "CLAP" + ", Linux x86-64" + ")");

    for (size_t k = 0; k < entryTitles.size(); ++k)
    {
        // Entries sit 45 apart, so titles are at 125, 170, 215 and 260 from the panel top and each
        // text is 16 below its title; entries must hold at least as many items as the label
        // arrays.
        const int step = entryStep * (int) k;
        placeLabel (entryTitles[k], entryTitleTop + step, entryHeight, bold14, entries[k].title);
        placeLabel (entryTexts[k], entryTextTop + step, entryHeight, plain14, entries[k].text);
    }

    placeLabel (footerLabel, footerTop, footerHeight, plain14, footerText);

    // addChildComponent leaves the bubble's visibility as it is, so a rebuild neither shows nor
    // hides it.
    addChildComponent (bubble);

    if (bubble.font != plain14)
        bubble.font = plain14;

    bubble.setBounds (x + bubbleInsetX, y + bubbleTop, w - 2 * bubbleInsetX, bubbleHeight);
    setBubbleText (firstBubbleText);
}

void AboutWindow::setBubbleText (const juce::String& text)
{
    // The bubble's height holds one line; it grows by a line for each further line of text.
    const auto extraLines = juce::jmax (0, juce::StringArray::fromLines (text).size() - 1);
    bubble.text = text;
    // A two-line text with the 14-point font gives 40 + 14 = 54.
    bubble.setSize (bubble.getWidth(), bubbleHeight + extraLines * (int) std::ceil (bubble.font.getHeight()));
    bubble.repaint();
}

void AboutWindow::paint (juce::Graphics& g)
{
    // Inset by one pixel on each side so the 1-pixel outline drawn on the rectangle's edge stays
    // inside the panel bounds.
    const juce::Rectangle<float> panel ((float) panelX + 1.0f, (float) panelY + 1.0f,
                                        (float) panelWidth - 2.0f, (float) panelHeight - 2.0f);
    g.setColour (panelColour.withAlpha (0.95f));
    g.fillRoundedRectangle (panel, panelCorner);
    g.setColour (panelColour.darker (0.4f).withAlpha (0.45f));
    g.drawRoundedRectangle (panel, panelCorner, 1.0f);
}

bool AboutWindow::isInTitleBand (juce::Point<int> p) const noexcept
{
    // Both x edges are inclusive and y runs from panelY + 11 to panelY + 59, the same rows
    // getTitleBand reports.
    return panelX <= p.x && p.x <= panelX + panelWidth && panelY + 10 < p.y && p.y <= panelY + 59;
}

void AboutWindow::countTitleClick()
{
    ++titleClicks;

    if (titleClicks == clicksToShowBubble)
    {
        bubbleAnimator.fadeIn (&bubble, fadeBubbleMs);
        return;
    }

    for (const auto& line : bubbleLines)
    {
        if (line.click == titleClicks)
            setBubbleText (line.text);
    }
}

void AboutWindow::mouseDown (const juce::MouseEvent& e)
{
    // Judged in the window's own coordinates, so a press on the bubble (which lies below the
    // title band) never counts as a title click, whatever size the window has.
    if (isInTitleBand (e.getEventRelativeTo (this).getPosition()))
    {
        countTitleClick();
        return;
    }

    // A press on the bubble only fades it away and never counts toward closing; if it is already
    // invisible, the press does nothing.
    if (e.eventComponent == &bubble || bubble.isParentOf (e.eventComponent))
    {
        if (bubble.getAlpha() > 0.0f)
            bubbleAnimator.fadeOut (&bubble, fadeBubbleMs);

        return;
    }

    ++closeClicks;

    // The alpha test keeps later presses, during or after the fade-out, from starting it again;
    // with show (1) the first such press closes the window.
    if (closeClicks >= clicksToClose && getAlpha() > 0.0f)
        fadeAnimator.fadeOut (this, fadeWindowMs);
}
