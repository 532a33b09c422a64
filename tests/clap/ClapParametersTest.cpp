/*
 * Loads the built CLAP plug-in through the test host, creating one instance per test after writing
 * a settings file that selects the factor form for pitch texts. It then checks what a host sees of
 * the parameters: names in registration order, unique and repeatable ids, ranges and flags, the
 * text shown for each default, text and parse conversions, and one text that depends on another
 * parameter. The fixture helpers find parameters by name and turn refused conversions into
 * sentinel values, so a refusal fails the comparison instead of aborting.
 */
#include <gtest/gtest.h>

#include "support/ScratchHome.h"
#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/ClapModule.h"

#include <map>
#include <set>
#include <string>
#include "support/ParameterNames.h"

using namespace murlo::testhost;

namespace
{
// The plug-in file as a DAW loads it, one instance per test.
class ClapParameters : public ::testing::Test
{
protected:
    // The settings file must be written before session.create, because the instance reads it only
    // at creation. A fatal ASSERT here stops the test body from running.
    void SetUp() override
    {
        // The instance reads the settings when it is created; the pitch texts below are the
        // factor form ("PitchUnit" 0), while a missing setting means semitones.
        juce::XmlElement settings ("Murlo_GLOBAL_SETTINGS");
        settings.setAttribute ("PitchUnit", 0);
        const auto file = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
        // A fresh scratch home may lack the Settings folder, and writeTo needs it to exist.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (settings.writeTo (file));

        std::string error;
        // The module must be open before create, since create takes the module's factory.
        ASSERT_TRUE (module.open (MURLO_CLAP_PATH, error)) << error;
        ASSERT_TRUE (session.create (*module.factory(), "", error)) << error;
        // This parameter list is taken once and is compared by index in every test, including
        // against a second instance.
        params = session.params();
    }

    void TearDown() override { session.destroy(); }

    // Linear search that returns the first parameter with this name. A miss records a non-fatal
    // failure and returns a default ParamInfo, so the caller runs on with its default id.
    const ParamInfo& named (const std::string& name) const
    {
        for (auto& info : params)
            if (info.name == name)
                return info;

        // This is static so the returned reference stays valid after the function returns.
        static const ParamInfo none {};
        ADD_FAILURE() << "no parameter named " << name;
        return none;
    }

    std::string textOf (const std::string& name, double hostValue) const
    {
        // An empty optional, meaning the plug-in refused the value, becomes "<refused>" and so
        // cannot equal any expected text.
        return session.valueToText (named (name).id, hostValue).value_or ("<refused>");
    }

    double valueOf (const std::string& name, const std::string& text) const
    {
        // Every parameter's minimum is 0, so the -1.0 that a refused parse yields cannot match any
        // expected host value.
        return session.textToValue (named (name).id, text).value_or (-1.0);
    }

    // Members are destroyed in reverse order, so the session goes before the module and the module
    // before the scratch home.
    murlo::test::ScratchHome home;
    ClapModule module;
    ClapHostSession session;
    std::vector<ParamInfo> params;
};

using murlo::test::namesInRegistrationOrder;

// Index range the host sees for the stepped parameters; every other one is continuous 0..1.
const std::map<std::string, double> steppedMaxima = {
    { "Noise", 199.0 }, { "Filter Type", 7.0 }, { "Snapshot", 9.0 },
    { "Noise 1 Enable", 1.0 }, { "Noise 2 Enable", 1.0 }, { "Noise 3 Enable", 1.0 }, { "Noise 4 Enable", 1.0 },
    { "Noise 5 Enable", 1.0 }, { "Noise 6 Enable", 1.0 }, { "Noise 7 Enable", 1.0 }, { "Noise 8 Enable", 1.0 },
    { "Crusher Enable", 1.0 }, { "Filter Enable", 1.0 }, { "Routing", 1.0 }, { "Soft Clip", 1.0 }, { "Trip Mode", 1.0 },
    { "Trip Sync", 1.0 }, { "Trip Enable", 1.0 }, { "Trigger", 1.0 }, { "Sync", 1.0 }, { "Bypass", 1.0 },
};
} // namespace

TEST_F (ClapParameters, HostSeesAllInRegistrationOrderWithTheirRangesAndFlags)
{
    // This is a fatal check so that namesInRegistrationOrder[i] below cannot be indexed past its
    // end.
    ASSERT_EQ (params.size(), std::size (namesInRegistrationOrder));

    std::set<clap_id> ids;
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& info = params[i];
        EXPECT_EQ (info.name, namesInRegistrationOrder[i]) << i;
        ids.insert (info.id);

        // Every parameter except "Noise" must be automatable.
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0, info.name != "Noise") << info.name;
        // "Bypass" on lets the sound through: the host's own bypass means the opposite.
        EXPECT_EQ (info.flags & CLAP_PARAM_IS_BYPASS, 0u) << info.name;
        EXPECT_EQ (info.minValue, 0.0) << info.name;

        // Names in steppedMaxima must be stepped, with exactly that maximum index. All other
        // parameters must be unstepped with a maximum of 1.
        const auto stepped = steppedMaxima.find (info.name);
        if (stepped != steppedMaxima.end())
        {
            EXPECT_NE (info.flags & CLAP_PARAM_IS_STEPPED, 0u) << info.name;
            EXPECT_EQ (info.maxValue, stepped->second) << info.name;
        }
        else
        {
            EXPECT_EQ (info.flags & CLAP_PARAM_IS_STEPPED, 0u) << info.name;
            EXPECT_EQ (info.maxValue, 1.0) << info.name;
        }
    }

    // The set drops duplicate ids, so equal sizes mean no two parameters share an id.
    EXPECT_EQ (ids.size(), params.size()) << "every parameter has its own id";
}

// A second instance from the same factory must give the same id at each index, so both the ids and
// their order must match.
TEST_F (ClapParameters, IdsAreTheSameInEveryInstance)
{
    ClapHostSession second;
    std::string error;
    ASSERT_TRUE (second.create (*module.factory(), "", error)) << error;

    const auto again = second.params();
    ASSERT_EQ (again.size(), params.size());
    for (size_t i = 0; i < params.size(); ++i)
        EXPECT_EQ (again[i].id, params[i].id) << params[i].name;

    second.destroy();
}

TEST_F (ClapParameters, DefaultsReadAsTheirDefaultTexts)
{
    const std::map<std::string, std::string> defaultTexts = {
        { "Noise", "none" }, { "Level", "50%" }, { "Selector", "50%" }, { "Pitch", "off" }, { "Out Gain", "0.0 dB" },
        { "Crusher Bits", "24Bit" }, { "Crusher Downsample", "1x" }, { "Crusher Mix", "50%" }, { "Crusher Enable", "on" },
        { "Filter Enable", "on" }, { "Filter Type", "LowPass 2-pole" }, { "Filter Cutoff", "20.0kHz" },
        { "Filter Resonance", "0%" }, { "Routing", "Filter-Crusher" }, { "Soft Clip", "off" }, { "Trip Speed", "1/4D" },
        { "Trip Fuzzy", "0%" }, { "Trip Phase", "0\xc2\xb0" }, { "Trip Cutoff", "off" }, { "Trip Resonance", "off" },
        { "Trip Mode", "Pendulum" }, { "Trip Sync", "on" }, { "Trip Enable", "off" }, { "Trigger", "on" },
        { "Attack", "0.0sec" }, { "Release", "1.0sec" }, { "Sync", "Free" }, { "Bypass", "on" }, { "Snapshot", "1" },
    };

    for (const auto& info : params)
    {
        std::string expected;
        // The named texts win first. Otherwise a name containing "Enable" expects "on", one
        // containing "Level" expects "100%", and the rest expect "off". "Level" itself is in the
        // map, so it expects "50%" although it contains "Level".
        if (auto known = defaultTexts.find (info.name); known != defaultTexts.end())
            expected = known->second;
        else if (info.name.find ("Enable") != std::string::npos)
            expected = "on";
        else if (info.name.find ("Level") != std::string::npos)
            expected = "100%";
        else
            expected = "off";   // the eight layer pitches

        EXPECT_EQ (session.valueToText (info.id, info.defaultValue).value_or ("<refused>"), expected) << info.name;
        // Straight after creation, the instance's current value must equal the advertised default.
        // The -1.0 fallback guards against a missing value.
        EXPECT_EQ (session.paramValue (info.id).value_or (-1.0), info.defaultValue) << info.name;
    }
}

TEST_F (ClapParameters, TextsAndParsesCrossTheAbiUnchanged)
{
    struct TextCase { const char* name; double hostValue; const char* text; };
    // Stepped parameters take their index as the host value. Snapshot 4.0 reads "5", so the
    // display counts from one.
    const TextCase texts[] = {
        { "Filter Cutoff", 0.5, "632Hz" }, { "Filter Cutoff", 0.0, "20Hz" }, { "Out Gain", 1.0, "24.0 dB" },
        { "Filter Type", 7.0, "Notch 4-pole" }, { "Snapshot", 4.0, "5" }, { "Noise", 2.0, "empty" },
        { "Sync", 1.0, "Host" }, { "Routing", 1.0, "Crusher-Filter" }, { "Trip Speed", 0.0, "64 BARS" },
        { "Trip Cutoff", 0.75, "+50" }, { "Noise 3 Pitch", 0.75, "+1.50x" }, { "Crusher Bits", 1.0, "2Bit" },
        { "Release", 1.0, "4.0sec" }, { "Trip Phase", 0.25, "90\xc2\xb0" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (textOf (c.name, c.hostValue), c.text) << c.name << " at " << c.hostValue;

    struct ParseCase { const char* name; const char* text; double hostValue; };
    // Parsing ignores case ("lowpass 2-pole" gives 0, "host" gives 1). Snapshot "10" gives index
    // 9, its maximum. An unparsable Level text gives 0.0 rather than a refusal, since a refusal
    // would yield -1.0.
    const ParseCase parses[] = {
        { "Filter Type", "Notch 4-pole", 7.0 }, { "Filter Type", "lowpass 2-pole", 0.0 }, { "Sync", "host", 1.0 },
        { "Sync", "Free", 0.0 }, { "Snapshot", "10", 9.0 }, { "Crusher Bits", "1", 1.0 }, { "Crusher Bits", "30", 0.0 },
        { "Trip Speed", "1/1", 7.0 / 22.0 }, { "Trip Speed", "2 bars", 16.0 / 22.0 }, { "Pitch", "-1.5x", 0.25 },
        { "Level", "garbage", 0.0 }, { "Attack", "2sec", 0.5 },
    };
    // A tolerance is used because fractional host values such as 7/22 are not exact in binary.
    for (const auto& c : parses)
        EXPECT_NEAR (valueOf (c.name, c.text), c.hostValue, 1.0e-6) << c.name << " parsing " << c.text;

    // A "kHz" suffix and a plain number in Hz must land on the same host value.
    EXPECT_NEAR (valueOf ("Filter Cutoff", "2.5kHz"), valueOf ("Filter Cutoff", "2500"), 1.0e-9);
}

TEST_F (ClapParameters, TripSpeedTextFollowsTripSyncSetByTheHost)
{
    // Trip Sync starts on, so Trip Speed reads as a note length.
    EXPECT_EQ (textOf ("Trip Speed", 0.5), "1/4D");
    // Once the host turns Trip Sync off, the same Trip Speed values read as rates in Hz. The text
    // therefore follows Trip Sync's current value.
    session.setParam (named ("Trip Sync").id, 0.0);
    EXPECT_EQ (textOf ("Trip Speed", 0.5), "0.100 Hz");
    EXPECT_EQ (textOf ("Trip Speed", 1.0), "10.00 Hz");
}
