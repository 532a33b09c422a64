/*
 * Shows a dimming overlay with a panel of notification entries that hangs below an anchor point.
 * addEntry stacks each entry 64 px below the one before it and clears the previous last entry's
 * isLast flag. showNotifications then picks the panel height and the scrollbar from the entry
 * count, lays everything out and fades the window in. layOut places the panel so it ends at the
 * anchor's x and starts 24 px below it, then sizes the viewport, the list and every entry;
 * setAnchor, resized and showNotifications all call it. Clicks on the window count towards
 * clicksToClose, and reaching that count fades the window out.
 */
#include "toolkit/NotificationWindow.h"

namespace orrin
{

NotificationWindow::NotificationWindow (int width)
    : viewport (juce::String()), panelWidth (width)
{
    setAlwaysOnTop (true);
    // The viewport must not delete the list, because the list is a member of this window.
    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (false, false);
    // The viewport is added hidden, and layOut makes it visible.
    addChildComponent (viewport);
}

void NotificationWindow::setAnchor (int x, int y)
{
    anchorX = x;
    anchorY = y;
    layOut();
}

void NotificationWindow::clearEntries()
{
    // Deleting the entries also removes them from the list; the list's size is only corrected by
    // the next layOut.
    list.entries.clear();
}

void NotificationWindow::addEntry (const juce::String& title, const juce::String& text,
                                   const juce::String& link, const juce::String& kind)
{
    auto* entry = list.entries.add (std::make_unique<NotificationList::NotificationEntry>());
    const auto count = list.entries.size();

    list.addAndMakeVisible (entry);
    // Entries are placed by count, so the third entry lands at y 128; the width used here is
    // replaced by layOut later.
    entry->setBounds (0, entryHeight * (count - 1), list.getWidth(), entryHeight);
    entry->fill (title, text, link, kind);
    list.setBounds (0, 0, list.getWidth(), entryHeight * count);

    // The entry that was last until now gets its divider back.
    if (count > 1)
        list.entries[count - 2]->isLast = false;
}

void NotificationWindow::showNotifications (int clicks)
{
    const auto count = list.entries.size();

    // With more than two entries, the 130-px panel gives a 122-px viewport, and the vertical
    // scrollbar reaches the rest.
    if (count > 2)
    {
        panelHeight = 130;
        widthAdjust = 0;
        viewport.setScrollBarsShown (true, false);
    }
    else
    {
        // Zero or one entry gets 66 px, and two entries get 130 px; without a scrollbar, the panel
        // is drawn 10 px narrower.
        panelHeight = count == 2 ? 130 : 66;
        widthAdjust = -10;
        viewport.setScrollBarsShown (false, false);
    }

    layOut();
    repaint();
    animator.fadeIn (this, 35);

    // The click count is reset only after the fade starts, so clicks count from this point on.
    clicksToClose = clicks;
    clickCount = 0;
}

void NotificationWindow::mouseDown (const juce::MouseEvent&)
{
    ++clickCount;

    // Once the window has faded to zero alpha, further clicks do not start another fade.
    if (clickCount >= clicksToClose && getAlpha() > 0.0f)
        animator.fadeOut (this, 35);
}

juce::Rectangle<float> NotificationWindow::panelBounds() const
{
    // The half-pixel offset and the one-pixel-smaller size keep the 1-px outline on whole pixels
    // and inside the panel; for a width of 300 with an adjust of -10, the painted panel is 289 px
    // wide.
    return { (float) panelX + 0.5f, (float) panelY + 0.5f,
             (float) (panelWidth + widthAdjust - 1), (float) (panelHeight - 1) };
}

void NotificationWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.45f));

    const auto panel = panelBounds();
    g.setColour (juce::Colour (0xffd2d2d2).withAlpha (0.95f));
    g.fillRoundedRectangle (panel, 7.0f);
    g.setColour (juce::Colour (0xffd2d2d2).darker (0.4f).withAlpha (0.45f));
    g.drawRoundedRectangle (panel, 7.0f, 1.0f);
}

void NotificationWindow::resized()
{
    layOut();
}

void NotificationWindow::layOut()
{
    panelX = anchorX - panelWidth;
    panelY = anchorY + 24;

    viewport.setVisible (true);
    // The viewport is inset 4 px from the panel's top-left corner; for panelHeight 130, it is 122
    // px tall.
    viewport.setBounds (panelX + 4, panelY + 4, panelWidth - 6, panelHeight - 8);
    viewport.setScrollBarThickness (12);

    // The list is 12 px narrower than the viewport, which matches the scrollbar thickness, so
    // entries are never hidden under the scrollbar.
    list.setBounds (0, 0, panelWidth - 18, entryHeight * list.entries.size());
    for (auto* entry : list.entries)
        entry->setSize (list.getWidth(), entryHeight);

    // Every layout scrolls back to the first entry.
    viewport.setViewPosition (0, 0);
}

} // namespace orrin
