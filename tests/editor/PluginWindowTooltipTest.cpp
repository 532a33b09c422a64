#include "editor/EditorTestSupport.h"
#include "editor/PluginWindowAccess.h"
#include "support/CaseNames.h"

// The controls' tooltips, as a user meets them: the editor embedded in a host's X11 window,
// the mouse resting on a control until its tip shows.

using namespace murlo::test;
namespace panel = murlo::panel;

namespace
{
using ControlOf = std::function<juce::Component& (MurloPluginWindowTestAccess&)>;

struct TooltipCase
{
    const char* text;
    ControlOf control;
};

ControlOf topBar (int index)
{
    return [index] (MurloPluginWindowTestAccess& p) -> juce::Component& { return p.topBarButton (index); };
}

/** The editor in a host window, as the plug-in's wrapper embeds it. */
class PanelTooltips : public PluginWindowTest
{
protected:
    void SetUp() override
    {
        PluginWindowTest::SetUp();
        std::string error;
        ASSERT_TRUE (hostWindow.create ((uint32_t) editor->getWidth(), (uint32_t) editor->getHeight(), error)) << error;
        pointerBefore = hostWindow.pointerPosition();

        editor->addToDesktop (0, reinterpret_cast<void*> (hostWindow.id()));
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);

        // A host's plug-in window turns active with the user's first click in it; the
        // framework shows tips only in the active application.
        editor->getPeer()->grabFocus();
        murlo::test::pumpMessages (100);
    }

    void TearDown() override
    {
        hostWindow.movePointer (pointerBefore.first, pointerBefore.second);

        if (editor != nullptr)
            editor->removeFromDesktop();

        PluginWindowTest::TearDown();
        hostWindow.destroy();
    }

    /** The mouse comes to rest on a point of the editor: the server moves its pointer there
        and the editor's window hears of it, also when another program's window covers it. */
    void restMouseAt (juce::Point<int> position)
    {
        hostWindow.movePointer (position.x, position.y);
        PeerMouse (*editor).moveTo (position.toFloat());
    }

    /** The panel's tooltip window while it shows a tip, else null. */
    juce::TooltipWindow* shownTip()
    {
        for (auto* child : window().getChildren())
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (child); tip != nullptr && tip->isVisible())
                return tip;
        return nullptr;
    }

    murlo::testhost::X11HostWindow hostWindow;
    std::pair<int, int> pointerBefore;
};

/** Every control with a tip. One test walks them all: it moves the display's one pointer,
    which tests running beside it must not move at the same time. */
const TooltipCase tooltipCases[] {
    { "Prev Preset", topBar (panel::prevButton) },
    { "Next Preset", topBar (panel::nextButton) },
    { "Preset Box", [] (MurloPluginWindowTestAccess& p) -> juce::Component& { return p.presetBrowser(); } },
    { "Save Preset", topBar (panel::saveButton) },
    { "Delete Preset", topBar (panel::deleteButton) },
    { "Randomizer", topBar (panel::randomButton) },
    { "Notifications", topBar (panel::bellButton) },
    { "Options", topBar (panel::optionsButton) },
    { "Bypass", topBar (panel::bypassButton) },
    { "SOFT CLIP", [] (MurloPluginWindowTestAccess& p) -> juce::Component& { return p.softClipButton(); } },
};

TEST_F (PanelTooltips, RestingOnAControlShowsItsTipInsideTheEditorPlacedAwayFromTheMouse)
{
    auto& lookAndFeel = *processor->lookAndFeel;

    for (const auto& c : tooltipCases)
    {
        SCOPED_TRACE (c.text);
        const auto mouse = c.control (panel()).getBounds().getCentre();
        const auto placement = lookAndFeel.getTooltipBounds (c.text, mouse, window().getLocalBounds());

        // Placed by the look-and-feel's rule for this text at the mouse.
        restMouseAt (mouse);
        ASSERT_TRUE (pumpMessagesUntil ([&]
        {
            // Tests share the display: another one's window may take the focus meanwhile,
            // which a user's click in the editor would take back.
            if (! juce::Process::isForegroundProcess())
                editor->getPeer()->grabFocus();

            auto* tip = shownTip();
            return tip != nullptr && tip->getBounds() == placement;
        }, 5000)) << "no tip showed where its text belongs";

        auto& tip = *shownTip();
        EXPECT_EQ (tip.getParentComponent(), &window());
        EXPECT_FALSE (tip.isOnDesktop());

        // The rule keeps the mouse free: in the right half of the panel a tip opens to the
        // left of it, in the bottom half above it.
        EXPECT_FALSE (tip.getBounds().contains (mouse));
        EXPECT_EQ (tip.getRight() < mouse.x, mouse.x > window().getWidth() / 2);
        EXPECT_EQ (tip.getBottom() < mouse.y, mouse.y > window().getHeight() / 2);

        // Drawn by the look-and-feel with this text, and nothing else.
        juce::Image expected (juce::Image::ARGB, tip.getWidth(), tip.getHeight(), true);
        {
            juce::Graphics g (expected);
            lookAndFeel.drawTooltip (g, c.text, tip.getWidth(), tip.getHeight());
        }
        const auto drawn = tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);
        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "the tip does not read its text";

        // What the host window shows, to look at.
        if (const auto folder = juce::SystemStats::getEnvironmentVariable ("MURLO_SNAPSHOT_DIR", {}); folder.isNotEmpty())
        {
            murlo::test::pumpMessages (200);
            const auto file = juce::File (folder).getChildFile ("tooltip-" + juce::String (caseName (c.text)) + ".png");
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (murlo::testhost::writePng (file.getFullPathName().toStdString(), hostWindow.capture()));
        }
    }
}
} // namespace
