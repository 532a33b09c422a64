/*
 * Tests the three parameter classes on their own. The cases cover identity (the ID is the name
 * without spaces), how floats limit their range and start their ramp, how choices snap to an index
 * with ties to even and parse only exact text, and how replacing choice texts keeps the count.
 * Switches store the raw value they are given and parse words, labels and numbers. ReportLog
 * records every change callback so that tests can check how often each class reports and what
 * value it reports. makeEchoFloat builds a float whose text rule echoes the value it receives,
 * which shows what reaches a rule.
 */
#include <gtest/gtest.h>

#include "processor/OrrinParameterBool.h"
#include "processor/OrrinParameterChoice.h"
#include "processor/OrrinParameterFloat.h"

#include <limits>
#include <vector>

using namespace orrin;

namespace
{
struct Report { juce::String name; float value; };

// Records what a parameter reports to its change callback.
struct ReportLog
{
    std::vector<Report> reports;
    // The callback captures this, so the log must outlive the parameter; each test declares the
    // log before the parameter, so the log is destroyed after it.
    ParameterChangeCallback callback() { return [this] (const juce::String& n, float v) { reports.push_back ({ n, v }); }; }
};

// A float whose text shows the normalised value it was handed, to see what reaches a rule.
std::unique_ptr<OrrinParameterFloat> makeEchoFloat (ParameterChangeCallback callback = nullptr)
{
    // The parse rule returns the raw number, which shows whether the class limits what a rule
    // returns.
    return std::make_unique<OrrinParameterFloat> (juce::ParameterID { "Echo Rule", 1 }, 0.0f, juce::NormalisableRange<float> { 0.0f, 1.0f },
                                                  [] (float, float v, int) { return juce::String (v, 2); },
                                                  [] (const juce::String& t) { return t.getFloatValue(); },
                                                  std::move (callback), false);
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (ParameterIdentity, IdIsTheNameWithoutSpacesAndTheNameKeepsThem)
{
    OrrinParameterBool toggle ({ "Noise 1 Enable", 1 }, true, nullptr, { "off", "on" });
    OrrinParameterChoice choice ({ "Filter Type", 1 }, 0.0f, nullptr, { "a", "b" }, true);
    OrrinParameterFloat level ({ "Out Gain", 1 }, 0.5f, nullptr, decibelKind, 0.063096f, 15.848932f, false);

    EXPECT_EQ (toggle.getParameterID(), "Noise1Enable");
    EXPECT_EQ (toggle.getName (50), "Noise 1 Enable");
    // getName cuts the name to the given length: 5 characters give "Noise".
    EXPECT_EQ (toggle.getName (5), "Noise");
    EXPECT_EQ (choice.getParameterID(), "FilterType");
    EXPECT_EQ (level.getParameterID(), "OutGain");
    EXPECT_EQ (level.getVersionHint(), 1);
    EXPECT_TRUE (level.getLabel().isEmpty());
    EXPECT_FALSE (level.isMetaParameter());
    EXPECT_TRUE (level.isAutomatable());
}

TEST (OrrinParameterFloat, ConstructionReportsTheDefaultTwiceAndStartsTheRampFromRest)
{
    ReportLog log;
    OrrinParameterFloat level ({ "Some Level", 1 }, 0.3f, log.callback(), percentKind, 0.0f, 1.0f, false);

    // A float reports its default twice during construction, unlike a choice or a switch, which
    // report nothing.
    ASSERT_EQ (log.reports.size(), 2u);
    for (const auto& report : log.reports)
    {
        EXPECT_EQ (report.name, "Some Level");
        EXPECT_FLOAT_EQ (report.value, 0.3f);
    }

    EXPECT_FLOAT_EQ (level.getValue(), 0.3f);
    EXPECT_FLOAT_EQ (level.getDefaultValue(), 0.3f);
    // The ramp starts at 0.01 with a countdown of 441, while its target already equals the stored
    // plain value of 0.3.
    EXPECT_EQ (level.ramp.getCurrent(), 0.01f);
    EXPECT_EQ (level.ramp.getTarget(), level.value.load());
    EXPECT_EQ (level.ramp.countdown.load(), 441);
}

TEST (OrrinParameterFloat, OutOfRangeValuesStoreTheRangeEnds)
{
    struct Case { float set; float plain; };
    // A normalised value outside [0, 1] stores the matching range end, and NaN stores the lower
    // end (20 Hz).
    const Case cases[] = { { 1.2f, 20000.0f }, { -0.5f, 20.0f }, { notANumber, 20.0f }, { 1.0f, 20000.0f } };

    ReportLog log;
    OrrinParameterFloat cutoff ({ "Cutoff", 1 }, 0.5f, log.callback(), frequencyKind, 20.0f, 20000.0f, false);

    for (const auto& c : cases)
    {
        log.reports.clear();
        cutoff.setValue (c.set);
        EXPECT_NEAR (cutoff.value.load(), c.plain, 0.01f) << c.set;
        EXPECT_EQ (cutoff.ramp.getTarget(), cutoff.value.load()) << c.set;
        ASSERT_EQ (log.reports.size(), 1u);
        // The report carries the normalised value actually stored, for example 1 for an input of
        // 1.2.
        EXPECT_EQ (log.reports[0].value, cutoff.getValue()) << "reports what it stored, not what it was given";
        EXPECT_GE (cutoff.getValue(), 0.0f);
        EXPECT_LE (cutoff.getValue(), 1.0f);
    }
}

TEST (OrrinParameterFloat, TextRuleSeesTheNormalisedValueUnlimited)
{
    const auto echo = makeEchoFloat();
    // The text rule gets the value unlimited (1.2 and -0.3 come through), but NaN is replaced by
    // 0.
    EXPECT_EQ (echo->getText (1.2f, 50), "1.20");
    EXPECT_EQ (echo->getText (-0.3f, 50), "-0.30");
    EXPECT_EQ (echo->getText (notANumber, 50), "0.00");
    // The parsed 7 and -7 are limited to 1 and 0.
    EXPECT_EQ (echo->getValueForText ("7"), 1.0f);
    EXPECT_EQ (echo->getValueForText ("-7"), 0.0f);
}

TEST (OrrinParameterFloat, EmptyTextFunctionsFallBackToTheNumber)
{
    OrrinParameterFloat plain ({ "Plain", 1 }, 0.25f, juce::NormalisableRange<float> { 0.0f, 1.0f }, nullptr, nullptr, nullptr, false);
    // With no rules, the text is the number with seven decimals, cut to the length limit: a limit
    // of 3 gives "0.2".
    EXPECT_EQ (plain.getText (0.25f, 50), "0.2500000");
    EXPECT_EQ (plain.getText (0.25f, 3), "0.2");
    EXPECT_FLOAT_EQ (plain.getValueForText ("0.75"), 0.75f);
}

TEST (OrrinParameterFloat, AdoptingTheCurrentValueMovesTheDefault)
{
    OrrinParameterFloat level ({ "Level", 1 }, 0.5f, nullptr, percentKind, 0.0f, 1.0f, false);
    level.setValue (0.8f);
    // Copies the current value into the default, so a later reset to default returns to 0.8.
    level.adoptCurrentValueAsDefault();
    EXPECT_FLOAT_EQ (level.getDefaultValue(), 0.8f);
}

TEST (OrrinParameterChoice, SnapsToTheNearestIndexWithTiesToEven)
{
    struct Case { float set; int index; const char* text; };
    // Ten choices put nine steps between 0 and 1, so the index is roundHalfEven(v * 9): 0.05 gives
    // 0.45, which is index 0, and 0.06 gives 0.54, which is index 1. NaN and values outside the
    // range give the nearest end.
    const Case cases[] = {
        { 0.5f, 4, "5" }, { 0.6111f, 5, "6" }, { 0.0f, 0, "1" }, { 1.0f, 9, "10" },
        { 1.7f, 9, "10" }, { -2.0f, 0, "1" }, { notANumber, 0, "1" }, { 0.05f, 0, "1" }, { 0.06f, 1, "2" },
    };

    ReportLog log;
    OrrinParameterChoice slot ({ "Slot", 1 }, 0.0f, log.callback(), { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }, true);
    EXPECT_TRUE (log.reports.empty()) << "a choice does not report its construction";

    for (const auto& c : cases)
    {
        log.reports.clear();
        slot.setValue (c.set);
        EXPECT_EQ (slot.getIndex(), c.index) << c.set;
        EXPECT_EQ (slot.getCurrentValueAsText(), c.text) << c.set;
        EXPECT_EQ (slot.getText (c.set, 50), c.text) << c.set;
        ASSERT_EQ (log.reports.size(), 1u);
        // The report is the snapped value, index / 9, not the value set.
        EXPECT_FLOAT_EQ (log.reports[0].value, (float) c.index / 9.0f);
    }

    EXPECT_EQ (slot.getNumSteps(), 10);
    EXPECT_TRUE (slot.isDiscrete());
}

TEST (OrrinParameterChoice, ParsesExactTextsOnlyAndFallsBackToTheFirst)
{
    OrrinParameterChoice type ({ "Filter Type", 1 }, 0.0f, nullptr,
                               { "LowPass 2-pole", "LowPass 4-pole", "HighPass 2-pole", "HighPass 4-pole",
                                 "BandPass 2-pole", "BandPass 4-pole", "Notch 2-pole", "Notch 4-pole" }, true);

    struct Case { const char* text; float value; };
    // Matching is exact: lowercase, a trailing space, empty text or a number all fall back to
    // index 0.
    const Case cases[] = {
        { "Notch 4-pole", 1.0f }, { "LowPass 4-pole", 1.0f / 7.0f }, { "lowpass 2-pole", 0.0f },
        { "Notch 4-pole ", 0.0f }, { "", 0.0f }, { "7", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (type.getValueForText (c.text), c.value) << c.text;
}

TEST (OrrinParameterChoice, ReplacedTextsKeepTheCount)
{
    OrrinParameterChoice bank ({ "Noise", 1 }, 0.0f, nullptr, { "a", "b", "c" }, false);
    // The last constructor argument false leaves the choice not automatable.
    EXPECT_FALSE (bank.isAutomatable());

    bank.setChoices ({ "x", "y", "z", "beyond" });
    // Replacing texts keeps the original count of 3: extra texts are dropped, and with fewer texts
    // the missing ones read as empty.
    EXPECT_EQ (bank.getNumChoices(), 3);
    EXPECT_EQ (bank.getChoices(), juce::StringArray ({ "x", "y", "z" }));
    EXPECT_EQ (bank.getText (1.0f, 50), "z");
    // Three choices step by 0.5, so "y" at index 1 gives 0.5.
    EXPECT_FLOAT_EQ (bank.getValueForText ("y"), 0.5f);

    bank.setChoices ({ "only" });
    EXPECT_EQ (bank.getText (1.0f, 50), "") << "a missing text shows empty";
    EXPECT_EQ (bank.getChoiceText (7), "");
    EXPECT_EQ (bank.getChoiceText (-1), "");
}

TEST (OrrinParameterBool, StoresTheValueAsSetAndShowsItsLabels)
{
    struct Case { float set; float stored; const char* text; };
    // The raw value is stored unrounded, except that NaN becomes 0 and infinity becomes 1. The
    // text switches to the second label at 0.5 and above.
    const Case cases[] = {
        { 0.3f, 0.3f, "Free" }, { 0.5f, 0.5f, "Host" }, { 0.7f, 0.7f, "Host" }, { 1.2f, 1.2f, "Host" },
        { -0.4f, -0.4f, "Free" }, { notANumber, 0.0f, "Free" }, { std::numeric_limits<float>::infinity(), 1.0f, "Host" },
    };

    ReportLog log;
    OrrinParameterBool sync ({ "Sync", 1 }, false, log.callback(), { "Free", "Host" });
    EXPECT_TRUE (log.reports.empty()) << "a switch does not report its construction";
    EXPECT_EQ (sync.getValue(), 0.0f);

    for (const auto& c : cases)
    {
        log.reports.clear();
        sync.setValue (c.set);
        EXPECT_EQ (sync.getValue(), c.stored) << c.set;
        EXPECT_EQ (sync.getCurrentValueAsText(), c.text) << c.set;
        // The ramp moves towards the raw stored value, not towards 0 or 1.
        EXPECT_EQ (sync.ramp.getTarget(), c.stored) << c.set;
        ASSERT_EQ (log.reports.size(), 1u);
        EXPECT_EQ (log.reports[0].name, "Sync");
        EXPECT_EQ (log.reports[0].value, c.stored);
    }

    EXPECT_EQ (sync.getNumSteps(), 2);
    EXPECT_TRUE (sync.isBoolean());
}

TEST (OrrinParameterBool, ParsesWordsLabelsAndNumbers)
{
    OrrinParameterBool sync ({ "Sync", 1 }, false, nullptr, { "Free", "Host" });
    OrrinParameterBool routing ({ "Routing", 1 }, false, nullptr, { "Filter-Crusher", "Crusher-Filter" });

    struct Case { const OrrinParameterBool* parameter; const char* text; float value; };
    // Labels match in any case, and common on/off words also count. A leading number counts as on
    // when it is not zero, so "7", "-2" and "2 bars" give 1. Any other text gives 0.
    const Case cases[] = {
        { &sync, "Host", 1.0f }, { &sync, "host", 1.0f }, { &sync, "HOST", 1.0f }, { &sync, "1", 1.0f },
        { &sync, "Free", 0.0f }, { &sync, "0", 0.0f }, { &sync, "On", 1.0f }, { &sync, "yes", 1.0f },
        { &sync, "TRUE", 1.0f }, { &sync, "enable", 1.0f }, { &sync, "Enabled", 1.0f },
        { &sync, "off", 0.0f }, { &sync, "no", 0.0f }, { &sync, "false", 0.0f }, { &sync, "disabled", 0.0f },
        { &sync, "7", 1.0f }, { &sync, "-2", 1.0f }, { &sync, "banana", 0.0f }, { &sync, "", 0.0f },
        { &sync, "2 bars", 1.0f }, { &routing, "Crusher-Filter", 1.0f }, { &routing, "filter-crusher", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.parameter->getValueForText (c.text), c.value) << c.text;
}
