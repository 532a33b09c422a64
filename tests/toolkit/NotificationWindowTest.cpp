/*
 * Tests NotificationWindow's layout, entries, link handling and closing by reading its members
 * directly: panelHeight, panelX, panelY, the viewport, the list with its entries, and clickCount.
 * The fixture attaches a look and feel, sets fixed bounds and an anchor before each test, and
 * detaches the look and feel on teardown. Entries get a "#" link unless a test needs a real one.
 * Clicks are delivered by calling mouseDown with a hand-built event rather than through the
 * desktop.
 */
#include "toolkit/NotificationKinds.h"
#include "toolkit/NotificationWindow.h"
#include "toolkit/OrrinLookAndFeel.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using orrin::NotificationWindow;

// A single click at the component's origin with no modifiers, with c as both the event component
// and the originator.
juce::MouseEvent clickOn (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, {}, now, 1, false };
}

class NotificationWindowTest : public ::testing::Test
{
protected:
    NotificationWindowTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setBounds (0, 0, 1030, 600);
        panel.setAnchor (800, 10);
    }

    // Detaching in the destructor body happens before either member is destroyed, so the panel
    // never refers to a look and feel that is gone.
    ~NotificationWindowTest() override { panel.setLookAndFeel (nullptr); }

    void addEntries (int n)
    {
        for (int i = 0; i < n; ++i)
            panel.addEntry ("Title " + juce::String (i), "Text", "#", "news");
    }

    // Declared before the panel, so it is destroyed after it.
    orrin::OrrinLookAndFeel lookAndFeel;
    NotificationWindow panel { 300 };
};

struct ShowCase
{
    const char* name;
    int entries, height, paintedWidth;
    bool scrollBar;
};

std::ostream& operator<< (std::ostream& out, const ShowCase& c) { return out << c.name; }

class NotificationWindowShowing : public NotificationWindowTest,
                                  public ::testing::WithParamInterface<ShowCase> {};

// showNotifications takes the number of clicks that close the panel; one is enough here.
TEST_P (NotificationWindowShowing, SizesThePanelForItsEntries)
{
    const auto& c = GetParam();
    addEntries (c.entries);
    panel.showNotifications (1);

    EXPECT_EQ (panel.panelHeight, c.height);
    EXPECT_EQ ((int) panel.panelBounds().getWidth(), c.paintedWidth);
    EXPECT_EQ (panel.viewport.isVerticalScrollBarShown(), c.scrollBar);
    EXPECT_FALSE (panel.viewport.isHorizontalScrollBarShown());
    EXPECT_EQ (panel.viewport.getScrollBarThickness(), 12);
    EXPECT_EQ (panel.list.getHeight(), 64 * c.entries);
    EXPECT_EQ (panel.list.getWidth(), 282);
}

// Each entry adds 64 to the list, 66 + 64 = 130 for two; with three the height stays 130, a
// 12-pixel scroll bar appears and the painted width grows from 289 to 299; zero entries sizes like
// one.
INSTANTIATE_TEST_SUITE_P (
    Entries, NotificationWindowShowing,
    ::testing::Values (ShowCase { "None", 0, 66, 289, false },
                       ShowCase { "One", 1, 66, 289, false },
                       ShowCase { "Two", 2, 130, 289, false },
                       ShowCase { "Three", 3, 130, 299, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// From anchor (500, 40): panelX = 500 - 300 = 200 and panelY = 40 + 24 = 64, with the viewport set
// 4 pixels in from that corner.
TEST_F (NotificationWindowTest, HangsFromTheAnchor)
{
    panel.setAnchor (500, 40);
    EXPECT_EQ (panel.panelX, 200);
    EXPECT_EQ (panel.panelY, 64);
    EXPECT_EQ (panel.viewport.getBounds().getTopLeft(), juce::Point<int> (204, 68));
    EXPECT_TRUE (panel.isAlwaysOnTop());
}

TEST_F (NotificationWindowTest, OnlyTheLastEntryHasNoSeparator)
{
    addEntries (3);
    EXPECT_FALSE (panel.list.entries[0]->isLast);
    EXPECT_FALSE (panel.list.entries[1]->isLast);
    EXPECT_TRUE (panel.list.entries[2]->isLast);

    // Adding an entry moves the isLast flag to the newest one; the fourth entry sits at 3 x 64 =
    // 192.
    addEntries (1);
    EXPECT_FALSE (panel.list.entries[2]->isLast);
    EXPECT_TRUE (panel.list.entries[3]->isLast);
    EXPECT_EQ (panel.list.entries[3]->getY(), 192);
}

TEST_F (NotificationWindowTest, LinksDecideCursorAndClick)
{
    panel.addEntry ("No link", "", "#", "news");
    panel.addEntry ("Link", "", "https://example.org/murlo", "news");

    std::vector<juce::String> opened;
    // Replaces each entry's openLink with a recorder, so a click only logs the URL and no browser
    // starts.
    for (auto* entry : panel.list.entries)
        entry->openLink = [&] (const juce::URL& url) { opened.push_back (url.toString (false)); };

    auto& none = *panel.list.entries[0];
    auto& real = *panel.list.entries[1];
    // A "#" link counts as no link: normal cursor, and clicking it opens nothing.
    EXPECT_EQ (none.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (real.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    none.mouseDown (clickOn (none));
    EXPECT_TRUE (opened.empty());
    real.mouseDown (clickOn (real));
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], "https://example.org/murlo");
}

TEST_F (NotificationWindowTest, KindsChooseTheIcon)
{
    using Entry = orrin::NotificationList::NotificationEntry;
    // Only the update and placeholder kinds have their own icons; any other kind falls back to the
    // newspaper icon.
    EXPECT_STREQ (Entry::iconFor (orrin::NotificationKinds::update()), "download_svg");
    EXPECT_STREQ (Entry::iconFor (orrin::NotificationKinds::placeholder()), "mehblank_svg");
    EXPECT_STREQ (Entry::iconFor ("anything else"), "newspaper_svg");
    EXPECT_NE (orrin::NotificationKinds::update(), orrin::NotificationKinds::placeholder());
}

TEST_F (NotificationWindowTest, FadesOutAfterTheClicksToClose)
{
    addEntries (1);
    // Two clicks are needed to close, so the first click must leave the panel visible.
    panel.showNotifications (2);
    EXPECT_TRUE (panel.isVisible());
    panel.setAlpha (1.0f);

    panel.mouseDown (clickOn (panel));
    EXPECT_TRUE (panel.isVisible());
    panel.mouseDown (clickOn (panel));
    EXPECT_FALSE (panel.isVisible());

    // Showing again starts the count afresh.
    panel.showNotifications (1);
    EXPECT_EQ (panel.clickCount, 0);
    EXPECT_TRUE (panel.isVisible());
}

TEST_F (NotificationWindowTest, ClearingRemovesEveryEntry)
{
    addEntries (3);
    // Clearing empties the list, and the panel shows at the 66-pixel height of an empty list.
    panel.clearEntries();
    EXPECT_EQ (panel.list.getNumChildComponents(), 0);
    panel.showNotifications (1);
    EXPECT_EQ (panel.panelHeight, 66);
}

} // namespace
