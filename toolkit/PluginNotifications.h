#pragma once

#include "processor/PluginSettings.h"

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

    The processor owns one for its lifetime. Its thread is never started, so the store
    reports no entry and no new entry unless entries are read from its file. The file
    ("Murlo.kxn" in the settings folder) comes from outside: readEntries refuses anything
    that is not a well-formed, bounded entry list for this product and keeps the entries
    it had. Message thread only.
*/
class PluginNotifications : public juce::Thread
{
public:
    /** At most this many entries are accepted from a file. */
    static constexpr int maxEntries = 32;
    /** The longest title, text, link or kind accepted, in characters. */
    static constexpr int maxFieldLength = 1024;
    /** The largest file read. */
    static constexpr int maxFileBytes = 64 * 1024;

    explicit PluginNotifications (const juce::String& productCode);
    ~PluginNotifications() override;

    int getNumNotifications() const                       { return entries.size(); }
    bool hasNewNotification() const                       { return newEntryFlag != 0; }
    void clearNewNotification()                           { newEntryFlag = 0; }

    //==============================================================================
    /** The store's file in the settings folder. */
    juce::File getEntriesFile();

    /** Reads the store's file; false (entries unchanged) when it is missing or refused. */
    bool loadEntries();

    /** Takes entries from a file's text; false (entries and flag unchanged) when refused. */
    bool readEntries (const juce::String& xmlText);

    /** The entries and the new-entry flag as the file holds them. */
    std::unique_ptr<juce::XmlElement> createEntriesXml() const;

    /** Writes the store's file; false when it could not be written. */
    bool saveEntries();

    //==============================================================================
    /** The maker-wide "KX-pn1" setting: whether notifications are shown (default true). */
    bool notificationsShown();
    void setNotificationsShown (bool shouldShow);

    //==============================================================================
    const juce::String productCode;
    int newEntryFlag = 0;
    juce::Array<NotificationRecord> entries;

private:
    void run() override {}

    juce::String rootName() const;
    static bool isAcceptableLink (const juce::String& link);

    PluginSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginNotifications)
};

} // namespace orrin
