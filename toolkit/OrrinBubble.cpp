/*
 * Draws a speech bubble that stays hidden until it is faded in. The constructor leaves it
 * invisible at alpha zero. paint draws the body and then the text that layOutText lays out from
 * the public font and text members. A click on a bubble with any alpha above zero starts a 300 ms
 * fade-out and then broadcasts a change message.
 */
#include "toolkit/OrrinBubble.h"

#include "toolkit/BubblePainting.h"

namespace orrin
{

OrrinBubble::OrrinBubble()
{
    setAlwaysOnTop (true);
    setAlpha (0.0f);
    setVisible (false);
}

void OrrinBubble::mouseDown (const juce::MouseEvent&)
{
    // A bubble still fading in counts as shown; a fully transparent one is not there.
    if (getAlpha() <= 0.0f)
        return;

    animator.fadeOut (this, 300);
    sendChangeMessage();
}

void OrrinBubble::paint (juce::Graphics& g)
{
    BubblePainting::body (g, *this, { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f }, 4.0f);

    g.setColour (findColour (juce::TooltipWindow::textColourId));
    layOutText().draw (g);
}

juce::GlyphArrangement OrrinBubble::layOutText() const
{
    juce::GlyphArrangement glyphs;
    const auto lines = juce::StringArray::fromLines (text);
    const auto width = (float) getWidth();
    const auto lineHeight = font.getHeight();
    // The block of lines is centred vertically. For example, a height of 100 with three lines of
    // 20 gives top = (100 - 60) * 0.5 = 20, so the lines sit at 20, 40 and 60. If the text is
    // taller than the bubble, top goes negative and the block overflows top and bottom equally.
    auto top = ((float) getHeight() - lineHeight * (float) lines.size()) * 0.5f;

    for (const auto& line : lines)
    {
        // The glyph count before this line is added marks where the line starts, so justifyGlyphs
        // moves only this line's glyphs and leaves the earlier lines where they are.
        const auto first = glyphs.getNumGlyphs();
        glyphs.addCurtailedLineOfText (font, line, 0.0f, 0.0f, width, true);
        glyphs.justifyGlyphs (first, glyphs.getNumGlyphs() - first, 0.0f, top, width, lineHeight, juce::Justification::centred);
        top += lineHeight;
    }

    return glyphs;
}

} // namespace orrin
