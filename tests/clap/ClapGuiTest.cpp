/*
 * Drives the plug-in's CLAP GUI extension through a test host session on X11. It covers which
 * window APIs are offered, embedding into a host window and painting, sizes read from stored
 * settings, resize rules, refusal of out-of-order or wrong-thread calls, and X error behaviour
 * when parents are bogus or vanish. Before each test the fixture writes a scratch settings file
 * pointing at a one-bank folder. openGui then makes a fresh instance and GUI session, and
 * waitForPanel pumps events until the host window's pixels show the whole panel.
 */
#include <gtest/gtest.h>

#include "engine/BankTestFolders.h"
#include "processor/MurloProcessor.h"
#include "processor/PluginFactory.h"
#include "support/ScratchHome.h"
#include "tests/clap/MurloPlugInFile.h"
#include "tests/clap/RecordingProcessor.h"
#include "tools/testhost/ClapGuiSession.h"
#include "tools/testhost/PanelPixels.h"

#include <cmath>
#include <limits>
#include <thread>

using namespace murlo::testhost;

namespace
{
// The pixel the host window shows at the panel's landmark once the editor is hidden, as
// HideAndShowFollowTheHost expects.
constexpr uint32_t hostBlack = 0x000000;
using Size = std::pair<uint32_t, uint32_t>;

/** The plug-in file in our host, in a scratch home whose settings point at a banks folder
    with one bank (so no no-banks message opens windows of its own). */
class ClapGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banks.addBank ("Bank", { "a.wav" });
        // Writes the settings with only the banks path, so every test starts without a stored
        // WindowSize; a test that needs one rewrites the file before opening.
        writeSettings ({});
    }

    // Each call replaces the whole file, with the given attributes written after
    // CustomSamplesPath; an ASSERT failing here ends only this helper, not the calling test.
    void writeSettings (std::initializer_list<std::pair<const char*, juce::String>> attributes)
    {
        juce::XmlElement xml ("Murlo_GLOBAL_SETTINGS");
        xml.setAttribute ("CustomSamplesPath", banks.folder().getFullPathName());
        for (auto& [name, value] : attributes)
            xml.setAttribute (name, value);
        const auto file = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (xml.writeTo (file));
    }

    // A failed open is recorded as a test failure, but the session is still returned. Callers that
    // reopen reset gui and then session first, as OpensAtTheStoredWindowSize does.
    ClapGuiSession& openGui (std::optional<Size> size = std::nullopt)
    {
        session = murlo::test::createMurlo();
        gui = std::make_unique<ClapGuiSession> (*session);
        std::string error;
        EXPECT_TRUE (gui->open (size, error)) << error;
        return *gui;
    }

    /** Pumps until the host window shows the complete panel: its metal where the panel has
        bare metal, and no loading veil (the first editor of a process opens under it). */
    bool waitForPanel()
    {
        // True as soon as the predicate holds, false if panelWaitSeconds pass first; the window's
        // pixels are read afresh on each check.
        return gui->pumpUntil ([this]
        {
            auto& w = gui->window();
            return PanelPixels::showsCompletePanel ([&w] (int x, int y) { return w.pixelAt (x, y); },
                                                   (int) w.width(), (int) w.height());
        }, murlo::test::panelWaitSeconds);
    }

    const clap_plugin_t* plugin() const { return session->plugin(); }
    const clap_plugin_gui_t& ext() const { return *gui->gui(); }

    // Destroyed last of the members, after the instance and the banks folder, so the settings file
    // stays in place for as long as the plug-in is alive.
    murlo::test::ScratchHome home;
    testing_support::TempBanksFolder banks;
    std::unique_ptr<ClapHostSession> session;
    std::unique_ptr<ClapGuiSession> gui;   // declared last: closed before the instance goes
};

/** Whether a picture of the host window shows the whole panel, not a part or a blank. */
bool showsThePanel (const RgbImage& image)
{
    // Counts metal pixels over the whole picture, so a panel that painted only a part stays under
    // the share.
    int metal = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            metal += PanelPixels::isMetal (image.pixel (x, y)) ? 1 : 0;
    // Example: a 1030 x 600 picture needs more than minimumMetalShare x 618000 metal pixels.
    return metal > PanelPixels::minimumMetalShare * image.width * image.height;
}
} // namespace

TEST_F (ClapGui, OffersOnlyTheEmbeddedX11Editor)
{
    session = murlo::test::createMurlo();
    auto* ext = static_cast<const clap_plugin_gui_t*> (session->extension (CLAP_EXT_GUI));
    ASSERT_NE (ext, nullptr);

    // Only embedded X11 is accepted: floating X11, Wayland and a null API name are all refused.
    EXPECT_TRUE (ext->is_api_supported (plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (ext->is_api_supported (plugin(), CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (ext->is_api_supported (plugin(), CLAP_WINDOW_API_WAYLAND, false));
    EXPECT_FALSE (ext->is_api_supported (plugin(), nullptr, false));

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (ext->get_preferred_api (plugin(), &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);

    // create repeats the same rule: a floating or Win32 request fails.
    EXPECT_FALSE (ext->create (plugin(), CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (ext->create (plugin(), CLAP_WINDOW_API_WIN32, false));
}

TEST_F (ClapGui, OpensEmbeddedInTheHostWindowAndPaintsThePanel)
{
    session = murlo::test::createMurlo();
    // Counted before the editor exists, so the one descriptor the editor adds can be seen.
    const auto descriptorsBefore = session->fds.size();
    gui = std::make_unique<ClapGuiSession> (*session);
    std::string error;
    ASSERT_TRUE (gui->open (std::nullopt, error)) << error;
    auto& g = *gui;
    EXPECT_EQ (g.editorSize(), Size (1030, 600));

    // The editor's X11 connection is the host's to watch from set_parent on: it is how the
    // editor hears its events and repaints without a thread of its own.
    EXPECT_EQ (session->fds.size(), descriptorsBefore + 1);

    ASSERT_TRUE (waitForPanel());
    // Exactly one child window, the embedded editor.
    EXPECT_EQ (g.window().countChildWindows(), 1);

    const auto picture = g.window().capture();
    EXPECT_EQ (picture.width, 1030);
    EXPECT_EQ (picture.height, 600);
    EXPECT_TRUE (showsThePanel (picture)) << "the panel is not showing";

    // The picture is kept in the scratch home to look at; the test only checks that writing it
    // succeeds.
    const auto shot = home.home().getChildFile ("editor.png").getFullPathName().toStdString();
    EXPECT_TRUE (writePng (shot, picture));
}

TEST_F (ClapGui, OpensAtTheStoredWindowSize)
{
    struct Case { const char* stored; Size size; };
    // 1.25 gives 1030 x 1.25 = 1287.5, shown as 1287, and 600 x 1.25 = 750. "1e9" is held to the
    // 2.0 limit (2060 x 1200), "-7" to 0.5 (515 x 300), and "nan" falls back to 1.0.
    const Case cases[] = {
        { "1.25", { 1287, 750 } },
        { "0.5", { 515, 300 } },
        { "nan", { 1030, 600 } },
        { "1e9", { 2060, 1200 } },
        { "-7", { 515, 300 } },
        { "big", { 515, 300 } },    // no number reads as 0, which the limits raise to 0.5
    };

    for (const auto& c : cases)
    {
        writeSettings ({ { "WindowSize", c.stored } });
        auto& g = openGui();
        EXPECT_EQ (g.editorSize(), c.size) << c.stored;

        ASSERT_TRUE (waitForPanel()) << c.stored;
        EXPECT_EQ (g.window().embeddedWindowSize(), std::make_pair ((int) c.size.first, (int) c.size.second)) << c.stored;
        // The editor closes before its instance, and each case then opens a fresh instance that
        // reads the rewritten settings.
        gui.reset();
        session.reset();
    }
}

TEST_F (ClapGui, ResizesThroughSetSizeWithTheAspectKept)
{
    auto& g = openGui();

    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (ext().get_resize_hints (plugin(), &hints));
    EXPECT_TRUE (hints.can_resize_horizontally && hints.can_resize_vertically && hints.preserve_aspect_ratio);
    // Cross-multiplying compares the ratio with 1030:600 in any reduced form: 103:60 gives 103 x
    // 600 = 61800 = 60 x 1030.
    EXPECT_EQ ((uint64_t) hints.aspect_ratio_width * 600, (uint64_t) hints.aspect_ratio_height * 1030);
    EXPECT_TRUE (ext().can_resize (plugin()));

    struct Case { Size asked; Size given; };
    // The expected sizes follow the tighter side at the fixed aspect, held between 0.5 and 2.0 of
    // 1030 x 600. For example, 1300 x 900 is width-bound and gives 1300 x 600 / 1030 ≈ 757.3, so
    // 757. 600 x 600 gives 349.5, so 350. UINT32_MAX wide and 1 high is height-bound and stops at
    // the minimum.
    const Case cases[] = {
        { { 1300, 900 }, { 1300, 757 } },
        { { 2000, 600 }, { 1030, 600 } },
        { { 600, 600 }, { 600, 350 } },
        { { 0, 0 }, { 515, 300 } },
        { { 5000, 5000 }, { 2060, 1200 } },
        { { UINT32_MAX, UINT32_MAX }, { 2060, 1200 } },
        { { UINT32_MAX, 1 }, { 515, 300 } },
    };

    for (const auto& c : cases)
    {
        auto size = c.asked;
        ASSERT_TRUE (ext().adjust_size (plugin(), &size.first, &size.second));
        EXPECT_EQ (size, c.given) << c.asked.first << "x" << c.asked.second;

        // Resizing with the raw asked size must end at the same size that adjust_size gave.
        ASSERT_TRUE (g.resize (c.asked.first, c.asked.second));
        EXPECT_EQ (g.editorSize(), c.given);
        ASSERT_TRUE (waitForPanel());
        EXPECT_EQ (g.window().embeddedWindowSize(), std::make_pair ((int) c.given.first, (int) c.given.second));
        const auto picture = g.window().capture();
        EXPECT_TRUE (showsThePanel (picture));
    }
}

TEST_F (ClapGui, CallsOutOfOrderAnswerFalseAndChangeNothing)
{
    session = murlo::test::createMurlo();
    gui = std::make_unique<ClapGuiSession> (*session);
    const auto& e = ext();
    uint32_t w = 7, h = 9;
    clap_gui_resize_hints_t hints {};

    // Nothing created yet.
    e.destroy (plugin());
    EXPECT_FALSE (e.get_size (plugin(), &w, &h));
    // A failed get_size leaves the caller's values untouched.
    EXPECT_EQ (w, 7u);
    EXPECT_FALSE (e.adjust_size (plugin(), &w, &h));
    EXPECT_FALSE (e.set_size (plugin(), 1030, 600));
    EXPECT_FALSE (e.get_resize_hints (plugin(), &hints));
    EXPECT_FALSE (e.can_resize (plugin()));
    EXPECT_FALSE (e.show (plugin()));
    EXPECT_FALSE (e.hide (plugin()));
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = 1;
    EXPECT_FALSE (e.set_parent (plugin(), &window));

    // Created, not yet embedded.
    ASSERT_TRUE (e.create (plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (e.create (plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (e.show (plugin()));
    EXPECT_FALSE (e.set_scale (plugin(), 2.0));
    // Null out-pointers are refused even once the editor exists.
    EXPECT_FALSE (e.get_size (plugin(), nullptr, &h));
    EXPECT_FALSE (e.adjust_size (plugin(), &w, nullptr));
    EXPECT_FALSE (e.get_resize_hints (plugin(), nullptr));
    EXPECT_FALSE (e.set_parent (plugin(), nullptr));
    // A parent with the wrong API, no API or window id 0 is refused.
    window.api = CLAP_WINDOW_API_WAYLAND;
    EXPECT_FALSE (e.set_parent (plugin(), &window));
    window.api = nullptr;
    EXPECT_FALSE (e.set_parent (plugin(), &window));
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = 0;
    EXPECT_FALSE (e.set_parent (plugin(), &window));

    // Unlike adjust_size, set_size refuses instead of adjusting: zero sizes, 400 x 233 below the
    // 515 minimum width, 3000 x 1748 above the 2060 maximum, and 1030 x 900 off the aspect. Each
    // refusal must leave the size at 1030 x 600.
    for (const auto& bad : { Size (0, 0), Size (0, 600), Size (400, 233), Size (3000, 1748), Size (1030, 900) })
    {
        EXPECT_FALSE (e.set_size (plugin(), bad.first, bad.second)) << bad.first << "x" << bad.second;
        ASSERT_TRUE (e.get_size (plugin(), &w, &h));
        EXPECT_EQ (Size (w, h), Size (1030, 600));
    }

    e.destroy (plugin());
    // A second destroy must do nothing, and afterwards the editor is gone again.
    e.destroy (plugin());
    EXPECT_FALSE (e.get_size (plugin(), &w, &h));
}

TEST_F (ClapGui, ASecondParentIsRefusedAndTheFirstKept)
{
    auto& g = openGui();
    ASSERT_TRUE (waitForPanel());

    // A second top-level host window, to offer as another parent.
    X11HostWindow other;
    std::string error;
    ASSERT_TRUE (other.create (300, 200, error)) << error;
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = other.id();

    EXPECT_FALSE (ext().set_parent (plugin(), &window));
    // Gives any reparenting time to reach the server before the children are counted.
    g.pump (0.1);
    EXPECT_EQ (other.countChildWindows(), 0);
    EXPECT_EQ (g.window().countChildWindows(), 1);
}

// Xlib has one error handler per process, the host's: an error of ours there can end a host
// that keeps Xlib's default. Our host counts what reaches it.
TEST_F (ClapGui, AParentIdThatNamesNoWindowIsRefusedAndTheHostSeesNoXError)
{
    session = murlo::test::createMurlo();
    gui = std::make_unique<ClapGuiSession> (*session);
    ASSERT_TRUE (ext().create (plugin(), CLAP_WINDOW_API_X11, false));

    X11HostWindow host;
    std::string error;
    ASSERT_TRUE (host.create (1030, 600, error)) << error;
    const auto errorsBefore = xErrorCount();

    // An id in the host's own range that it never gave a window.
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    // An id close to the host's window that no window holds; the sync calls flush the server so
    // that any X error is counted before the compare.
    window.x11 = host.id() + 4096;
    EXPECT_FALSE (ext().set_parent (plugin(), &window));
    gui->pump (0.2);
    host.sync();
    EXPECT_EQ (xErrorCount(), errorsBefore);

    // Refused without leaving anything behind: a real parent is still taken.
    window.x11 = host.id();
    // After the refusal, the same editor still embeds into a real parent.
    EXPECT_TRUE (ext().set_parent (plugin(), &window));
    gui->pump (0.2);
    host.sync();
    EXPECT_EQ (host.countChildWindows(), 1);
    ext().destroy (plugin());
    EXPECT_EQ (xErrorCount(), errorsBefore);
    EXPECT_TRUE (forgivingXErrorHandlerIsInPlace());
}

TEST_F (ClapGui, AParentDestroyedBeforeTheEditorGivesTheHostNoXError)
{
    // Two orders after the parent dies: the instance is destroyed right after the GUI, or the host
    // pumps events first.
    for (const auto instanceGoesAtOnce : { false, true })
    {
        SCOPED_TRACE (instanceGoesAtOnce ? "instance destroyed at once" : "host keeps running");
        auto& g = openGui();
        ASSERT_TRUE (waitForPanel());
        const auto errorsBefore = xErrorCount();

        g.window().destroy();   // our window goes with it
        g.pump (0.3);
        ext().destroy (plugin());

        if (! instanceGoesAtOnce)
            g.pump (0.3);

        // With the last instance JUCE closes its connection, reading it one last time.
        gui.reset();
        session.reset();

        EXPECT_EQ (xErrorCount(), errorsBefore);
        EXPECT_TRUE (forgivingXErrorHandlerIsInPlace());
    }
}

TEST_F (ClapGui, HideAndShowFollowTheHost)
{
    auto& g = openGui();
    ASSERT_TRUE (waitForPanel());

    ASSERT_TRUE (ext().hide (plugin()));
    const auto [x, y] = PanelPixels::landmark ((int) g.window().width(), (int) g.window().height());
    // Structured bindings are copied into the capture list, since C++17 lambdas cannot capture
    // them by name.
    EXPECT_TRUE (g.pumpUntil ([&, x = x, y = y] { return g.window().pixelAt (x, y) == hostBlack; }, murlo::test::panelWaitSeconds));
    ASSERT_TRUE (ext().show (plugin()));
    EXPECT_TRUE (waitForPanel());
}

TEST_F (ClapGui, DestroyingTheInstanceWithTheEditorOpenRemovesTheEditor)
{
    auto& g = openGui();
    ASSERT_TRUE (waitForPanel());

    session->destroy();   // no gui.destroy first, as a careless host does
    // Syncs so that the editor's removal reaches the server before the children are counted.
    g.window().sync();
    EXPECT_EQ (g.window().countChildWindows(), 0);
}

TEST_F (ClapGui, ReopeningInOneInstanceWorksEveryTime)
{
    auto& g = openGui();
    // Three close and open cycles on one instance, each of which must paint the panel again.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (waitForPanel()) << i;
        g.close();
        std::string error;
        ASSERT_TRUE (g.open (std::nullopt, error)) << error;
    }
}

// Threaded: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
class ClapGuiThreads : public ClapGui {};

// The editor is JUCE's, and lives on the thread that created it; a host without the
// thread-check extension cannot say which thread that is, so the wrapper checks for itself.
TEST_F (ClapGuiThreads, WithoutTheHostsThreadCheckGuiCallsFromAnotherThreadAreRefused)
{
    HostFeatures features;
    // A host without the thread-check extension, so the wrapper must notice a foreign thread on
    // its own.
    features.threadCheck = false;
    session = murlo::test::createMurlo (features);
    gui = std::make_unique<ClapGuiSession> (*session);
    const auto& e = ext();

    // Refused before any editor exists, and this leaves no state behind: the open on the main
    // thread that follows still works.
    std::thread ([&] { EXPECT_FALSE (e.create (plugin(), CLAP_WINDOW_API_X11, false)); }).join();

    std::string error;
    ASSERT_TRUE (gui->open (std::nullopt, error)) << error;
    ASSERT_TRUE (waitForPanel());

    std::thread ([&]
    {
        uint32_t w = 0, h = 0;
        clap_gui_resize_hints_t hints {};
        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = gui->window().id();

        EXPECT_FALSE (e.get_size (plugin(), &w, &h));
        EXPECT_FALSE (e.adjust_size (plugin(), &w, &h));
        EXPECT_FALSE (e.get_resize_hints (plugin(), &hints));
        EXPECT_FALSE (e.can_resize (plugin()));
        EXPECT_FALSE (e.set_size (plugin(), 1287, 750));
        EXPECT_FALSE (e.set_parent (plugin(), &window));
        EXPECT_FALSE (e.hide (plugin()));
        // Even destroy from another thread must leave the editor in place; the checks after the
        // join show it untouched.
        e.destroy (plugin());
    }).join();

    // Untouched, and still the host's to use from its main thread.
    EXPECT_EQ (gui->editorSize(), Size (1030, 600));
    EXPECT_EQ (gui->window().countChildWindows(), 1);
    EXPECT_TRUE (e.hide (plugin()));
}

//==============================================================================
namespace
{
/** The wrapper in this process around Murlo's processor, so a test can reach the editor the
    host opened and resize it the way its corner does. */
struct InProcessMurlo
{
    // The feature list ends with a null pointer, as CLAP requires.
    const char* features[2] = { "instrument", nullptr };
    // The id given here is the one passed to session->create below.
    clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, "test.murlo", "Murlo", "Korvex", "", "", "", "1.2.2", "", features };
    // The factory makes the processor in this process, so ClapPluginInstance::from can reach the
    // editor the host opened.
    murlo::clap::ClapPluginFactory factory { descriptor, [] { return std::unique_ptr<juce::AudioProcessor> (createPluginFilter()); } };
};
} // namespace

TEST_F (ClapGui, TheEditorResizingItselfAsksTheHostToFollow)
{
    InProcessMurlo murlo;
    session = std::make_unique<ClapHostSession>();
    std::string error;
    ASSERT_TRUE (session->create (*murlo.factory.getClapFactory(), "test.murlo", error)) << error;
    gui = std::make_unique<ClapGuiSession> (*session);
    ASSERT_TRUE (gui->open (std::nullopt, error)) << error;

    auto* instance = murlo::clap::ClapPluginInstance::from (plugin());
    auto* editor = instance->getProcessor()->getActiveEditor();
    ASSERT_NE (editor, nullptr);

    // The editor resizing itself must produce exactly one resize request, and the host window
    // follows it to 1287 wide.
    editor->setSize (1287, 750);

    ASSERT_EQ (session->resizeRequests.size(), 1u);
    EXPECT_EQ (session->resizeRequests.back(), Size (1287, 750));
    EXPECT_EQ (gui->window().width(), 1287u);

    // A size the host sets is not sent back to it.
    ASSERT_TRUE (gui->resize (1030, 600));
    EXPECT_EQ (session->resizeRequests.size(), 1u);
}

// The extension is still offered for a processor without an editor, but create fails and get_size
// has no size to give.
TEST_F (ClapGui, AProcessorWithoutEditorRefusesToCreateOne)
{
    murlo::test::RecorderFactory recorder;
    session = std::make_unique<ClapHostSession>();
    std::string error;
    ASSERT_TRUE (session->create (*recorder.factory.getClapFactory(), "", error)) << error;

    auto* ext = static_cast<const clap_plugin_gui_t*> (session->extension (CLAP_EXT_GUI));
    ASSERT_NE (ext, nullptr);
    EXPECT_FALSE (ext->create (plugin(), CLAP_WINDOW_API_X11, false));
    uint32_t w = 0, h = 0;
    EXPECT_FALSE (ext->get_size (plugin(), &w, &h));
}

#ifdef MURLO_TESTHOST_PATH
TEST_F (ClapGui, TheTestHostWritesAPictureOfTheEditor)
{
    writeSettings ({ { "WindowSize", "1.25" } });
    const auto picture = home.home().getChildFile ("shot.png");
    const auto command = std::string (MURLO_TESTHOST_PATH) + " '" + MURLO_CLAP_PATH + "' --gui-screenshot '"
                       + picture.getFullPathName().toStdString() + "' --gui-seconds 0.5 > /dev/null 2>&1";
    // Runs the test host executable through the shell, with its output discarded; only the exit
    // code 0 is checked.
    ASSERT_EQ (std::system (command.c_str()), 0);

    const auto image = juce::ImageFileFormat::loadFrom (picture);
    ASSERT_TRUE (image.isValid());
    // The stored 1.25 gives 1287 x 750, as in OpensAtTheStoredWindowSize.
    EXPECT_EQ (image.getWidth(), 1287);
    EXPECT_EQ (image.getHeight(), 750);
    const auto [x, y] = PanelPixels::landmark (image.getWidth(), image.getHeight());
    // Masking drops the alpha byte, so the colour is compared as RGB only.
    EXPECT_TRUE (PanelPixels::isMetal (image.getPixelAt (x, y).getARGB() & 0xffffffu)) << "the panel is in the picture";

    const auto resized = home.home().getChildFile ("resized.png");
    const auto again = std::string (MURLO_TESTHOST_PATH) + " '" + MURLO_CLAP_PATH + "' --gui-screenshot '"
                     + resized.getFullPathName().toStdString() + "' --gui-size 800x800 --gui-seconds 0.2 > /dev/null 2>&1";
    ASSERT_EQ (std::system (again.c_str()), 0);
    const auto small = juce::ImageFileFormat::loadFrom (resized);
    EXPECT_EQ (small.getWidth(), 800);
    // 800 x 800 is width-bound: 800 x 600 / 1030 ≈ 466.0, so 466.
    EXPECT_EQ (small.getHeight(), 466);
}
#endif
