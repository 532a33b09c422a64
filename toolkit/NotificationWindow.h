#pragma once

#include "toolkit/NotificationList.h"

namespace orrin
{

/** The panel that hangs under the top bar's bell and lists notification entries.

    It covers the whole editor with a veil once shown; the light panel itself sits with its
    top-right corner at the anchor (the bell), 24 pixels below it. Clicks on the veil or the
    panel's margin count towards closing it; clicks on an entry open the entry's link.
*/
class NotificationWindow : public juce::Component
{
public:
    /** Height of one entry. */
    static constexpr int entryHeight = 64;

    explicit NotificationWindow (int panelWidth);

    /** The point the panel hangs from; lays the panel out again. */
    void setAnchor (int x, int y);

    void clearEntries();
    void addEntry (const juce::String& title, const juce::String& text, const juce::String& link, const juce::String& kind);

    /** Sizes the panel for its entries and fades it in; it fades out after that many clicks. */
    void showNotifications (int clicksToClose);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The light panel's rectangle as painted. */
    juce::Rectangle<float> panelBounds() const;

    juce::ComponentAnimator animator;
    juce::Viewport viewport;
    NotificationList list;
    const int panelWidth;
    int panelHeight = 72;
    int widthAdjust = 0;
    int panelX = 1, panelY = 1;
    int clickCount = 0;
    int clicksToClose = 1;
    int anchorX = 0, anchorY = 0;

private:
    void layOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationWindow)
};

} // namespace orrin
