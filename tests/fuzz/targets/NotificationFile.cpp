// The notification store's file ("Murlo.kxn" in the settings folder), as anyone may have
// left it: the whole input is the file.
#include "fuzz/FuzzTarget.h"

#include "processor/MurloProcessor.h"
#include "toolkit/NotificationWindow.h"
#include "toolkit/PluginNotifications.h"

MURLO_FUZZ_TARGET (notification_file)
{
    orrin::PluginNotifications store (MurloProcessor::notificationCode());
    const orrin::NotificationRecord kept { "Kept", "until a file is accepted", "#", "news" };
    store.entries.add (kept);

    const auto file = store.getEntriesFile();
    murlo::fuzz::writeFile (file, data, size);
    const auto accepted = store.loadEntries();

    if (! accepted)
    {
        // Refused whole: the store keeps what it had and goes on working.
        MURLO_FUZZ_CHECK (store.getNumNotifications() == 1 && store.entries[0] == kept);
        MURLO_FUZZ_CHECK (! store.hasNewNotification());
    }
    else
    {
        MURLO_FUZZ_CHECK (store.getNumNotifications() <= orrin::PluginNotifications::maxEntries);

        for (auto& entry : store.entries)
        {
            MURLO_FUZZ_CHECK (entry.title.isNotEmpty());
            MURLO_FUZZ_CHECK (entry.title.length() <= orrin::PluginNotifications::maxFieldLength);
            MURLO_FUZZ_CHECK (entry.text.length() <= orrin::PluginNotifications::maxFieldLength);
            MURLO_FUZZ_CHECK (entry.link.isEmpty() || entry.link == "#" || entry.link.startsWithIgnoreCase ("http"));
        }

        // What the store writes, it reads back unchanged.
        const auto entries = store.entries;
        const auto isNew = store.hasNewNotification();
        MURLO_FUZZ_CHECK (store.saveEntries());
        orrin::PluginNotifications reader (MurloProcessor::notificationCode());
        MURLO_FUZZ_CHECK (reader.loadEntries());
        MURLO_FUZZ_CHECK (reader.entries == entries && reader.hasNewNotification() == isNew);
    }

    // The bell shows whatever the store holds.
    orrin::NotificationWindow panel (300);
    panel.setBounds (0, 0, 1030, 600);
    panel.setAnchor (800, 10);
    for (auto& entry : store.entries)
        panel.addEntry (entry.title, entry.text, entry.link, entry.kind);
    panel.showNotifications (1);
    (void) panel.createComponentSnapshot (panel.getLocalBounds(), true, 0.25f);

    file.deleteFile();
}
