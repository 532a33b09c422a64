/*
 * Builds a table of every button on the plugin panel and runs one parameterized wheel test per
 * row. Each row is either a switch found through its parameter index or an action button reached
 * through a getter on the test access object. A switch starts from off, takes one notch up and one
 * down, and must follow both as separate host gestures. An action button is scrolled back and
 * forth, and then no parameter value, preset index, menu, message, window or pending rescan may
 * have changed. A second test compares the table with the window's OrrinButton children, so a
 * button added to the panel without a row fails.
 */
#include "editor/PluginWindowActionsAccess.h"
#include "support/CaseNames.h"
#include "toolkit/ControlTestSupport.h"

// The mouse wheel over every button of the panel: a parameter switch follows it, a button that
// runs an action never runs it, so scrolling past the top bar cannot throw the sound away.

using namespace murlo::test;
using ParameterIndex::Index;
namespace panel = murlo::panel;

namespace
{
using ButtonOf = std::function<orrin::OrrinButton& (MurloPluginWindowTestAccess&)>;

/** A button of the panel: a switch by its parameter, or a button that runs an action. */
struct WheelCase
{
    // Printed by operator<< below, so a failing instance is reported by this name and not as raw
    // bytes.
    std::string name;
    int parameterIndex;     // -1 for a button that runs an action
    ButtonOf actionButton;  // only for those
};

std::ostream& operator<< (std::ostream& os, const WheelCase& c) { return os << c.name; }

// Captures the index by value and looks the button up again on each call, so the table can be
// built before any window exists and each test resolves it on its own panel.
ButtonOf topBar (int index)
{
    return [index] (MurloPluginWindowTestAccess& p) -> orrin::OrrinButton& { return p.topBarButton (index); };
}

std::vector<WheelCase> everyButtonOfThePanel()
{
    std::vector<WheelCase> cases {
        { "Product name", -1, topBar (panel::nameButton) },
        { "Prev Preset", -1, topBar (panel::prevButton) },
        { "Next Preset", -1, topBar (panel::nextButton) },
        { "Save Preset", -1, topBar (panel::saveButton) },
        { "Delete Preset", -1, topBar (panel::deleteButton) },
        { "Randomizer", -1, topBar (panel::randomButton) },
        { "Notifications", -1, topBar (panel::bellButton) },
        { "Options", -1, topBar (panel::optionsButton) },
        { "Bank info", -1, [] (MurloPluginWindowTestAccess& p) -> orrin::OrrinButton& { return p.infoButton(); } },
        { "Bank rescan", -1, [] (MurloPluginWindowTestAccess& p) -> orrin::OrrinButton& { return p.rescanButton(); } },
        { "Bypass", Index::bypass, {} },
    };

    // Layer switches are consecutive parameters: layer 1 maps to layerEnable, and layer 3 maps to
    // layerEnable + 2, up to numLayers.
    for (int layer = 1; layer <= ParameterIndex::numLayers; ++layer)
        cases.push_back ({ "Layer " + std::to_string (layer), Index::layerEnable + layer - 1, {} });

    for (auto [name, index] : { std::pair { "Trigger", Index::trigger }, { "Sync", Index::sync },
                                { "Trip Sync", Index::tripSync }, { "Trip Mode", Index::tripMode },
                                { "Trip Enable", Index::tripEnable }, { "Filter Enable", Index::filterEnable },
                                { "Crusher Enable", Index::crusherEnable }, { "Soft Clip", Index::softClip } })
        cases.push_back ({ name, index, {} });

    return cases;
}

class PanelWheel : public PluginWindowActionsTest
{
protected:
    // A switch is matched by comparing the address of the parameter each panel button is bound to.
    // A switch bound to another parameter therefore never matches, and the throw makes that row
    // fail loudly instead of testing the wrong button.
    orrin::OrrinButton& buttonFor (const WheelCase& c)
    {
        if (c.parameterIndex < 0)
            return c.actionButton (panel());

        for (auto* b : panel().buttons())
            if (b->getParameter() == &parameter (c.parameterIndex))
                return *b;

        throw std::logic_error ("no switch for " + c.name);
    }

    // Collects every processor parameter in order, so one comparison after scrolling covers the
    // whole sound.
    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (auto* p : processor->parameters)
            values.push_back (p->getValue());
        return values;
    }

    /** One notch each way and one more up, as a wheel scrolled back and forth past it. */
    static void scrollOver (orrin::OrrinButton& button)
    {
        MouseDriver mouse (button);
        mouse.wheel (0.2f);
        mouse.wheel (-0.2f);
        mouse.wheel (0.2f);
    }
};

class PanelButtonWheel : public PanelWheel, public ::testing::WithParamInterface<WheelCase> {};

TEST_P (PanelButtonWheel, ASwitchFollowsTheWheelAndAnActionNeverRuns)
{
    auto& button = buttonFor (GetParam());
    const auto index = GetParam().parameterIndex;

    if (index >= 0)
    {
        // The host forces a known off state and the window is refreshed, so the button shows it
        // before the wheel is tried.
        hostSets (index, 0.0f);
        window().refresh();
        button.setToggleState (false, juce::dontSendNotification);   // "Trigger" shows the gate, not its parameter
        // Attached after the reset, so the reset's own change is not counted among the gestures.
        HostView host (parameter (index));
        MouseDriver mouse (button);

        mouse.wheel (0.2f);
        EXPECT_TRUE (processor->parameterIsOn (index));
        mouse.wheel (-0.2f);
        EXPECT_FALSE (processor->parameterIsOn (index));

        // Two begins, one for each notch: each wheel step is its own gesture, and every change
        // falls between a begin and an end.
        EXPECT_EQ (host.count (HostView::Event::begin), 2);
        EXPECT_TRUE (host.everyChangeInsideOneGesture());
        return;
    }

    const auto valuesBefore = allValues();
    const auto presetBefore = actions->presetBrowser().getCurrentIndex();

    scrollOver (button);
    // Runs anything the wheel posted asynchronously, so an action that was queued instead of run
    // at once is still caught.
    deliverPendingMessages();

    EXPECT_EQ (allValues(), valuesBefore) << "the sound changed";
    EXPECT_EQ (actions->presetBrowser().getCurrentIndex(), presetBefore);
    // Returns true only if it closed a menu, so false means the wheel opened none.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a menu opened";
    EXPECT_TRUE (recorder->messages.empty() && recorder->questions.empty()) << "a message or question appeared";
    EXPECT_TRUE (recorder->addresses.isEmpty() && recorder->revealed.isEmpty());
    EXPECT_FALSE (actions->notificationWindow().isVisible());
    EXPECT_FALSE (actions->infoPanel().isVisible());
    EXPECT_FALSE (actions->rescanPending());
}

INSTANTIATE_TEST_SUITE_P (Buttons, PanelButtonWheel, ::testing::ValuesIn (everyButtonOfThePanel()), NameFromDescription());

TEST_F (PanelWheel, TheTableHoldsEveryButtonOfThePanel)
{
    // Sets of component addresses, so order does not matter. Two rows that resolve to the same
    // button collapse into one entry and leave a panel button unmatched.
    std::set<juce::Component*> inTable, onPanel;

    for (const auto& c : everyButtonOfThePanel())
        inTable.insert (&buttonFor (c));

    // Only direct children of the window are counted.
    for (auto* child : window().getChildren())
        if (dynamic_cast<orrin::OrrinButton*> (child) != nullptr)
            onPanel.insert (child);

    EXPECT_EQ (inTable, onPanel);
}
} // namespace
