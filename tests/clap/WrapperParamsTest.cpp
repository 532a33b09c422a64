/*
 * Checks the parameter side of the CLAP wrapper by driving a recording processor through
 * ClapHostSession. Each fixture creates a session on the recorder's factory, takes the processor
 * that creation just built from RecorderFactory::last, and maps parameter names to CLAP ids. The
 * tests then go both ways. Host requests such as valueToText, setParam and process must reach the
 * processor. Changes the processor makes must come back to the host from flush or process, each
 * once and in time order.
 */
#include <gtest/gtest.h>

#include "clap/wrapper/ParameterMap.h"
#include "tests/clap/RecordingProcessor.h"
#include "tools/testhost/ClapHostSession.h"

using murlo::clap::ParameterMap;
using murlo::test::RecorderFactory;
using murlo::test::RecordingProcessor;
using namespace murlo::testhost;

namespace
{
// Builds a fresh session per test, so ids, values and flush counters never leak between tests.
struct WrapperParams : ::testing::Test
{
    void SetUp() override
    {
        std::string error;
        // An empty path is passed as the plug-in location, and any creation failure message is
        // printed with the assertion.
        ASSERT_TRUE (session.create (*recorder.factory.getClapFactory(), "", error)) << error;
        // Only valid after create: the factory records the processor it has just made, and every
        // test reaches into it through this pointer.
        processor = RecorderFactory::last;
        // Tests name parameters and never hard-code ids, so a change to the id scheme only breaks
        // the id tests themselves.
        for (auto& info : session.params())
            ids[info.name] = info.id;
    }

    RecorderFactory recorder;
    ClapHostSession session;
    RecordingProcessor* processor = nullptr;
    std::map<std::string, clap_id> ids;
};

// Keeps the events of one CLAP type in their original order, so tests can ignore gesture events
// mixed in with value events.
std::vector<AnyEvent> ofType (const std::vector<AnyEvent>& events, uint16_t type)
{
    std::vector<AnyEvent> result;
    for (auto& e : events)
        if (e.header.type == type)
            result.push_back (e);
    return result;
}
} // namespace

TEST_F (WrapperParams, InfoShowsFloatsNormalisedAndChoicesInTheirIndexRange)
{
    // Floats are expected in 0..1 with a normalised default. Choices and booleans are expected in
    // their index range and flagged as stepped.
    struct Expected { const char* name; double min, max, def; bool stepped, automatable; };
    const Expected table[] = {
        { "Gain", 0.0, 1.0, 60.0 / 72.0, false, true },
        { "Mode", 0.0, 3.0, 1.0, true, true },
        { "Enabled", 0.0, 1.0, 1.0, true, true },
        { "Fixed", 0.0, 1.0, 0.5, false, false },
    };

    const auto params = session.params();
    // The table is compared index by index, so the session must list parameters in the order the
    // processor registered them.
    ASSERT_EQ (params.size(), std::size (table));

    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& p = params[i];
        const auto& e = table[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (p.name, e.name);   // registration order
        EXPECT_DOUBLE_EQ (p.minValue, e.min);
        EXPECT_DOUBLE_EQ (p.maxValue, e.max);
        EXPECT_NEAR (p.defaultValue, e.def, 1e-6);
        EXPECT_EQ ((p.flags & CLAP_PARAM_IS_STEPPED) != 0, e.stepped);
        // Every stepped parameter here is also expected to be an enum, and a continuous one
        // neither.
        EXPECT_EQ ((p.flags & CLAP_PARAM_IS_ENUM) != 0, e.stepped);
        EXPECT_EQ ((p.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0, e.automatable);
        // The CLAP id must be the hash of the parameter's text, not its position, so stored
        // sessions survive reordering.
        EXPECT_EQ (p.id, ParameterMap::idForText (e.name));
    }
}

TEST (ParameterIds, AreStableHashesOfTheIdText)
{
    // Stored sessions refer to these numbers: they must never change.
    EXPECT_EQ (ParameterMap::idForText (""), 2166136261u);
    // These values are pinned constants, so any change to the hashing fails here before it breaks
    // saved sessions.
    EXPECT_EQ (ParameterMap::idForText ("a"), 0xe40c292cu);
    EXPECT_EQ (ParameterMap::idForText ("FilterCutoff"), ParameterMap::idForText ("FilterCutoff"));
    // Near-identical names must still get different ids.
    EXPECT_NE (ParameterMap::idForText ("Noise1Enable"), ParameterMap::idForText ("Noise2Enable"));
    // A real id must never collide with the value CLAP reserves for "no parameter".
    EXPECT_NE (ParameterMap::idForText ("x"), CLAP_INVALID_ID);
}

TEST_F (WrapperParams, ValuesAndTextsRoundTrip)
{
    struct Case { const char* param; double hostValue; const char* text; };
    // Choice values go through their index: 2.0 is the third entry and 3.0 the last.
    const Case cases[] = {
        { "Mode", 0.0, "Soft" },
        { "Mode", 2.0, "Hard" },
        { "Mode", 3.0, "Broken" },
        { "Enabled", 0.0, "Off" },
        { "Enabled", 1.0, "On" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.param) + " " + c.text);
        const auto id = ids.at (c.param);
        EXPECT_EQ (session.valueToText (id, c.hostValue).value_or ("?"), c.text);
        // Text must parse back to exactly the same host value, so the two conversions stay
        // inverse.
        EXPECT_DOUBLE_EQ (session.textToValue (id, c.text).value_or (-1.0), c.hostValue);
    }

    const auto gainId = ids.at ("Gain");
    const auto text = session.valueToText (gainId, 0.5).value_or ("");
    // For a float parameter the wrapper must print the same text the processor's own parameter
    // gives at that normalised value.
    EXPECT_EQ (text, static_cast<juce::AudioProcessorParameter*> (processor->gain)->getText (0.5f, 1024));
    // "-24" parses to 36/72 of the normalised range, on the same scale that puts the default at
    // 60/72.
    EXPECT_NEAR (session.textToValue (gainId, "-24").value_or (-1.0), 36.0 / 72.0, 1e-6);
}

TEST_F (WrapperParams, GetValueFollowsTheProcessor)
{
    // Set on the processor side, in its own units, and then read back through the host API.
    processor->mode->setValueNotifyingHost (processor->mode->convertTo0to1 (3.0f));
    processor->gain->setValueNotifyingHost (0.25f);

    // Choices read back as indices, not normalised values: index 3 gives 3.0.
    EXPECT_DOUBLE_EQ (session.paramValue (ids.at ("Mode")).value_or (-1.0), 3.0);
    EXPECT_NEAR (session.paramValue (ids.at ("Gain")).value_or (-1.0), 0.25, 1e-6);
}

TEST_F (WrapperParams, BadRequestsAreRefused)
{
    // Calls the raw extension functions directly, bypassing the session helpers, so that null and
    // out-of-range arguments reach the wrapper.
    auto* params = static_cast<const clap_plugin_params_t*> (session.extension (CLAP_EXT_PARAMS));
    ASSERT_NE (params, nullptr);
    auto* plugin = session.plugin();

    clap_param_info_t info {};
    double value = 0.0;
    char text[8] {};
    // Only four parameters exist, so index 4 is one past the end.
    EXPECT_FALSE (params->get_info (plugin, 4, &info));
    EXPECT_FALSE (params->get_info (plugin, 0, nullptr));
    EXPECT_FALSE (params->get_info (nullptr, 0, &info));
    EXPECT_FALSE (params->get_value (plugin, 12345, &value));
    EXPECT_FALSE (params->get_value (plugin, ids.at ("Gain"), nullptr));
    EXPECT_FALSE (params->value_to_text (plugin, ids.at ("Gain"), 0.5, nullptr, 8));
    // A zero-length buffer is refused even though the pointer is valid.
    EXPECT_FALSE (params->value_to_text (plugin, ids.at ("Gain"), 0.5, text, 0));
    EXPECT_FALSE (params->text_to_value (plugin, ids.at ("Gain"), nullptr, &value));

    // A short buffer gets a cut, terminated text.
    ASSERT_TRUE (params->value_to_text (plugin, ids.at ("Mode"), 3.0, text, 4));
    // A capacity of 4 leaves room for three characters and the terminator, which cuts "Broken" to
    // "Bro".
    EXPECT_STREQ (text, "Bro");
}

TEST_F (WrapperParams, HostValuesAreAppliedAtTheirSampleInOrder)
{
    ASSERT_TRUE (session.activate (48000.0, 1, 1024));
    ASSERT_TRUE (session.startProcessing());
    // Clears the record of activation-time calls, so only the block below is counted.
    processor->calls.clear();

    InputEventList in;
    in.add (makeParamValue (100, ids.at ("Mode"), 2.0));
    in.add (makeParamValue (300, ids.at ("Mode"), 0.0));
    in.add (makeParamValue (300, ids.at ("Mode"), 3.0));   // same sample: the later one wins
    std::vector<std::vector<float>> audio;
    OutputEventList out;
    ASSERT_EQ (session.process (512, in, audio, out), CLAP_PROCESS_CONTINUE);

    ASSERT_EQ (processor->calls.size(), 3u);
    // With a 512-frame block and events at 100 and 300, the processor is called for 0..100,
    // 100..300 and 300..512, which gives 100, 200 and 212 samples.
    const int sizes[] = { 100, 200, 212 };
    // The first run uses Mode's default index 1. At 300 both events land before that run, so only
    // the later value 3 is seen.
    const int modes[] = { 1, 2, 3 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (processor->calls[i].samples, sizes[i]);
        EXPECT_EQ (processor->calls[i].mode, modes[i]);
    }

    // Values the host sent must not come back as output events, or the host would record its own
    // automation again.
    EXPECT_TRUE (out.events.empty()) << "host-set values must not be echoed";
}

TEST_F (WrapperParams, ProcessorChangesBecomeOutputEventsInOrder)
{
    // Not processing: the change waits for a flush, which the host is asked for.
    processor->mode->beginChangeGesture();
    processor->mode->setValueNotifyingHost (processor->mode->convertTo0to1 (2.0f));
    processor->mode->endChangeGesture();
    // Outside processing the wrapper cannot emit events itself, so it must ask the host to call
    // flush.
    EXPECT_GE (session.flushRequests, 1);

    // The gesture is delivered as begin, value, end, all for the same parameter.
    const auto events = session.flush ({});
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].header.type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (events[0].paramGesture.param_id, ids.at ("Mode"));
    EXPECT_EQ (events[1].header.type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (events[1].paramValue.param_id, ids.at ("Mode"));
    EXPECT_DOUBLE_EQ (events[1].paramValue.value, 2.0);
    EXPECT_EQ (events[2].header.type, CLAP_EVENT_PARAM_GESTURE_END);
    // A second flush is empty, so the queue is drained by delivery.
    EXPECT_TRUE (session.flush ({}).empty()) << "each change is delivered once";

    // Processing: delivered by the next process call, including changes made while rendering.
    ASSERT_TRUE (session.activate (48000.0, 1, 256));
    ASSERT_TRUE (session.startProcessing());
    // The counter is atomic, so it is read with load to get a plain snapshot.
    const auto requestsBefore = session.flushRequests.load();
    processor->gain->setValueNotifyingHost (0.75f);
    // This change happens inside the processor's render call, and must still appear in this same
    // block's output.
    processor->duringProcess.push_back ([this] { processor->enabled->setValueNotifyingHost (0.0f); });
    // While processing, no flush request is expected, because the next process call delivers the
    // change anyway.
    EXPECT_EQ (session.flushRequests, requestsBefore);

    std::vector<std::vector<float>> audio;
    OutputEventList out;
    session.process (128, {}, audio, out);
    const auto values = ofType (out.events, CLAP_EVENT_PARAM_VALUE);
    ASSERT_EQ (values.size(), 2u);
    EXPECT_EQ (values[0].paramValue.param_id, ids.at ("Gain"));
    EXPECT_NEAR (values[0].paramValue.value, 0.75, 1e-6);
    EXPECT_EQ (values[1].paramValue.param_id, ids.at ("Enabled"));
    EXPECT_DOUBLE_EQ (values[1].paramValue.value, 0.0);
    // Hosts expect output events in ascending time, including the one made mid-render.
    for (size_t i = 1; i < out.events.size(); ++i)
        EXPECT_LE (out.events[i - 1].header.time, out.events[i].header.time) << "output events must be sorted";
}

TEST_F (WrapperParams, FlushAppliesHostValuesWithoutEcho)
{
    // setParam goes through flush, and a host-set value must not be echoed back.
    const auto events = session.setParam (ids.at ("Gain"), 0.125);
    EXPECT_TRUE (events.empty());
    EXPECT_NEAR (processor->gain->convertTo0to1 (processor->gain->get()), 0.125f, 1e-6);
    // Nothing was queued from the processor side, so the host is never asked for a flush.
    EXPECT_EQ (session.flushRequests, 0);

    // Out-of-range and NaN values from a careless host are limited or dropped.
    session.setParam (ids.at ("Mode"), 17.0);
    // 17 is beyond the last index, so it is clamped to index 3.
    EXPECT_EQ (processor->mode->getIndex(), 3);
    session.setParam (ids.at ("Gain"), std::nan (""));
    // A NaN is dropped and leaves the previous 0.125 in place.
    EXPECT_NEAR (processor->gain->convertTo0to1 (processor->gain->get()), 0.125f, 1e-6);
    session.setParam (999, 0.5);   // unknown id: ignored
}

TEST_F (WrapperParams, ManyChangesBeyondTheQueueStillEndAtTheLastValue)
{
    // Far more changes than any queue can hold in one go.
    for (int i = 0; i < 5000; ++i)
        processor->gain->setValueNotifyingHost ((float) (i % 100) / 100.0f);
    processor->gain->setValueNotifyingHost (0.625f);

    // Some intermediate values may be lost, but the last value delivered must be the final one.
    const auto values = ofType (session.flush ({}), CLAP_EVENT_PARAM_VALUE);
    ASSERT_FALSE (values.empty());
    EXPECT_NEAR (values.back().paramValue.value, 0.625, 1e-6);
}
