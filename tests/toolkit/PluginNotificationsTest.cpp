#include "toolkit/PluginNotifications.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using orrin::PluginNotifications;

class PluginNotificationsTest : public ::testing::Test
{
protected:
    juce::String file (const juce::String& body, const juce::String& code = "CODE1234", const juce::String& isNew = "1")
    {
        return "<?xml version=\"1.0\"?><Murlo_NOTIFICATIONS code=\"" + code + "\" new=\"" + isNew + "\">" + body
             + "</Murlo_NOTIFICATIONS>";
    }

    void giveStoreOneEntry()
    {
        ASSERT_TRUE (store.readEntries (file ("<ENTRY title=\"Kept\" text=\"t\" link=\"#\" kind=\"k\"/>")));
    }

    murlo::test::ScratchHome home;
    PluginNotifications store { "CODE1234" };
};

TEST_F (PluginNotificationsTest, StartsEmptyWithItsThreadIdle)
{
    EXPECT_EQ (store.getNumNotifications(), 0);
    EXPECT_FALSE (store.hasNewNotification());
    EXPECT_EQ (store.getThreadName(), "KorvexPN");
    EXPECT_FALSE (store.isThreadRunning());
    EXPECT_FALSE (store.loadEntries());   // no file yet
}

TEST_F (PluginNotificationsTest, SavedEntriesReadBack)
{
    store.entries.add ({ "Update", "Version 1.2.3", "https://example.org/get", "update" });
    store.entries.add ({ "News & more", "\"quoted\" <text>", "", "news" });
    store.newEntryFlag = 1;
    ASSERT_TRUE (store.saveEntries());

    PluginNotifications reader ("CODE1234");
    ASSERT_TRUE (reader.loadEntries());
    EXPECT_EQ (reader.entries, store.entries);
    EXPECT_TRUE (reader.hasNewNotification());
    reader.clearNewNotification();
    EXPECT_FALSE (reader.hasNewNotification());
}

struct GarbageCase
{
    const char* name;
    juce::String text;
};

std::ostream& operator<< (std::ostream& out, const GarbageCase& c) { return out << c.name; }

class PluginNotificationsGarbage : public PluginNotificationsTest,
                                   public ::testing::WithParamInterface<GarbageCase> {};

TEST_P (PluginNotificationsGarbage, IsRefusedAndTheStoreStaysUsable)
{
    giveStoreOneEntry();
    store.clearNewNotification();

    EXPECT_FALSE (store.readEntries (GetParam().text));
    ASSERT_EQ (store.getNumNotifications(), 1);
    EXPECT_EQ (store.entries[0].title, "Kept");
    EXPECT_FALSE (store.hasNewNotification());

    // Still reads a good file afterwards, and refuses the same garbage from disk.
    ASSERT_TRUE (store.getEntriesFile().replaceWithText (GetParam().text));
    EXPECT_FALSE (store.loadEntries());
    EXPECT_TRUE (store.readEntries ("<Murlo_NOTIFICATIONS code=\"CODE1234\"/>"));
    EXPECT_EQ (store.getNumNotifications(), 0);
}

juce::String manyEntries (int n)
{
    juce::String body;
    for (int i = 0; i < n; ++i)
        body << "<ENTRY title=\"t" << i << "\"/>";
    return "<Murlo_NOTIFICATIONS code=\"CODE1234\">" + body + "</Murlo_NOTIFICATIONS>";
}

INSTANTIATE_TEST_SUITE_P (
    BadInput, PluginNotificationsGarbage,
    ::testing::Values (
        GarbageCase { "Empty", "" },
        GarbageCase { "NotXml", "\x01\x02 binary junk \xff" },
        GarbageCase { "CutShort", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><ENTRY title=\"a\"" },
        GarbageCase { "ForeignRoot", "<Other_NOTIFICATIONS code=\"CODE1234\"/>" },
        GarbageCase { "AnotherProductsCode", "<Murlo_NOTIFICATIONS code=\"NOTOURS\"/>" },
        GarbageCase { "UnknownChild", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><SCRIPT/></Murlo_NOTIFICATIONS>" },
        GarbageCase { "EntryWithoutTitle", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><ENTRY text=\"x\"/></Murlo_NOTIFICATIONS>" },
        GarbageCase { "FileLink", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><ENTRY title=\"x\" link=\"file:///etc/passwd\"/></Murlo_NOTIFICATIONS>" },
        GarbageCase { "ProgramLink", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><ENTRY title=\"x\" link=\"javascript:alert(1)\"/></Murlo_NOTIFICATIONS>" },
        GarbageCase { "TooManyEntries", manyEntries (PluginNotifications::maxEntries + 1) },
        GarbageCase { "OverlongTitle", "<Murlo_NOTIFICATIONS code=\"CODE1234\"><ENTRY title=\"" + juce::String::repeatedString ("x", 2000) + "\"/></Murlo_NOTIFICATIONS>" },
        GarbageCase { "DeepNesting", juce::String::repeatedString ("<a>", 5000) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (PluginNotificationsTest, AFullListIsAccepted)
{
    EXPECT_TRUE (store.readEntries (manyEntries (PluginNotifications::maxEntries)));
    EXPECT_EQ (store.getNumNotifications(), PluginNotifications::maxEntries);
}

TEST_F (PluginNotificationsTest, ShownSettingIsTheMakerWideKey)
{
    EXPECT_TRUE (store.notificationsShown());
    store.setNotificationsShown (false);

    orrin::PluginSettings settings ("Murlo", "Korvex");
    EXPECT_FALSE (settings.getGlobalBool ("KX-pn1", true));

    PluginNotifications another ("CODE1234");
    EXPECT_FALSE (another.notificationsShown());
}

} // namespace
