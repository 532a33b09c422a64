/*
 * Draws the effect-order diagram as two overlaid copies and swaps the order on a click. setOrder
 * and mouseDown both store the order, rebuild the two captions through setCaptionsForOrder and
 * repaint; only mouseDown then calls onChange. Captions are held as members so paint only draws
 * them.
 */
#include "editor/RoutingWindow.h"

namespace
{
/** One copy of the diagram. The light copy sits a pixel lower (lines, boxes) or further
    right (captions) than the dark one, which gives the dark drawing an engraved edge. */
struct DiagramCopy
{
    juce::Colour colour;
    float lineY;
    float arrowEndY;
    float arrowEndInset;    // distance of the arrow's tip from the right edge
    float boxY;
    float captionShiftX;
};

const DiagramCopy lightCopy { juce::Colour (0xffa0b8ba).withAlpha (0.55f), 18.0f, 18.0f, 4.0f, 5.0f, 1.0f };
const DiagramCopy darkCopy  { juce::Colour (0xff191b1c), 17.0f, 17.0f, 5.0f, 4.0f, 0.0f };

constexpr float leadInStartX = 2.0f, leftBoxX = 12.0f, rightBoxX = 79.0f;
constexpr float boxWidth = 55.0f, boxHeight = 25.0f, boxCorner = 3.0f;
// The join runs from the left box's right edge (12 + 55 = 67) to the right box; the arrow starts
// at the right box's edge (79 + 55 = 134).
constexpr float joinStartX = leftBoxX + boxWidth, arrowStartX = rightBoxX + boxWidth, arrowStartY = 17.0f;
constexpr int leftCaptionX = 14, rightCaptionX = 81, captionY = 6, captionWidth = 51, captionHeight = 21;
constexpr float captionFontHeight = 12.0f;
constexpr float arrowHeadSize = 5.0f;

void drawCopy (juce::Graphics& g, const DiagramCopy& copy, float width,
               const juce::String& leftCaption, const juce::String& rightCaption)
{
    g.setColour (copy.colour);
    g.drawLine (leadInStartX, copy.lineY, leftBoxX, copy.lineY, 1.0f);
    g.drawLine (joinStartX, copy.lineY, rightBoxX, copy.lineY, 1.0f);
    // At a width of 154 the dark arrow's tip lands at 154 - 5 = 149 and the light one's at 150.
    g.drawArrow ({ arrowStartX, arrowStartY, width - copy.arrowEndInset, copy.arrowEndY },
                 1.0f, arrowHeadSize, arrowHeadSize);
    g.drawRoundedRectangle (leftBoxX, copy.boxY, boxWidth, boxHeight, boxCorner, 1.0f);
    g.drawRoundedRectangle (rightBoxX, copy.boxY, boxWidth, boxHeight, boxCorner, 1.0f);

    g.setFont (g.getCurrentFont().withHeight (captionFontHeight));
    // Captions move by whole pixels: 1 for the light copy, 0 for the dark one.
    const int shift = (int) copy.captionShiftX;
    g.drawText (TRANS (leftCaption), leftCaptionX + shift, captionY, captionWidth, captionHeight,
                juce::Justification::centred, true);
    g.drawText (TRANS (rightCaption), rightCaptionX + shift, captionY, captionWidth, captionHeight,
                juce::Justification::centred, true);
}
} // namespace

RoutingWindow::RoutingWindow()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // order starts at -1, so this call always differs and sets the captions on construction.
    setOrder (0);
}

void RoutingWindow::setOrder (int newOrder)
{
    if (newOrder == order)
        return;

    order = newOrder;
    setCaptionsForOrder();
    repaint();
}

void RoutingWindow::setCaptionsForOrder()
{
    const bool filterFirst = order == 0;
    caption1 = filterFirst ? "FILTER" : "CRUSHER";
    caption2 = filterFirst ? "CRUSHER" : "FILTER";
}

void RoutingWindow::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    // The light copy goes first so the dark one covers it, leaving only its offset edge showing.
    drawCopy (g, lightCopy, width, caption1, caption2);
    drawCopy (g, darkCopy, width, caption1, caption2);
}

void RoutingWindow::mouseDown (const juce::MouseEvent&)
{
    // For orders 0 and 1 this toggles between them.
    order = 1 - order;
    setCaptionsForOrder();
    repaint();

    if (onChange)
        onChange();
}
