/*
 * Tests the instrument's full parameter set as a host would see it: names, IDs, classes, step
 * counts, default texts, text parsing, the change flag and ramp preparation. Each test gets its
 * own MurloProcessor and reaches parameters by index through the processor's `parameters` table,
 * using helpers that wrap getText and getValueForText. Some text rules read shared processor state
 * (pitchUnit, the Trip Sync switch), so several tests set that state before they read texts. Each
 * expected string or normalised value is a worked example of one parameter's mapping.
 */
#include <gtest/gtest.h>

#include "processor/MurloProcessor.h"

#include <cmath>
#include <limits>
#include "support/ParameterNames.h"

namespace
{
namespace Index = ParameterIndex;

// Every test gets a freshly built instrument, as a host would create it.
class MurloParameters : public ::testing::Test
{
protected:
    // Dereferences the table entry directly, so the index must lie in [0, Index::count) and the
    // entry must be filled; TableHoldsEachParameterAtItsIndex checks for null before relying on
    // this.
    juce::RangedAudioParameter& at (int index) { return *processor.parameters[(size_t) index]; }

    float valueForText (int index, const juce::String& text) { return at (index).getValueForText (text); }
    // The length limit of 50 is longer than every expected text here, so no comparison sees a
    // cut-off string.
    juce::String text (int index, float normalised)           { return at (index).getText (normalised, 50); }

    // gtest builds a new fixture object for each TEST_F, so state changed by one test (pitch unit,
    // Trip Sync, stored values) never reaches another.
    MurloProcessor processor;
};

using murlo::test::namesInRegistrationOrder;

// Pairs a table index with the host-visible name expected there.
struct IndexedName { int index; const char* name; };
// Samples both ends of each eight-slot layer block (1 and 8, 9 and 16, 17 and 24) plus every
// single parameter from 25 to 52, which pins the table layout without listing all layers.
const IndexedName tableSlots[] = {
    { 0, "Noise" }, { 1, "Noise 1 Enable" }, { 8, "Noise 8 Enable" }, { 9, "Noise 1 Level" }, { 16, "Noise 8 Level" },
    { 17, "Noise 1 Pitch" }, { 24, "Noise 8 Pitch" }, { 25, "Level" }, { 26, "Pitch" }, { 27, "Out Gain" },
    { 28, "Selector" }, { 29, "Crusher Bits" }, { 30, "Crusher Downsample" }, { 31, "Crusher Mix" },
    { 32, "Crusher Enable" }, { 33, "Filter Type" }, { 34, "Filter Cutoff" }, { 35, "Filter Resonance" },
    { 36, "Filter Enable" }, { 37, "Routing" }, { 38, "Soft Clip" }, { 39, "Trip Speed" }, { 40, "Trip Fuzzy" },
    { 41, "Trip Phase" }, { 42, "Trip Cutoff" }, { 43, "Trip Resonance" }, { 44, "Trip Mode" }, { 45, "Trip Sync" },
    { 46, "Trip Enable" }, { 47, "Trigger" }, { 48, "Sync" }, { 49, "Attack" }, { 50, "Release" },
    { 51, "Bypass" }, { 52, "Snapshot" },
};
} // namespace

// The host list must follow the registration order exactly, because hosts identify and save
// parameters by position and ID.
TEST_F (MurloParameters, HostSeesAllInRegistrationOrderUnderStableIds)
{
    const auto& list = processor.getParameters();
    // ASSERT rather than EXPECT, so the loop below never indexes namesInRegistrationOrder past its
    // end.
    ASSERT_EQ (list.size(), (int) std::size (namesInRegistrationOrder));

    for (int i = 0; i < list.size(); ++i)
    {
        const juce::String name = namesInRegistrationOrder[i];
        EXPECT_EQ (list[i]->getName (50), name) << i;

        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (list[i]);
        ASSERT_NE (withId, nullptr);
        // The ID is the name with its spaces removed; for example "Noise 1 Enable" becomes
        // "Noise1Enable".
        EXPECT_EQ (withId->getParameterID(), name.removeCharacters (" ")) << i;
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
    }
}

TEST_F (MurloParameters, TableHoldsEachParameterAtItsIndex)
{
    for (const auto& slot : tableSlots)
    {
        ASSERT_NE (processor.parameters[(size_t) slot.index], nullptr) << slot.name;
        EXPECT_EQ (at (slot.index).getName (50), slot.name);
    }

    // Every table entry must be the same object the host holds; a separate copy would let the
    // processor read values the host never set.
    for (int index = 0; index < Index::count; ++index)
        EXPECT_TRUE (processor.getParameters().contains (processor.parameters[(size_t) index])) << index;
}

TEST_F (MurloParameters, ClassesAutomationAndSteps)
{
    const int choices[] = { Index::noise, Index::filterType, Index::snapshot };
    // Slots 1 to 8 are the eight layer enable switches, matching the tableSlots entries 1 and 8.
    const int switches[] = { 1, 2, 3, 4, 5, 6, 7, 8, Index::crusherEnable, Index::filterEnable, Index::routing,
                             Index::softClip, Index::tripMode, Index::tripSync, Index::tripEnable, Index::trigger,
                             Index::sync, Index::bypass };

    for (const int index : choices)
        EXPECT_NE (dynamic_cast<orrin::OrrinParameterChoice*> (&at (index)), nullptr) << index;

    for (const int index : switches)
        EXPECT_NE (dynamic_cast<orrin::OrrinParameterBool*> (&at (index)), nullptr) << index;

    int floats = 0;
    for (int index = 0; index < Index::count; ++index)
    {
        auto& parameter = at (index);
        // Noise is the only parameter the host may not automate.
        EXPECT_EQ (parameter.isAutomatable(), index != Index::noise) << index;
        EXPECT_FALSE (parameter.isMetaParameter()) << index;

        if (dynamic_cast<orrin::OrrinParameterFloat*> (&parameter) != nullptr)
        {
            ++floats;
            EXPECT_FALSE (parameter.isDiscrete()) << index;
        }
    }
    // A parameter that is neither a choice nor a switch must be a float, so with 3 choices and 18
    // switches the float count is Index::count minus 21.
    EXPECT_EQ (floats, Index::count - (int) std::size (choices) - (int) std::size (switches));

    // The step counts equal the choice counts: 200 noise entries, 8 filter types, 10 snapshots,
    // and 2 for a switch.
    EXPECT_EQ (at (Index::noise).getNumSteps(), 200);
    EXPECT_EQ (at (Index::filterType).getNumSteps(), 8);
    EXPECT_EQ (at (Index::snapshot).getNumSteps(), 10);
    EXPECT_EQ (at (Index::sync).getNumSteps(), 2);
}

TEST_F (MurloParameters, DefaultsShowTheirDefaultTexts)
{
    struct Case { int index; float normalised; const char* text; };
    std::vector<Case> cases = {
        { Index::noise, 0.0f, "none" }, { Index::level, 0.5f, "50%" }, { Index::pitch, 0.5f, "off" },
        { Index::outGain, 0.5f, "0.0 dB" }, { Index::selector, 0.5f, "50%" }, { Index::crusherBits, 0.0f, "24Bit" },
        { Index::crusherDownsample, 0.0f, "1x" }, { Index::crusherMix, 0.5f, "50%" }, { Index::crusherEnable, 1.0f, "on" },
        { Index::filterType, 0.0f, "LowPass 2-pole" }, { Index::filterCutoff, 1.0f, "20.0kHz" },
        { Index::filterResonance, 0.0f, "0%" }, { Index::filterEnable, 1.0f, "on" }, { Index::routing, 0.0f, "Filter-Crusher" },
        { Index::softClip, 0.0f, "off" }, { Index::tripSpeed, 0.5f, "1/4D" }, { Index::tripFuzzy, 0.0f, "0%" },
        { Index::tripPhase, 0.0f, "0\xc2\xb0" }, { Index::tripCutoff, 0.5f, "off" }, { Index::tripResonance, 0.5f, "off" },
        { Index::tripMode, 0.0f, "Pendulum" }, { Index::tripSync, 1.0f, "on" }, { Index::tripEnable, 0.0f, "off" },
        { Index::trigger, 1.0f, "on" }, { Index::sync, 0.0f, "Free" }, { Index::attack, 0.01f, "0.0sec" },
        { Index::release, 0.25f, "1.0sec" }, { Index::bypass, 1.0f, "on" }, { Index::snapshot, 0.0f, "1" },
    };
    // Adds three cases for each layer, so the table below covers every parameter; the ASSERT on
    // 125 catches any parameter left out.
    for (int layer = 0; layer < Index::numLayers; ++layer)
    {
        cases.push_back ({ Index::layerEnable + layer, 1.0f, "on" });
        cases.push_back ({ Index::layerLevel + layer, 1.0f, "100%" });
        cases.push_back ({ Index::layerPitch + layer, 0.5f, "off" });
    }
    ASSERT_EQ (cases.size(), (size_t) Index::count);

    for (const auto& c : cases)
    {
        auto& parameter = at (c.index);
        // The expected text is read as UTF-8 so that non-ASCII characters compare as single
        // characters instead of bytes.
        const auto expected = juce::String (juce::CharPointer_UTF8 (c.text));
        EXPECT_NEAR (parameter.getDefaultValue(), c.normalised, 1.0e-6f) << parameter.getName (50);
        EXPECT_EQ (parameter.getText (parameter.getDefaultValue(), 50), expected) << parameter.getName (50);
        // Also checks the current text, which shows that construction really stored the default
        // and not just reported it.
        EXPECT_EQ (parameter.getCurrentValueAsText(), expected) << parameter.getName (50);
    }
}

TEST_F (MurloParameters, NoiseOffersTheNoBankPlaceholdersUntilBanksAreKnown)
{
    auto& noise = processor.choiceParameter (Index::noise);
    // All 200 slots exist before any bank is loaded, so the step count and the host's view do not
    // change when banks arrive.
    ASSERT_EQ (noise.getNumChoices(), 200);
    EXPECT_EQ (noise.getChoiceText (0), "none");
    EXPECT_EQ (noise.getChoiceText (1), "none");
    for (int i = 2; i < 200; ++i)
        EXPECT_EQ (noise.getChoiceText (i), "empty") << i;
}

TEST_F (MurloParameters, SnapshotNeverRaisesTheChangeFlagAndEveryOtherParameterAlwaysDoes)
{
    for (int index = 0; index < Index::count; ++index)
    {
        auto& parameter = at (index);

        // Flipping with 1 - v turns 0.3 into 0.7; at a value of 0.5 the "changed" value equals the
        // unchanged one, and the flag is still expected.
        for (const float value : { parameter.getValue(), 1.0f - parameter.getValue() })   // unchanged, then changed
        {
            // Clearing the flag before each set makes the exchange on 157 see only this call's
            // effect, and the exchange clears it again.
            processor.parametersChanged.store (false);
            parameter.setValueNotifyingHost (value);
            EXPECT_EQ (processor.parametersChanged.exchange (false), index != Index::snapshot)
                << parameter.getName (50) << " set to " << value;
        }
    }
}

TEST_F (MurloParameters, ConstructionLeavesTheChangeFlagRaised)
{
    // The flag starts raised, so the first pass that consumes it picks up every constructed value.
    EXPECT_TRUE (processor.parametersChanged.load());
}

TEST_F (MurloParameters, SnapshotStoresItsSlotWithTiesToEven)
{
    // Snapshot has 10 choices, so its index is roundHalfEven(0.5 * 9) = roundHalfEven(4.5) = 4,
    // and its text is one-based, giving "5".
    at (Index::snapshot).setValueNotifyingHost (0.5f);
    EXPECT_EQ (processor.choiceParameter (Index::snapshot).getIndex(), 4);
    EXPECT_EQ (at (Index::snapshot).getCurrentValueAsText(), "5");

    // 0.6111 * 9 = 5.4999, which is below the half, so the index is 5.
    at (Index::snapshot).setValueNotifyingHost (0.6111f);
    EXPECT_EQ (processor.choiceParameter (Index::snapshot).getIndex(), 5);
}

TEST_F (MurloParameters, TripSpeedTextFollowsTripSyncWithoutChangingItsValue)
{
    auto& speed = at (Index::tripSpeed);
    EXPECT_EQ (speed.getCurrentValueAsText(), "1/4D");

    at (Index::tripSync).setValueNotifyingHost (0.0f);
    // With sync off, the same stored 0.5 shows as a free rate; only the text rule changes, not the
    // value.
    EXPECT_EQ (speed.getCurrentValueAsText(), "0.100 Hz");
    EXPECT_FLOAT_EQ (speed.getValue(), 0.5f);

    // 0.5 counts as on for a switch, so the synced text returns.
    at (Index::tripSync).setValueNotifyingHost (0.5f);
    EXPECT_EQ (speed.getCurrentValueAsText(), "1/4D");
}

TEST_F (MurloParameters, TripSpeedSyncedTextsAndParses)
{
    struct TextCase { float v; const char* text; };
    // The synced list has 23 entries, and the index is roundHalfEven(v * 22): for example 7/22
    // gives 7, which is "1 BAR". A half of 0.5/22 rounds to 0, and 1.5/22 rounds to 2. At 1.2 the
    // product 26.4 lies beyond the list, so the free text appears: 0.001 * 10^(4 * 1.2) is about
    // 63.10 Hz.
    const TextCase texts[] = {
        { 0.0f, "64 BARS" }, { 7.0f / 22.0f, "1 BAR" }, { 11.0f / 22.0f, "1/4D" }, { 16.0f / 22.0f, "1/8" },
        { 1.0f, "1/32" }, { 0.5f / 22.0f, "64 BARS" }, { 1.5f / 22.0f, "16 BARS" },   // ties to even
        { 1.2f, "63.10 Hz" },                                                          // beyond the list: the free text
    };
    for (const auto& c : texts)
        EXPECT_EQ (text (Index::tripSpeed, c.v), c.text) << c.v;

    struct ParseCase { const char* text; float v; };
    // A bare number counts bars ("2" gives 6/22), and exact list texts match. Anything else,
    // including lowercase forms such as "2 bars" or "1/4d" and empty text, falls back to 16/22,
    // which is "1/8".
    const ParseCase parses[] = {
        { "1 BAR", 7.0f / 22.0f }, { "1/1", 7.0f / 22.0f }, { "1", 7.0f / 22.0f }, { "64", 0.0f },
        { "2", 6.0f / 22.0f }, { "3 BARS", 5.0f / 22.0f }, { "1/16T", 21.0f / 22.0f }, { "1/32", 1.0f },
        { "2 bars", 16.0f / 22.0f }, { "1/4d", 16.0f / 22.0f }, { "nonsense", 16.0f / 22.0f }, { "", 16.0f / 22.0f },
    };
    for (const auto& c : parses)
        EXPECT_FLOAT_EQ (valueForText (Index::tripSpeed, c.text), c.v) << c.text;
}

TEST_F (MurloParameters, TripSpeedFreeTextsAndParses)
{
    at (Index::tripSync).setValueNotifyingHost (0.0f);

    struct TextCase { float v; const char* text; };
    // The free rate is 0.001 * 10^(4v): 0.75 gives 10^0 = 1.00 Hz. A negative value shows the
    // bottom rate of 0.001 Hz.
    const TextCase texts[] = {
        { 0.0f, "0.001 Hz" }, { 0.5f, "0.100 Hz" }, { 1.0f, "10.00 Hz" }, { 0.75f, "1.00 Hz" }, { -0.5f, "0.001 Hz" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (text (Index::tripSpeed, c.v), c.text) << c.v;

    struct ParseCase { const char* text; float v; };
    // Text is parsed from its leading number and limited to the range, so "1 BAR" reads as 1 Hz
    // (0.75); "-3", "0" and text with no number give 0, and "1000" gives 1.
    const ParseCase parses[] = {
        { "0", 0.0f }, { "-3", 0.0f }, { "0.1", 0.5f }, { "10 Hz", 1.0f }, { "1", 0.75f }, { "1 BAR", 0.75f },
        { "1000", 1.0f }, { "words", 0.0f },
    };
    for (const auto& c : parses)
        EXPECT_NEAR (valueForText (Index::tripSpeed, c.text), c.v, 1.0e-5f) << c.text;
}

TEST_F (MurloParameters, PitchTextsFollowThePitchUnitSetting)
{
    struct Case { int unit; float v; const char* text; };
    // Unit 1 is semitones, linear over ±36 around the centre: 0.75 gives +18.00st. Unit 0 is a
    // multiple over ±3: 0.75 gives +1.50x. The centre reads "off", and unit 7 shows semitones.
    const Case cases[] = {
        { 1, 0.75f, "+18.00st" }, { 1, 0.25f, "-18.00st" }, { 1, 0.5f, "off" }, { 1, 1.0f, "+36.00st" }, { 1, 0.0f, "-36.00st" },
        { 0, 0.75f, "+1.50x" }, { 0, 0.25f, "-1.50x" }, { 0, 0.5f, "off" }, { 0, 1.0f, "+3.00x" }, { 7, 0.75f, "+18.00st" },
    };

    for (const auto& c : cases)
    {
        processor.pitchUnit = c.unit;
        // The global pitch and the first and last layer pitches share the same rule and shared
        // unit.
        for (const int index : { (int) Index::pitch, (int) Index::layerPitch, Index::layerPitch + 7 })
            EXPECT_EQ (text (index, c.v), c.text) << "unit " << c.unit << " at " << c.v << " on " << index;
    }
}

TEST_F (MurloParameters, PitchParsesInTheCurrentUnit)
{
    struct Case { int unit; const char* text; float v; };
    // Values beyond the range are held at its end: "99" semitones and "18" times both give 1. Text
    // with no number gives the centre, 0.5.
    const Case cases[] = {
        { 1, "+18st", 0.75f }, { 1, "-18", 0.25f }, { 1, "off", 0.5f }, { 1, "36", 1.0f }, { 1, "99", 1.0f },
        { 0, "+1.5x", 0.75f }, { 0, "-1.5", 0.25f }, { 0, "18", 1.0f }, { 0, "garbage", 0.5f },
    };

    for (const auto& c : cases)
    {
        processor.pitchUnit = c.unit;
        EXPECT_FLOAT_EQ (valueForText (Index::pitch, c.text), c.v) << "unit " << c.unit << " parsing " << c.text;
    }
}

TEST_F (MurloParameters, CrusherBitsAndDownsampleLimits)
{
    struct TextCase { int index; float v; const char* text; };
    // Bits run from 24 down to 2 as 24 - 22v, so 0.5 gives 13; at 1.2 this gives -2.4, shown as
    // "-2Bit". Downsample is 1 + 49v, so 0.5 gives 25.5, shown as "25x".
    const TextCase texts[] = {
        { Index::crusherBits, 0.0f, "24Bit" }, { Index::crusherBits, 1.0f, "2Bit" }, { Index::crusherBits, 0.5f, "13Bit" },
        { Index::crusherBits, 1.2f, "-2Bit" },
        { Index::crusherDownsample, 0.0f, "1x" }, { Index::crusherDownsample, 1.0f, "50x" }, { Index::crusherDownsample, 0.5f, "25x" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (text (c.index, c.v), c.text) << c.index << " at " << c.v;

    struct ParseCase { int index; const char* text; float v; };
    // Parsing inverts the mapping and limits the result: "25" downsample gives (25 - 1) / 49 =
    // 0.4897959, "30" bits are held to 24 (0), and "1" bits are held to 2 (1).
    const ParseCase parses[] = {
        { Index::crusherBits, "1", 1.0f }, { Index::crusherBits, "30", 0.0f }, { Index::crusherBits, "13", 0.5f },
        { Index::crusherBits, "13Bit", 0.5f }, { Index::crusherBits, "none", 1.0f },   // no number: 0, held to 2 bits
        { Index::crusherDownsample, "50", 1.0f }, { Index::crusherDownsample, "1x", 0.0f },
        { Index::crusherDownsample, "0", 0.0f }, { Index::crusherDownsample, "500", 1.0f }, { Index::crusherDownsample, "25", 0.4897959f },
    };
    for (const auto& c : parses)
        EXPECT_FLOAT_EQ (valueForText (c.index, c.text), c.v) << c.index << " parsing " << c.text;

    // The text rule saw 1.2 unlimited, but the stored value is held to the range end 1.0.
    at (Index::crusherBits).setValueNotifyingHost (1.2f);
    EXPECT_EQ (processor.floatParameter (Index::crusherBits).value.load(), 1.0f);
}

TEST_F (MurloParameters, PhaseAndTimeRules)
{
    struct TextCase { int index; float v; const char* text; };
    // Phase is 360v, and its text cuts off the fraction: 0.9999 gives 359.96, shown as 359. Times
    // are 4v seconds with one decimal: 0.0125 gives 0.05, which rounds away from zero to "0.1sec",
    // and 0.01 gives 0.04, shown as "0.0sec".
    const TextCase texts[] = {
        { Index::tripPhase, 0.25f, "90\xc2\xb0" }, { Index::tripPhase, 1.0f, "360\xc2\xb0" }, { Index::tripPhase, 0.9999f, "359\xc2\xb0" },
        { Index::attack, 0.25f, "1.0sec" }, { Index::attack, 1.0f, "4.0sec" }, { Index::release, 0.0125f, "0.1sec" },
        { Index::release, 0.01f, "0.0sec" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (text (c.index, c.v), juce::String (juce::CharPointer_UTF8 (c.text))) << c.index << " at " << c.v;

    struct ParseCase { int index; const char* text; float v; };
    // Parsed values beyond the range are held at its end (720 degrees and 10 seconds give 1); "x"
    // has no number and gives 0.
    const ParseCase parses[] = {
        { Index::tripPhase, "90", 0.25f }, { Index::tripPhase, "90\xc2\xb0", 0.25f }, { Index::tripPhase, "720", 1.0f },
        { Index::attack, "2", 0.5f }, { Index::attack, "2sec", 0.5f }, { Index::release, "10", 1.0f }, { Index::release, "x", 0.0f },
    };
    for (const auto& c : parses)
        EXPECT_FLOAT_EQ (valueForText (c.index, juce::String (juce::CharPointer_UTF8 (c.text))), c.v) << c.index << " parsing " << c.text;
}

TEST_F (MurloParameters, KindParametersOfTheTable)
{
    struct TextCase { int index; float v; const char* text; };
    // Cutoff is logarithmic from 20 Hz to 20 kHz, so 0.5 gives sqrt(20 * 20000), about 632 Hz.
    // Trip cutoff spans ±100 around 0.5: 0.5025 is +0.5, shown "+0", and 0.4975 is -0.5, which is
    // cut off towards zero to "0" with no sign. Values right at the centre read "off".
    const TextCase texts[] = {
        { Index::filterCutoff, 0.0f, "20Hz" }, { Index::filterCutoff, 0.5f, "632Hz" }, { Index::filterCutoff, 1.0f, "20.0kHz" },
        { Index::outGain, 0.0f, "-24.0 dB" }, { Index::outGain, 1.0f, "24.0 dB" },
        { Index::tripCutoff, 0.5025f, "+0" }, { Index::tripCutoff, 0.4975f, "0" }, { Index::tripCutoff, 0.500004f, "off" },
        { Index::tripCutoff, 0.0f, "-100" }, { Index::tripResonance, 1.0f, "+100" },
        { Index::layerLevel, 0.5f, "50%" }, { Index::filterResonance, 1.0f, "100%" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (text (c.index, c.v), c.text) << c.index << " at " << c.v;

    struct ParseCase { int index; const char* text; float v; };
    // Garbage parses to each parameter's own fallback: 0 dB (0.5) for gain and the bottom for
    // cutoff and level. "-30" on trip cutoff gives (100 - 30) / 200 = 0.35, within float error.
    const ParseCase parses[] = {
        { Index::outGain, "garbage", 0.5f }, { Index::outGain, "0 dB", 0.5f }, { Index::outGain, "-200", 0.0f },
        { Index::filterCutoff, "garbage", 0.0f }, { Index::level, "garbage", 0.0f }, { Index::level, "75%", 0.75f },
        { Index::tripCutoff, "-30", 0.3499995f }, { Index::tripCutoff, "off", 0.5f },
    };
    for (const auto& c : parses)
        EXPECT_NEAR (valueForText (c.index, c.text), c.v, 2.0e-6f) << c.index << " parsing " << c.text;

    // A kHz suffix scales the number by 1000.
    EXPECT_FLOAT_EQ (valueForText (Index::filterCutoff, "2.5kHz"), valueForText (Index::filterCutoff, "2500"));
}

TEST_F (MurloParameters, ChoiceAndSwitchParsingOfTheTable)
{
    struct Case { int index; const char* text; float v; };
    // Choices match only exact, case-sensitive text, so "lowpass 2-pole" gives 0 because it falls
    // back to the first entry, not because it matched. Switches match their labels in any case.
    // "11" is not a snapshot text and falls back to 0. "empty" matches the first such noise slot,
    // index 2 of 199 steps.
    const Case cases[] = {
        { Index::filterType, "lowpass 2-pole", 0.0f }, { Index::filterType, "Notch 4-pole", 1.0f },
        { Index::sync, "Host", 1.0f }, { Index::sync, "host", 1.0f }, { Index::sync, "1", 1.0f },
        { Index::sync, "Free", 0.0f }, { Index::sync, "0", 0.0f }, { Index::routing, "Crusher-Filter", 1.0f },
        { Index::tripMode, "random", 1.0f }, { Index::snapshot, "10", 1.0f }, { Index::snapshot, "11", 0.0f },
        { Index::noise, "none", 0.0f }, { Index::noise, "empty", 2.0f / 199.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueForText (c.index, c.text), c.v) << c.index << " parsing " << c.text;
}

TEST (MurloParametersLifetime, TextsOfASurvivingParameterNeverReachADeadProcessor)
{
    // A parameter keeps its text rules; their view of the processor must not dangle. The
    // rules share the text context, so after the processor is gone they fall back safely.
    auto processor = std::make_unique<MurloProcessor>();
    // A weak_ptr does not own the context, so its expiry after reset shows that nothing else still
    // owns it.
    const std::weak_ptr<ParameterTextContext> context = processor->parameterTexts;
    processor.reset();
    EXPECT_TRUE (context.expired());
}

TEST_F (MurloParameters, AnyTextAndAnyNumberGiveASaneAnswer)
{
    const juce::String texts[] = {
        "", " ", "-", "+", ".", "nan", "NaN", "inf", "-inf", "1e999", "-1e999", "1e-999", "0x10", "--5", "5..5",
        "\xe2\x88\x9e", juce::String::repeatedString ("9", 400), juce::String::repeatedString ("k", 1000), "1/0", "-0",
    };
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        1.0e30f, -1.0e30f, -0.0f, 1.0e-30f, 2.0f,
    };

    // Both Trip Sync modes are covered because Trip Speed has different text and parse rules in
    // each.
    for (const bool tripSynced : { true, false })
    {
        at (Index::tripSync).setValueNotifyingHost (tripSynced ? 1.0f : 0.0f);

        for (int index = 0; index < Index::count; ++index)
        {
            auto& parameter = at (index);

            for (const auto& typed : texts)
            {
                const float v = parameter.getValueForText (typed);
                // Written so that NaN fails: a NaN result is neither >= 0 nor <= 1.
                EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << parameter.getName (50) << " parsing " << typed << " gave " << v;
            }

            for (const float value : values)
            {
                // Noise is exempt from this check, since a choice can show empty text.
                EXPECT_FALSE (parameter.getText (value, 50).isEmpty() && index != Index::noise) << parameter.getName (50) << " at " << value;

                parameter.setValueNotifyingHost (value);
                const float stored = parameter.getValue();
                EXPECT_TRUE (std::isfinite (stored)) << parameter.getName (50) << " set to " << value;
            }
        }
    }
}

TEST_F (MurloParameters, PreparingRetimesEveryRampToTenMillisecondsAtRest)
{
    // At 48 kHz, 10 ms is 480 samples.
    processor.resetParameterRamps (48000.0);

    for (int index = 0; index < Index::count; ++index)
    {
        const orrin::LinearRamp* ramp = nullptr;
        if (auto* continuous = dynamic_cast<orrin::OrrinParameterFloat*> (&at (index))) ramp = &continuous->ramp;
        if (auto* toggle = dynamic_cast<orrin::OrrinParameterBool*> (&at (index)))      ramp = &toggle->ramp;
        // Choices carry no ramp and are skipped.
        if (ramp == nullptr)
            continue;

        EXPECT_EQ (ramp->getLength(), 480) << index;
        EXPECT_FALSE (ramp->isRamping()) << index;
        EXPECT_EQ (ramp->getCurrent(), ramp->getTarget()) << index;
        EXPECT_EQ (ramp->sampleRate.load(), 48000.0) << index;
    }

    EXPECT_EQ (processor.floatParameter (Index::filterCutoff).ramp.getTarget(), processor.floatParameter (Index::filterCutoff).value.load());
    // Bypass defaults to on, so its ramp target is 1.
    EXPECT_EQ (processor.boolParameter (Index::bypass).ramp.getTarget(), 1.0f) << "switch ramps follow the defaults set at construction";
}
