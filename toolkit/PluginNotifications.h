#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** One notification: a bold title line, a plain text line, a link and a kind (the icon). */
struct NotificationRecord
{
    juce::String title;
    juce::String text;
    juce::String link;   // empty or "#": no link
    juce::String kind;

    bool operator== (const NotificationRecord& other) const
    {
        return title == other.title && text == other.text && link == other.link && kind == other.kind;
    }
};

/** The notification entries of one instance, which the top bar's bell shows.

    The processor owns one for its lifetime and is the only one to add entries (the sample
    files it refused). Its thread is never started. Message thread only.
*/
class PluginNotifications : public juce::Thread
{
public:
    /** At most this many entries are kept. */
    static constexpr int maxEntries = 32;

    explicit PluginNotifications (const juce::String& productCode);
    ~PluginNotifications() override;

    int getNumNotifications() const                       { return entries.size(); }
    bool hasNewNotification() const                       { return newEntryFlag != 0; }
    void clearNewNotification()                           { newEntryFlag = 0; }

    //==============================================================================
    const juce::String productCode;
    int newEntryFlag = 0;
    juce::Array<NotificationRecord> entries;

private:
    void run() override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginNotifications)
};

} // namespace orrin
