/*
 * Exercises the ten snapshot slots and the clipboard copy and paste on a processor made by
 * StateFixture, whose scramble, set and floatAndSwitchValues helpers change and read the floats
 * and switches. A slot holds Base64 of the state XML text, "0" marks an empty slot, and
 * snapshotsText keeps the slots joined by "|". Recall applies a slot and starts an output fade.
 * Setting the Snapshot parameter also recalls, but off the message thread the recall waits until
 * deliverPending runs it.
 */
#include "StateTestSupport.h"

#include <cstdlib>
#include <thread>

namespace
{

using murlo::test::StateFixture;

class SnapshotTest : public StateFixture
{
protected:
    std::unique_ptr<MurloProcessor> processor = makeProcessor();
};

TEST_F (SnapshotTest, FreshInstanceHasTenEmptySlots)
{
    EXPECT_EQ (processor->snapshots, juce::StringArray ({ "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }));
    EXPECT_TRUE (processor->snapshotsText.isEmpty());
    EXPECT_EQ (processor->currentSnapshot, -1);
}

TEST_F (SnapshotTest, StoreThenRecallBringsBackEveryFloatAndSwitch)
{
    // Different seeds give different values, so the recall is seen undoing the second scramble.
    scramble (*processor, 3);
    const auto stored = floatAndSwitchValues (*processor);
    processor->storeSnapshot (3);

    scramble (*processor, 4);
    processor->recallSnapshot (3);

    EXPECT_EQ (floatAndSwitchValues (*processor), stored);
    EXPECT_EQ (processor->currentSnapshot, 3);
}

TEST_F (SnapshotTest, SlotIsBase64OfTheDefaultFormatXmlText)
{
    processor->storeSnapshot (0);

    juce::MemoryOutputStream decoded;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (decoded, processor->snapshots[0]));
    const auto text = decoded.toUTF8();

    // The slot keeps the declaration and CRLF of the default toString format but leaves
    // ParameterLock out.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ (text, processor->createStateXml()->toString());
    EXPECT_FALSE (text.contains ("ParameterLock"));
    EXPECT_EQ (processor->snapshotsText, processor->snapshots.joinIntoString ("|"));
    EXPECT_EQ (processor->snapshots.size(), 10);
}

TEST_F (SnapshotTest, StoringPastTheEndAppends)
{
    // An index past the end adds a single slot after the last instead of padding up to 25, so the
    // eleventh entry holds the state.
    processor->storeSnapshot (25);

    EXPECT_EQ (processor->snapshots.size(), 11);
    EXPECT_NE (processor->snapshots[10], "0");
}

TEST_F (SnapshotTest, RecallingAnEmptyOrMissingSlotChangesNothing)
{
    processor->storeSnapshot (1);
    processor->recallSnapshot (1);
    scramble (*processor, 11);
    const auto values = floatAndSwitchValues (*processor);
    processor->outputFade.setCurrentAndTarget (1.0f);   // as if the fade of the first recall had ended

    // Slot 2 still holds "0", so nothing is applied, no fade starts and the current slot stays 1.
    processor->recallSnapshot (2);

    EXPECT_EQ (floatAndSwitchValues (*processor), values);
    EXPECT_EQ (processor->currentSnapshot, 1);
    EXPECT_FALSE (processor->outputFade.isRamping());
}

TEST_F (SnapshotTest, InvalidBase64OnlyFadesAndStillMarksTheSlot)
{
    scramble (*processor, 12);
    const auto values = floatAndSwitchValues (*processor);
    // Unlike an empty slot, text that is not Base64 still starts the fade and becomes the current
    // slot, while no value changes.
    processor->snapshots.set (4, "!!not base64!!");

    processor->recallSnapshot (4);

    EXPECT_EQ (floatAndSwitchValues (*processor), values);
    EXPECT_EQ (processor->currentSnapshot, 4);
    EXPECT_TRUE (processor->outputFade.isRamping());
}

TEST_F (SnapshotTest, SnapshotsTravelInTheBlobToANewInstance)
{
    scramble (*processor, 21);
    const auto stored = floatAndSwitchValues (*processor);
    processor->storeSnapshot (6);
    const auto blob = save (*processor);

    auto fresh = makeProcessor();
    load (*fresh, blob);
    scramble (*fresh, 22);
    fresh->recallSnapshot (6);

    EXPECT_EQ (floatAndSwitchValues (*fresh), stored);
    EXPECT_EQ (fresh->snapshotsText, processor->snapshotsText);
}

TEST_F (SnapshotTest, RecallChangesBypassAndLockedParameters)
{
    set (*processor, ParameterIndex::bypass, 0.0f);
    processor->storeSnapshot (0);
    set (*processor, ParameterIndex::bypass, 1.0f);
    // Recall ignores the lock list, so a locked Bypass still returns to the stored 0.
    processor->lockedParameters = { "Bypass" };

    processor->recallSnapshot (0);

    EXPECT_EQ (get (*processor, ParameterIndex::bypass), 0.0f);
}

TEST_F (SnapshotTest, SettingTheSnapshotParameterRecallsThatSlot)
{
    scramble (*processor, 31);
    const auto stored = floatAndSwitchValues (*processor);
    processor->storeSnapshot (5);
    scramble (*processor, 32);

    // The Snapshot parameter spreads the ten slots over 0 to 1 in steps of 1/9, so 5/9 selects
    // slot 5.
    set (*processor, ParameterIndex::snapshot, 5.0f / 9.0f);

    EXPECT_EQ (floatAndSwitchValues (*processor), stored);
    EXPECT_EQ (processor->currentSnapshot, 5);
}

TEST_F (SnapshotTest, RecallOffTheMessageThreadWaitsForTheMessageThread)
{
    scramble (*processor, 41);
    const auto stored = floatAndSwitchValues (*processor);
    processor->storeSnapshot (2);
    scramble (*processor, 42);
    const auto changed = floatAndSwitchValues (*processor);

    // As host automation would, on another thread: nothing is parsed or applied there.
    std::thread audio ([this] { set (*processor, ParameterIndex::snapshot, 2.0f / 9.0f); });
    // Joining ensures the set has finished before the unchanged values are compared.
    audio.join();

    EXPECT_EQ (floatAndSwitchValues (*processor), changed);

    // The recall queued by the other thread is applied only here, on this thread.
    processor->deferredSnapshotRecall.deliverPending();

    EXPECT_EQ (floatAndSwitchValues (*processor), stored);
    EXPECT_EQ (processor->currentSnapshot, 2);
}

//==============================================================================
class ClipboardTest : public SnapshotTest
{
protected:
    void SetUp() override
    {
        // Without an X display the system clipboard cannot be reached, so these tests skip rather
        // than fail.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "the clipboard needs an X display";
    }
};

TEST_F (ClipboardTest, CopyThenPasteRestoresTheStateIncludingBypass)
{
    scramble (*processor, 51);
    set (*processor, ParameterIndex::bypass, 0.0f);
    const auto stored = floatAndSwitchValues (*processor);
    processor->copyStateToClipboard();

    const auto text = juce::SystemClipboard::getTextFromClipboard();
    ASSERT_TRUE (text.startsWith ("<?xml")) << "clipboard unavailable";
    EXPECT_EQ (text, processor->createStateXml()->toString());

    scramble (*processor, 52);
    // Level is locked before pasting, yet the stored values all return, so pasting ignores locks
    // as recall does.
    processor->lockedParameters = { "Level" };
    processor->pasteStateFromClipboard();

    EXPECT_EQ (floatAndSwitchValues (*processor), stored);
}

TEST_F (ClipboardTest, PastingTextThatIsNotXmlOnlyFades)
{
    scramble (*processor, 53);
    const auto values = floatAndSwitchValues (*processor);
    // The element is never closed, so the text is not parsed as state and the paste only starts
    // the fade.
    juce::SystemClipboard::copyTextToClipboard ("hello <Murlo_SETTINGS Level=\"0.1\"");

    processor->pasteStateFromClipboard();

    EXPECT_EQ (floatAndSwitchValues (*processor), values);
    EXPECT_TRUE (processor->outputFade.isRamping());
}

} // namespace
