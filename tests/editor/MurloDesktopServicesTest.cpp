#include "support/StandInOpener.h"

#include "editor/MurloDesktopServices.h"
#include "toolkit/ComboboxSubmenu.h"
#include "toolkit/NotificationList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Every place that opens a folder or a web page (the banks and presets folders, the links
// and options menus, the notification entries) starts the desktop's opener with the path or
// address as one argument, and only web addresses are opened as such.
TEST (MurloDesktopServices, EveryOpenerOfTheProductHandsOverOneArgumentAndNoShellCommand)
{
    murlo::test::StandInOpener opener;
    const auto banks = opener.makeFolder ("Banks $(touch PWNED)");
    const auto presets = opener.makeFolder ("Rain `touch PWNED` \"quoted\"");

    MurloDesktopServices desktop;
    orrin::ComboboxSubmenu presetBrowser;
    orrin::NotificationList::NotificationEntry notification;

    desktop.revealFolder (banks);
    presetBrowser.revealFolder (presets);
    desktop.openAddress (juce::URL ("https://www.korvex-audio.com/murlo"));
    notification.openLink (juce::URL ("https://www.korvex-audio.com/news?a=$(touch PWNED)"));

    desktop.openAddress (juce::URL ("file:///etc/passwd"));
    notification.openLink (juce::URL ("javascript:alert(1)"));

    auto runs = opener.waitForRuns (4);
    std::sort (runs.begin(), runs.end());

    std::vector<std::vector<std::string>> expected { { banks.getFullPathName().toStdString() },
                                                     { presets.getFullPathName().toStdString() },
                                                     { "https://www.korvex-audio.com/murlo" },
                                                     { juce::URL ("https://www.korvex-audio.com/news?a=$(touch PWNED)").toString (true).toStdString() } };
    std::sort (expected.begin(), expected.end());

    EXPECT_EQ (runs, expected);
    EXPECT_FALSE (opener.somethingElseRan());
}

} // namespace
