// What a user of a host sees across sessions, played with our test host in separate processes:
// parameters and editor size set in one run come back in the next, and an editor asked for
// graphics acceleration opens on a display that has no GL at all.

#include "engine/BankTestFolders.h"
#include "support/ScratchHome.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#if defined(MURLO_TESTHOST_PATH) && defined(MURLO_CLAP_PATH)

namespace
{
/** The test host on the plug-in file: waits for it, returns everything it printed. */
juce::String runTestHost (const juce::StringArray& options, const juce::String& display, int& exitCode)
{
    juce::StringArray command { "env", "DISPLAY=" + display, MURLO_TESTHOST_PATH, MURLO_CLAP_PATH };
    command.addArray (options);

    juce::ChildProcess host;
    if (! host.start (command))
    {
        exitCode = -1;
        return {};
    }

    const auto output = host.readAllProcessOutput();
    host.waitForProcessToFinish (120000);
    exitCode = (int) host.getExitCode();
    return output;
}

/** The lines that start with a prefix, in order. */
juce::StringArray linesStartingWith (const juce::String& text, const juce::String& prefix)
{
    juce::StringArray found;
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.startsWith (prefix))
            found.add (line);
    return found;
}

/** A virtual display of its own, started with extra server options, gone with the object. */
class OwnDisplay
{
public:
    explicit OwnDisplay (const juce::StringArray& serverOptions)
    {
        // The server picks a free display number and writes it to the pipe once it accepts
        // clients, so no waiting is needed.
        juce::StringArray command { "Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp" };
        command.addArray (serverOptions);

        if (! server.start (command, juce::ChildProcess::wantStdOut))
            return;

        juce::String number;
        char c = 0;
        while (server.readProcessOutput (&c, 1) == 1 && c != '\n')
            number += c;

        if (number.trim().containsOnly ("0123456789") && number.trim().isNotEmpty())
            name = ":" + number.trim();
    }

    ~OwnDisplay()
    {
        server.kill();
        server.waitForProcessToFinish (10000);   // reaped, not left behind as a zombie
    }

    juce::String name;

private:
    juce::ChildProcess server;
};

class SessionThroughTestHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        if (display.isEmpty())
            GTEST_SKIP() << "no X display";

        banks.addBank ("Bank", { "a.wav" });
        const auto settingsFile = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
        settingsFile.getParentDirectory().createDirectory();
        juce::XmlElement xml ("Murlo_GLOBAL_SETTINGS");
        xml.setAttribute ("CustomSamplesPath", banks.folder().getFullPathName());
        ASSERT_TRUE (xml.writeTo (settingsFile));
    }

    juce::File file (const char* name) const { return home.home().getChildFile (name); }

    murlo::test::ScratchHome home;
    testing_support::TempBanksFolder banks;
    juce::String display;
};

TEST_F (SessionThroughTestHost, ParametersAndEditorSizeComeBackInANewProcess)
{
    // First session: the user sets a few parameters, drags the editor to 1287 x 750 and keeps
    // it open until the editor has saved its size, then the host saves the session.
    const auto settings = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
    int exitCode = 0;
    const auto first = runTestHost ({ "--set-value", "Level=0.3", "--set-value", "Filter Type=5",
                                      "--set", "Sync=Host", "--set-value", "Trip Speed=0.8", "--list",
                                      "--gui-size", "1287x750", "--gui-until-written", settings.getFullPathName(),
                                      "--gui-screenshot", file ("first.png").getFullPathName(),
                                      "--save-state", file ("session.bin").getFullPathName() },
                                    display, exitCode);
    ASSERT_EQ (exitCode, 0) << first;

    // The next day, a new host process opens the session and the editor.
    const auto second = runTestHost ({ "--load-state", file ("session.bin").getFullPathName(), "--list",
                                       "--gui-screenshot", file ("second.png").getFullPathName() },
                                     display, exitCode);
    ASSERT_EQ (exitCode, 0) << second;

    const auto parametersBefore = linesStartingWith (first, "param ");
    ASSERT_EQ (parametersBefore.size(), 53);
    EXPECT_EQ (linesStartingWith (second, "param "), parametersBefore);
    EXPECT_TRUE (parametersBefore.joinIntoString ("\n").contains ("\"Filter Type\"")) << first;

    EXPECT_EQ (linesStartingWith (first, "screenshot ")[0].upToFirstOccurrenceOf (" to ", false, false), "screenshot 1287x750");
    // The editor opens at the stored share of the natural size: 1287 wide, 600 x 1287 / 1030
    // truncated high.
    EXPECT_EQ (linesStartingWith (second, "screenshot ")[0].upToFirstOccurrenceOf (" to ", false, false), "screenshot 1287x749");

    const auto stored = juce::parseXML (settings);
    ASSERT_NE (stored, nullptr);
    EXPECT_DOUBLE_EQ (stored->getDoubleAttribute ("WindowSize"), 1287.0 / 1030.0);
}

TEST_F (SessionThroughTestHost, AcceleratedEditorOpensOnADisplayWithoutGl)
{
    const auto settingsFolder = home.makerFolder().getChildFile ("Settings");
    juce::XmlElement makerWide ("KORVEX_GLOBAL_SETTINGS");
    makerWide.setAttribute ("KX-AccelerateGUI", 1);
    ASSERT_TRUE (makerWide.writeTo (settingsFolder.getChildFile ("Korvex.kxs")));

    const OwnDisplay withoutGl ({ "-extension", "GLX" });
    if (withoutGl.name.isEmpty())
        GTEST_SKIP() << "no virtual display server";

    int exitCode = 0;
    const auto output = runTestHost ({ "--gui-screenshot", file ("nogl.png").getFullPathName() }, withoutGl.name, exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    // The panel is drawn (in software): the picture holds the panel, not one flat colour.
    const auto picture = juce::ImageFileFormat::loadFrom (file ("nogl.png"));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 1030);
    juce::Colour first = picture.getPixelAt (0, 0);
    bool varied = false;
    for (int y = 0; y < picture.getHeight() && ! varied; y += 7)
        for (int x = 0; x < picture.getWidth() && ! varied; x += 7)
            varied = picture.getPixelAt (x, y) != first;
    EXPECT_TRUE (varied);
}
} // namespace

#endif
