#pragma once

#include "toolkit/DesktopOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orrin
{

/** The column of entries inside the notification panel's viewport; owns its entries. */
class NotificationList : public juce::Component
{
public:
    /** One entry: the kind's icon, a bold title line and a plain text line; a click opens
        its link in the desktop's browser. */
    class NotificationEntry : public juce::Component
    {
    public:
        NotificationEntry() = default;

        /** Sets the texts, the link (with the cursor it calls for) and the kind's icon. */
        void fill (const juce::String& title, const juce::String& text, const juce::String& link, const juce::String& kind);

        /** True when the link leads anywhere: not empty and not "#". */
        bool hasLink() const { return link.isNotEmpty() && link != "#"; }

        /** The resource name of the icon for a kind. */
        static const char* iconFor (const juce::String& kind);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        bool isLast = true;
        bool hovered = false;
        juce::AttributedString content;
        std::unique_ptr<juce::Drawable> icon;
        juce::String link;

        /** Opens an http(s) link; replaced by tests so that no browser starts. */
        std::function<void (const juce::URL&)> openLink = [] (const juce::URL& url) { DesktopOpener::openWebAddress (url); };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationEntry)
    };

    NotificationList() = default;

    void paint (juce::Graphics&) override {}

    /** The entries in display order. */
    juce::OwnedArray<NotificationEntry> entries;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationList)
};

} // namespace orrin
