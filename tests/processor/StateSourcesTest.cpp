#include "processor/FactoryNames.h"
#include "StateTestSupport.h"
#include "toolkit/ControlTestSupport.h"

#include <atomic>
#include <thread>

// What holds for a state element whichever of the four ways it arrives: a session blob, a
// preset file, pasted text or a snapshot slot.

namespace
{

using murlo::test::StateFixture;

enum class Source { blob, preset, clipboard, snapshot };

const char* nameOf (Source source)
{
    switch (source)
    {
        case Source::blob:      return "blob";
        case Source::preset:    return "preset";
        case Source::clipboard: return "clipboard";
        case Source::snapshot:  return "snapshot";
    }

    return "?";
}

std::ostream& operator<< (std::ostream& os, Source source) { return os << nameOf (source); }

class StateSources : public StateFixture
{
protected:
    /** Applies a "Murlo_SETTINGS" element with the given attributes through one source. */
    void applyThrough (Source source, const juce::String& attributes)
    {
        applyElementThrough (source, "<Murlo_SETTINGS " + attributes + "/>");
    }

    /** Hands any element, ours or not, to one source. */
    void applyElementThrough (Source source, const juce::String& element)
    {
        switch (source)
        {
            case Source::blob:
                load (*processor, blobOf (element));
                break;

            case Source::preset:
            {
                const auto file = scratch.home().getChildFile ("source.kxp");
                const juce::String marker (murloFactory::presetMarker.data(), murloFactory::presetMarker.size());
                ASSERT_TRUE (file.replaceWithText (marker + " test -->\n" + element, false, false, nullptr));
                processor->loadPresetFile (file.getFullPathName());
                break;
            }

            case Source::clipboard:
                processor->pasteStateFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + element);
                break;

            case Source::snapshot:
                processor->snapshots.set (7, juce::Base64::toBase64 (element.toRawUTF8(), element.getNumBytesAsUTF8()));
                processor->recallSnapshot (7);
                break;
        }
    }

    std::unique_ptr<MurloProcessor> processor = makeProcessor();
};

//==============================================================================
// Host events arrive limited to each parameter's range; values from files must be too, or a
// switch stored as "5" plays the layer five times as loud.
struct OutOfRangeCase
{
    const char* name;
    const char* attribute;
    int index;
    const char* text;
    float expected;   // normalised
};

const OutOfRangeCase outOfRangeCases[] {
    { "switchAbove",         "Noise1Enable",  ParameterIndex::layerEnable,     "5",      1.0f },
    { "switchFarAbove",      "CrusherEnable", ParameterIndex::crusherEnable,   "1e30",   1.0f },
    { "switchBelow",         "Noise8Enable",  ParameterIndex::layerEnable + 7, "-3",     0.0f },
    { "floatAbove",          "Level",         ParameterIndex::level,           "7",      1.0f },
    { "floatBeyondAnyFloat", "FilterCutoff",  ParameterIndex::filterCutoff,    "1e300",  1.0f },
    { "floatBelow",          "Release",       ParameterIndex::release,         "-2.5",   0.0f },
    { "choiceNumberText",    "FilterType",    ParameterIndex::filterType,      "12",     0.0f },
};

std::ostream& operator<< (std::ostream& os, const OutOfRangeCase& c) { return os << c.name; }

class OutOfRangeValues : public StateSources,
                         public ::testing::WithParamInterface<std::tuple<Source, OutOfRangeCase>> {};

TEST_P (OutOfRangeValues, AreLimitedToTheParameterRangeBeforeTheEngineSeesThem)
{
    const auto [source, c] = GetParam();
    processor->bindParameterTables();   // as prepareToPlay does, for the engine's reads
    auto& p = parameter (*processor, c.index);
    p.setValueNotifyingHost (0.5f);

    applyThrough (source, juce::String (c.attribute) + "=\"" + c.text + "\"");

    EXPECT_EQ (p.getValue(), c.expected);
    // The word the engine reads every block: a switch's normalised value, a float's plain one.
    EXPECT_FLOAT_EQ (processor->parameterValue (c.index), p.convertFrom0to1 (c.expected));
}

INSTANTIATE_TEST_SUITE_P (StateSources, OutOfRangeValues,
    ::testing::Combine (::testing::Values (Source::blob, Source::preset, Source::clipboard, Source::snapshot),
                        ::testing::ValuesIn (outOfRangeCases)),
    [] (const auto& info)
    {
        return std::string (nameOf (std::get<0> (info.param))) + "_" + std::get<1> (info.param).name;
    });

//==============================================================================
// Re-timing a layer's crossfade cuts the seam fade it is playing, so a state must re-time the
// layers when its "CrossFadeMs" differs and leave them alone when it does not.
class CrossFadeRetiming : public StateSources, public ::testing::WithParamInterface<Source>
{
protected:
    /** Marks every layer with a time no state gives it, to see whether a load touched it. */
    void markLayers()
    {
        for (auto& layer : processor->layers)
            layer.setCrossfadeTime (123.0);
    }

    void expectLayersAt (double milliseconds, const char* what)
    {
        for (size_t i = 0; i < processor->layers.size(); ++i)
            EXPECT_EQ (processor->layers[i].getCrossfadeTime(), milliseconds) << what << ", layer " << i;
    }
};

TEST_P (CrossFadeRetiming, HappensExactlyWhenTheTimeChanges)
{
    ASSERT_EQ (processor->crossFadeMs, 5000);

    markLayers();
    applyThrough (GetParam(), "CrossFadeMs=\"5000\" Level=\"0.25\"");
    ASSERT_EQ (get (*processor, ParameterIndex::level), 0.25f) << "the state was applied";
    expectLayersAt (123.0, "same time given");

    applyThrough (GetParam(), "CrossFadeMs=\"800\"");
    EXPECT_EQ (processor->crossFadeMs, 800);
    expectLayersAt (800.0, "new time given");

    markLayers();
    applyThrough (GetParam(), "CrossFadeMs=\"800\"");
    expectLayersAt (123.0, "same time again");

    applyThrough (GetParam(), "Level=\"0.5\"");
    EXPECT_EQ (processor->crossFadeMs, 5000);
    expectLayersAt (5000.0, "absent time reads as 5000");
}

INSTANTIATE_TEST_SUITE_P (StateSources, CrossFadeRetiming,
    ::testing::Values (Source::blob, Source::preset, Source::clipboard, Source::snapshot),
    [] (const auto& info) { return std::string (nameOf (info.param)); });

//==============================================================================
// A "Snapshot" change from host automation waits for the message thread. Whatever replaces
// the sound before it is delivered (a session load, a preset, a paste, a recall from the
// menu) is newer than what it asked for, and the recall must not undo it.
struct PendingRecallCase
{
    const char* name;
    Source source;
    const char* element;
    bool replacesSound;    // false: refused, which changes nothing, the request included
    int snapshotAfter;     // currentSnapshot once the waiting recall had its chance
};

std::ostream& operator<< (std::ostream& os, const PendingRecallCase& c) { return os << c.name; }

class PendingRecall : public StateSources, public ::testing::WithParamInterface<PendingRecallCase> {};

TEST_P (PendingRecall, IsCancelledByWhateverReplacesTheSoundFirst)
{
    const auto& c = GetParam();

    set (*processor, ParameterIndex::level, 0.75f);
    processor->storeSnapshot (2);
    set (*processor, ParameterIndex::level, 0.5f);

    // As host automation would, off the message thread.
    std::thread audio ([this] { set (*processor, ParameterIndex::snapshot, 2.0f / 9.0f); });
    audio.join();
    ASSERT_TRUE (processor->deferredSnapshotRecall.isPending());

    applyElementThrough (c.source, c.element);
    processor->deferredSnapshotRecall.deliverPending();

    EXPECT_EQ (get (*processor, ParameterIndex::level), c.replacesSound ? 0.25f : 0.75f);
    EXPECT_EQ (processor->currentSnapshot, c.snapshotAfter);
    EXPECT_FALSE (processor->deferredSnapshotRecall.isPending());
}

const char* const ours = "<Murlo_SETTINGS Level=\"0.25\"/>";
const char* const foreign = "<OtherSynth_SETTINGS Level=\"0.25\"/>";

INSTANTIATE_TEST_SUITE_P (StateSources, PendingRecall, ::testing::Values (
    PendingRecallCase { "sessionLoad",      Source::blob,      ours,    true,  -1 },
    PendingRecallCase { "presetApplied",    Source::preset,    ours,    true,  -1 },
    PendingRecallCase { "clipboardPasted",  Source::clipboard, ours,    true,  -1 },
    PendingRecallCase { "recalledFromMenu", Source::snapshot,  ours,    true,   7 },
    PendingRecallCase { "refusedBlob",      Source::blob,      foreign, false,  2 },
    PendingRecallCase { "refusedPaste",     Source::clipboard, foreign, false,  2 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Nothing polls for a recall: the request wakes the message loop, which delivers it at its
// next turn.
TEST_F (StateSources, AnAutomatedRecallIsDeliveredAtTheMessageLoopsNextTurn)
{
    set (*processor, ParameterIndex::level, 0.75f);
    processor->storeSnapshot (2);
    set (*processor, ParameterIndex::level, 0.5f);

    std::thread audio ([this] { set (*processor, ParameterIndex::snapshot, 2.0f / 9.0f); });
    audio.join();

    murlo::test::deliverPendingMessages();

    EXPECT_FALSE (processor->deferredSnapshotRecall.isPending());
    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.75f);
    EXPECT_EQ (processor->currentSnapshot, 2);
}

// Automation keeps posting recalls from the audio thread while the message thread loads
// sessions and delivers: the request word is the only thing the two share.
class PendingRecallThreads : public StateFixture {};

TEST_F (PendingRecallThreads, PostsWhileSessionsLoadAndRecallsAreDelivered)
{
    auto processor = makeProcessor();
    processor->storeSnapshot (1);
    const auto session = save (*processor);

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        for (int i = 0; ! done.load(); ++i)
            processor->deferredSnapshotRecall.post (i % 2);
    });

    for (int i = 0; i < 50; ++i)
    {
        EXPECT_TRUE (processor->loadStateBlob (session.getData(), (int) session.getSize()));
        processor->deferredSnapshotRecall.deliverPending();
    }

    done = true;
    audio.join();
    processor->deferredSnapshotRecall.deliverPending();
    EXPECT_FALSE (processor->deferredSnapshotRecall.isPending());
}

} // namespace
