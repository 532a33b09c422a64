/*
 * Drives a real processor and its editor through the rig to check the window's scale limits and
 * aspect ratio, the delayed save of settings, the corner's double-click reset, the acceleration
 * and no-banks paths, and a re-render's completion callback across threads. All the worked sizes
 * derive from a natural 1030 x 600 panel: the window keeps those bounds and is scaled by a
 * transform, while the editor's own bounds grow. Several tests call the editor's timer callback
 * directly instead of waiting, and run pending messages before they check.
 */
#include "tests/editor/EditorTestRig.h"
#include "editor/PluginWindowAccess.h"

#include <cmath>
#include <limits>

using murlo::test::EditorTestRig;

namespace
{
using MurloEditorTest = EditorTestRig;

// Returns the first resizable corner among the editor's direct children, or nullptr when there is
// none.
juce::ResizableCornerComponent* cornerOf (MurloEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;
    return nullptr;
}

// A left press at (2, 2) with both the event and originating component set to the given one; a
// double-click is clicks = 2.
juce::MouseEvent clickOn (juce::Component& component, int clicks)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at (2.0f, 2.0f);
    return { source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), clicks, false };
}

// Reads the horizontal scale factor of the window's transform, which is what grows while the
// window's bounds stay at the natural size.
float windowScale (MurloEditor& editor)
{
    return editor.getWindow()->getTransform().mat00;
}
} // namespace

TEST_F (MurloEditorTest, OpensAtTheStoredScaleAndKeepsTheScaleOfItsWidth)
{
    processor->windowSize = 1.25;
    auto& e = openEditor();

    // 1030 x 1.25 = 1287.5 and 600 x 1.25 = 750; the stored scale is then recomputed from the
    // whole-pixel width, 1287 / 1030, not kept at 1.25.
    EXPECT_EQ (e.getWidth(), 1287);
    EXPECT_EQ (e.getHeight(), 750);
    EXPECT_DOUBLE_EQ (processor->windowSize, 1287.0 / 1030.0);

    auto* window = e.getWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 1030, 600));
    EXPECT_FLOAT_EQ (windowScale (e), (float) (1287.0 / 1030.0));
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (e.isOpaque());
    EXPECT_TRUE (window->isOpaque());
}

TEST_F (MurloEditorTest, EditorAndPanelDrawWithTheProcessorsLookAndFeel)
{
    ASSERT_NE (processor->lookAndFeel, nullptr);
    auto& e = openEditor();
    EXPECT_EQ (&e.getLookAndFeel(), processor->lookAndFeel.get());
    EXPECT_EQ (&e.getWindow()->getLookAndFeel(), processor->lookAndFeel.get());
}

TEST_F (MurloEditorTest, StoredScalesOutsideTheLimitsOpenAtTheNearestLimit)
{
    struct Case { double stored; int width; int height; };
    // NaN and infinity open at the natural 1030 x 600, while 1e9 and -3 land on the limits 2.0
    // (2060 x 1200) and 0.5 (515 x 300).
    const Case cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), 1030, 600 },
        { 1.0e9, 2060, 1200 },
        { -3.0, 515, 300 },
        { std::numeric_limits<double>::infinity(), 1030, 600 },
    };

    for (const auto& c : cases)
    {
        processor->windowSize = c.stored;
        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.width) << c.stored;
        EXPECT_EQ (e.getHeight(), c.height) << c.stored;
        EXPECT_TRUE (std::isfinite (processor->windowSize));
        closeEditor();
    }
}

TEST_F (MurloEditorTest, ResizingIsHeldInsideTheLimitsWithTheAspectRatioKept)
{
    auto& e = openEditor();

    // 400 x 233 lies below the 0.5 limit, so it grows to 515 x 300 with the 1030:600 ratio kept;
    // 5000 x 5000 is capped at 2.0.
    e.setBoundsConstrained ({ 0, 0, 400, 233 });
    EXPECT_EQ (e.getBounds().getWidth(), 515);
    EXPECT_EQ (e.getBounds().getHeight(), 300);
    EXPECT_DOUBLE_EQ (processor->windowSize, 0.5);

    e.setBoundsConstrained ({ 0, 0, 5000, 5000 });
    EXPECT_EQ (e.getWidth(), 2060);
    EXPECT_EQ (e.getHeight(), 1200);
    EXPECT_DOUBLE_EQ (processor->windowSize, 2.0);
    EXPECT_FLOAT_EQ (windowScale (e), 2.0f);
}

// Opening saves the window size it chose; the other keys are this instance's copy from its
// creation and are written only when this instance changes them, so another instance's later
// choices in the file survive.
TEST_F (MurloEditorTest, OpeningWritesItsWindowSizeAndLeavesTheOtherKeysWhenTheSaveTimerRunsOut)
{
    processor->windowSize = 1.25;
    processor->pitchBendAmount = 7.0;
    auto& e = openEditor();
    ASSERT_TRUE (e.isSavePending());
    EXPECT_EQ (e.getTimerInterval(), MurloEditor::saveDelayMs);

    // Calling through the Timer base reaches the override by virtual dispatch and performs the
    // save at once, without waiting saveDelayMs.
    static_cast<juce::Timer&> (e).timerCallback();

    EXPECT_FALSE (e.isSavePending());
    auto xml = productSettingsOnDisk();
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("WindowSize"), 1287.0 / 1030.0);
    EXPECT_NE (xml->getDoubleAttribute ("PitchBendAmount"), 7.0) << "a key this editor did not change is not written";
}

TEST_F (MurloEditorTest, ABurstOfResizesKeepsTheFirstSaveTime)
{
    auto& e = openEditor();
    // Flushing the opening's save first means any pending save checked below comes only from the
    // resizes.
    static_cast<juce::Timer&> (e).timerCallback();   // the save of opening
    ASSERT_FALSE (e.isSavePending());

    e.setSize (1100, 641);
    ASSERT_TRUE (e.isSavePending());
    e.setSize (1200, 699);
    EXPECT_EQ (e.getTimerInterval(), MurloEditor::saveDelayMs);
}

TEST_F (MurloEditorTest, ClosingBeforeTheSaveDropsIt)
{
    processor->windowSize = 1.5;
    // SetUp already wrote the settings file, so its text before opening is what must remain after
    // closing and pumping messages.
    const auto before = productFile().loadFileAsString();

    openEditor();
    closeEditor();
    pumpMessages();

    EXPECT_EQ (productFile().loadFileAsString(), before);
}

TEST_F (MurloEditorTest, DoubleClickOnTheCornerReturnsToTheNaturalSizeAndSavesIt)
{
    processor->windowSize = 1.5;
    auto& e = openEditor();
    auto* corner = cornerOf (e);
    ASSERT_NE (corner, nullptr);

    e.mouseDown (clickOn (*corner, 1));   // a single click is the corner's drag, not a reset
    // At a stored 1.5 the editor opens at 1545 x 900.
    EXPECT_EQ (e.getWidth(), 1545);

    e.mouseDown (clickOn (*e.getWindow(), 2));   // a double-click elsewhere neither
    EXPECT_EQ (e.getWidth(), 1545);

    e.mouseDown (clickOn (*corner, 2));
    EXPECT_EQ (e.getWidth(), 1030);
    EXPECT_EQ (e.getHeight(), 600);
    EXPECT_DOUBLE_EQ (processor->windowSize, 1.0);
    EXPECT_EQ (e.getTimerInterval(), MurloEditor::resetDelayMs);

    // The timer callback must put back the reset over this resize: the width returns to 1030 and
    // 1.0 reaches the file.
    e.setSize (1200, 699);   // the corner's drag moving on after the click
    static_cast<juce::Timer&> (e).timerCallback();

    EXPECT_EQ (e.getWidth(), 1030);
    EXPECT_FALSE (e.isSavePending());
    auto xml = productSettingsOnDisk();
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("WindowSize"), 1.0);
}

TEST_F (MurloEditorTest, AccelerationFollowsTheMakerWideSetting)
{
    EXPECT_FALSE (openEditor().getWindow()->isOpenGLAttached());
    closeEditor();

    juce::XmlElement global ("KORVEX_GLOBAL_SETTINGS");
    global.setAttribute ("KX-AccelerateGUI", 1);
    // The flag goes into the maker-wide settings file beside the product's own, and the next
    // opening reads it.
    ASSERT_TRUE (global.writeTo (home.makerFolder().getChildFile ("Settings/Korvex.kxs")));

    EXPECT_TRUE (openEditor().getWindow()->isOpenGLAttached());
}

TEST_F (MurloEditorTest, WithoutBanksEveryOpeningShowsTheNoBanksMessage)
{
    auto alerts = []
    {
        juce::StringArray messages;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                messages.add (alert->getName());
        return messages;
    };

    processor->noBanks = true;
    openEditor();
    closeEditor();
    openEditor();

    const auto shown = alerts();
    // The alerts are listed before cancelling; cancelling and pumping dismisses them so none
    // outlives the test.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpMessages();

    // Two messages for two openings: the message shows on each opening, not once per processor.
    ASSERT_EQ (shown.size(), 2);
    EXPECT_EQ (shown[0], "Murlo");
}

TEST (MurloPluginWindowText, NoBanksMessageNamesTheFolderInUse)
{
    // A non-empty custom path is named as the Custom Banks Path; an empty one falls back to naming
    // the default path.
    EXPECT_EQ (MurloPluginWindow::noBanksMessage ("/banks/mine", "/home/u/.local/share/Korvex/x"),
               "No banks found!\n\nA Custom Banks Path has been set to:\n/banks/mine");
    EXPECT_EQ (MurloPluginWindow::noBanksMessage ({}, "/home/u/.local/share/Korvex/x"),
               "No banks found!\n\nThe Default Banks Path is:\n/home/u/.local/share/Korvex/x");
}

//==============================================================================
namespace
{
/** The image store's thread, reduced to what the window sees of it: a re-render that ends
    with the window's completion callback. */
class RerenderThread final : public juce::Thread
{
public:
    explicit RerenderThread (std::function<void()> callbackToRun) : juce::Thread ("Rerender"), callback (std::move (callbackToRun)) {}
    // A timeout of -1 waits without limit, so the thread has ended before the callback it holds is
    // destroyed.
    ~RerenderThread() override { stopThread (-1); }
    void run() override { callback(); }

private:
    std::function<void()> callback;
};

using MurloEditorThreads = EditorTestRig;

// Dispatches messages until the thread ends, so anything the callback needs from the message
// thread can run; the 1 ms sleep keeps the loop from spinning.
void pumpUntilEnded (juce::Thread& thread)
{
    while (thread.isThreadRunning())
    {
        juce::dispatchNextMessageOnSystemQueue (true);
        juce::Thread::sleep (1);
    }
}
} // namespace

TEST_F (MurloEditorThreads, ARerenderEndingAfterTheEditorClosedDoesNotReachTheWindow)
{
    openEditor();
    // The callback is taken from the first window before closing, so it outlives the window that
    // made it.
    auto callback = editor->getWindow()->makeImagesUpdatedCallback();
    closeEditor();

    // The next editor's window, quite likely where the closed one lay in memory, under the
    // veil of a re-render of its own: the closed window's callback must not lift it. Its own
    // pictures are shown first, so that nothing else lifts the veil.
    openEditor();
    MurloPluginWindowTestAccess panel (*editor->getWindow());
    ASSERT_TRUE (panel.awaitPictures());
    auto& veil = panel.loadingOverlay();
    veil.setVisible (true);
    // The checks below need this 350 ms timer still running, which the old callback must not stop.
    veil.startTimer (350);

    RerenderThread thread (callback);
    thread.startThread();
    pumpUntilEnded (thread);

    EXPECT_TRUE (veil.isVisible()) << "the closed window's re-render reached the open one";
    EXPECT_TRUE (veil.isTimerRunning());
}

TEST_F (MurloEditorThreads, ARerenderEndingWhileTheEditorIsOpenRebuildsThePanel)
{
    openEditor();
    RerenderThread thread (editor->getWindow()->makeImagesUpdatedCallback());
    thread.startThread();
    pumpUntilEnded (thread);
    EXPECT_NE (editor->getWindow(), nullptr);
}

TEST_F (MurloEditorThreads, AStoreShuttingDownGetsItsThreadBackWhileTheHostWaitsForIt)
{
    openEditor();
    RerenderThread thread (editor->getWindow()->makeImagesUpdatedCallback());
    // stopThread returns true only if the thread ends within 10 s, so the callback must finish
    // without the message thread running any message.
    thread.startThread();

    // The message thread never pumps here: it waits for the store's thread, as a host's main
    // thread does when the last instance goes while a re-render is finishing.
    EXPECT_TRUE (thread.stopThread (10000));
}
