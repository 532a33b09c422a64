/*
 * Feeds typed texts to EditValueText::parse against several kinds of parameter and checks that
 * each text is either refused or turned into the expected normalised value. Each case builds its
 * own parameter through a factory, so no state carries from one case to the next.
 */
#include "ControlTestSupport.h"

#include "processor/RangeKind.h"
#include "toolkit/EditValueText.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace murlo::test;

// One row of the table: make builds a fresh parameter, typed is the user's text, and parses says
// whether parse must return a value.
struct TypedCase
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioProcessorParameter>()> make;
    juce::String typed;
    bool parses;
    float normalised;   // when it parses
};

/** Cases print their names, so a failure reads the same in its name and its log line. */
std::ostream& operator<< (std::ostream& os, const TypedCase& c) { return os << c.name; }

class TypedValue : public ::testing::TestWithParam<TypedCase> {};

// The parameter reads the text; a text it would only read as some fallback value is refused.
TEST_P (TypedValue, ParsesThroughTheParameterOrRefuses)
{
    const auto parameter = GetParam().make();
    // parse returns an optional: empty means refused, otherwise the normalised value.
    const auto result = orrin::EditValueText::parse (*parameter, GetParam().typed);

    // A case fails here when parse accepts a text marked as refused or refuses one marked as
    // accepted, before any value is compared.
    ASSERT_EQ (result.has_value(), GetParam().parses);

    if (result.has_value())
    {
        // A tolerance of 1e-4 leaves room for float rounding in the parameter's own conversion.
        EXPECT_NEAR (*result, GetParam().normalised, 1.0e-4);
    }
}

std::unique_ptr<juce::AudioProcessorParameter> percent()   { return makePercentParameter(); }
std::unique_ptr<juce::AudioProcessorParameter> choices()   { return makeChoiceParameter ({ "LP", "HP", "BP" }); }
std::unique_ptr<juce::AudioProcessorParameter> onOff()     { return makeSwitchParameter (false); }
std::unique_ptr<juce::AudioProcessorParameter> pan()
{
    return std::make_unique<orrin::OrrinParameterFloat> (juce::ParameterID { "Pan", 1 }, 0.5f, nullptr, 8, 0.0f, 0.0f, false);
}
std::unique_ptr<juce::AudioProcessorParameter> gain()
{
    return std::make_unique<orrin::OrrinParameterFloat> (juce::ParameterID { "Out Gain", 1 }, 0.5f, nullptr, 2, 0.0f, 4.0f, false);
}

// Worked values: ".5" is half a percent, so 0.005; "250" lies above the range and is limited to
// 1.0; "BP" is the third of three choices, 2 / (3 - 1) = 1.0; choice names must match case and a
// bare index is refused; "50L" on the pan reads as 0.25; "-inf" on the gain is its bottom, 0.0,
// while "inf" is refused.
INSTANTIATE_TEST_SUITE_P (Texts, TypedValue, ::testing::Values (
    TypedCase { "PercentNumber", percent, "42", true, 0.42f },
    TypedCase { "PercentWithSignAndBlanks", percent, "  +42 %", true, 0.42f },
    TypedCase { "PercentAboveRangeIsLimited", percent, "250", true, 1.0f },
    TypedCase { "PercentLeadingPoint", percent, ".5", true, 0.005f },
    TypedCase { "PercentWord", percent, "half", false, 0.0f },
    TypedCase { "PercentOverflowingNumber", percent, "3e38000", false, 0.0f },
    TypedCase { "ChoiceName", choices, "BP", true, 1.0f },
    TypedCase { "ChoiceNameOtherCase", choices, "bp", false, 0.0f },
    TypedCase { "ChoiceUnknown", choices, "Notch", false, 0.0f },
    TypedCase { "ChoiceNumber", choices, "2", false, 0.0f },
    TypedCase { "SwitchLabel", onOff, "on", true, 1.0f },
    TypedCase { "SwitchNumber", onOff, "1", true, 1.0f },
    TypedCase { "SwitchGibberish", onOff, "perhaps", false, 0.0f },
    TypedCase { "PanOwnWord", pan, "center", true, 0.5f },
    TypedCase { "PanLeft", pan, "50L", true, 0.25f },
    TypedCase { "GainMinusInfinity", gain, "-inf", true, 0.0f },
    TypedCase { "GainPlusInfinity", gain, "inf", false, 0.0f }),
    NameFromDescription());

} // namespace
