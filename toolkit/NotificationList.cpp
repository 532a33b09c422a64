/*
 * Builds and draws one notification entry. fill() lays a bold title line and a plain text line
 * into an attributed string, records the link with the cursor it calls for, and places the kind's
 * icon at the left. paint() draws a hover highlight, the text beside the icon, and a divider under
 * every entry except the last. Mouse enter and exit toggle the hover flag and repaint, and a click
 * passes the link to openLink when hasLink() holds.
 */
#include "toolkit/NotificationList.h"

#include "toolkit/EmbeddedResources.h"
#include "toolkit/NotificationKinds.h"
#include "toolkit/OrrinLookAndFeel.h"

namespace orrin
{

namespace
{
    // The text, the icon tint and the divider all use this one colour, so they always match.
    const juce::Colour entryText (0xff202020);
}

const char* NotificationList::NotificationEntry::iconFor (const juce::String& kind)
{
    // Any kind that matches neither name, including an empty one, falls through to the default
    // icon.
    if (kind == NotificationKinds::update())
        return "download_svg";

    if (kind == NotificationKinds::placeholder())
        return "mehblank_svg";

    return "newspaper_svg";
}

void NotificationList::NotificationEntry::fill (const juce::String& title, const juce::String& text,
                                                const juce::String& newLink, const juce::String& kind)
{
    // Reset first so that a second call to fill() replaces the texts instead of appending to them.
    content = {};
    content.setJustification (juce::Justification::left);
    content.setWordWrap (juce::AttributedString::byWord);
    content.append (title + "\n", OrrinLookAndFeel::boldFont (14.0f), entryText);
    content.append (text + "\n", OrrinLookAndFeel::regularFont (14.0f), entryText);

    link = newLink;
    setMouseCursor (hasLink() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // Assigning a new drawable destroys any earlier icon, and a destroyed component leaves its
    // parent.
    icon = EmbeddedResources::drawableInColour (iconFor (kind), entryText);

    // If the resource is missing, the entry has no icon, but the text still draws.
    if (icon != nullptr)
    {
        // The icon lets clicks through, so the entry's own mouseDown still receives them and can
        // open the link.
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*icon);
        // The icon fills a 15-pixel square at (5, 5), which ends well before the text that paint()
        // starts at x 26.
        icon->setTransformToFit ({ 5.0f, 5.0f, 15.0f, 15.0f }, juce::RectanglePlacement::centred);
    }

    repaint();
}

void NotificationList::NotificationEntry::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void NotificationList::NotificationEntry::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void NotificationList::NotificationEntry::mouseDown (const juce::MouseEvent&)
{
    // An empty link, a "#" link or an empty openLink all make the click do nothing.
    if (hasLink() && openLink != nullptr)
        openLink (juce::URL (link));
}

void NotificationList::NotificationEntry::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (hovered)
    {
        g.setColour (getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId)
                         .brighter (0.08f).withAlpha (0.95f));
        // The highlight stops 6 px above the bottom so the divider at h - 3 stays clear; for h =
        // 64, the highlight covers 0..58 and the line sits at 61.
        g.fillRoundedRectangle (0.0f, 0.0f, w, h - 6.0f, 7.0f);
    }

    content.draw (g, { 26.0f, 4.0f, w - 30.0f, h - 6.0f });

    // isLast is cleared by the owner when a newer entry is appended, so only the final entry goes
    // without a divider.
    if (! isLast)
    {
        g.setColour (entryText);
        g.drawLine (0.0f, h - 3.0f, w, h - 3.0f, 1.0f);
    }
}

} // namespace orrin
