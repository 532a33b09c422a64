#include "processor/MurloProcessor.h"
#include "support/ScratchHome.h"
#include "toolkit/SyntheticArtwork.h"

#include <gtest/gtest.h>

namespace
{

using murlo::test::ScratchHome;
using murlo::test::SyntheticArtwork;

class ProcessorInterfaceTest : public ::testing::Test
{
protected:
    void storeAppearance (const juce::String& brightness, const juce::String& contrast)
    {
        orrin::PluginSettings settings ("Murlo", "Korvex");
        settings.setString ("Brightness", brightness, false);
        settings.setString ("Contrast", contrast, true);
    }

    /** The process-wide store, made here with synthetic artwork unless another holder in this
        process keeps one alive (then the test cannot choose its pictures). */
    std::shared_ptr<SharedData> syntheticStore()
    {
        auto store = SharedData::getInstance (artwork.reader());
        if (store.use_count() > 1)
            return {};
        return store;
    }

    ScratchHome home;
    SyntheticArtwork artwork;
};

TEST_F (ProcessorInterfaceTest, ConstructionGivesTheInterfaceMembersTheirStartValues)
{
    MurloProcessor processor;

    EXPECT_EQ (processor.loadingCreep, 0.0);
    ASSERT_NE (processor.lookAndFeel, nullptr);
    ASSERT_NE (processor.sharedData, nullptr);
    EXPECT_EQ (processor.notifications.getNumNotifications(), 0);
    EXPECT_FALSE (processor.notifications.hasNewNotification());
    EXPECT_FALSE (processor.notifications.isThreadRunning());
    EXPECT_EQ (processor.notifications.productCode, MurloProcessor::notificationCode());
    EXPECT_EQ (processor.notifications.productCode.length(), 8);
}

TEST_F (ProcessorInterfaceTest, TwoInstancesShareOneStoreThatOutlivesTheFirst)
{
    auto first = std::make_unique<MurloProcessor>();
    MurloProcessor second;
    EXPECT_EQ (first->sharedData, second.sharedData);

    const auto* store = second.sharedData.get();
    first.reset();
    EXPECT_EQ (second.sharedData.get(), store);
    EXPECT_FALSE (second.sharedData->isThreadRunning());
}

// A stored non-zero brightness reaches the shared pictures during construction, with no
// completion callback and without decoding anything there: before any panel was built (the
// look of the first set) and after one was (a set in the new look, decoded when drawn).
class StoredAppearanceAtConstruction : public ProcessorInterfaceTest,
                                       public ::testing::WithParamInterface<bool> {};

TEST_P (StoredAppearanceAtConstruction, IsTakenWithoutCallbackAndWithoutDecoding)
{
    const auto panelAlreadyBuilt = GetParam();
    auto store = syntheticStore();
    if (store == nullptr)
        GTEST_SKIP() << "another holder in this process keeps the image store alive";

    if (panelAlreadyBuilt)
        store->images()->background->frame (0);

    bool called = false;
    store->setOnImagesUpdated ([&] { called = true; });
    storeAppearance ("0.1", "0");
    const auto readsBefore = artwork.reads.load();

    MurloProcessor processor;
    EXPECT_EQ (processor.sharedData, store);
    EXPECT_EQ (processor.brightness, 0.1f);
    EXPECT_EQ (store->brightness.load(), 0.1f);
    EXPECT_FALSE (store->hasOnImagesUpdated());
    EXPECT_EQ (artwork.reads.load(), readsBefore) << "construction reads no picture";
    EXPECT_FALSE (store->isThreadRunning());

    // 100 + 128 x 0.1 = 112.8, truncated.
    EXPECT_EQ (store->images()->background->frame (0).getPixelAt (1, 0), juce::Colour (112, 112, 112));
    EXPECT_FALSE (called);
}

INSTANTIATE_TEST_SUITE_P (Construction, StoredAppearanceAtConstruction, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "AfterAPanelWasBuilt" : "BeforeAnyPanel"; });

TEST_F (ProcessorInterfaceTest, NeutralStoredAppearanceLeavesTheStoreAlone)
{
    auto store = syntheticStore();
    if (store == nullptr)
        GTEST_SKIP() << "another holder in this process keeps the image store alive";

    const auto before = store->images();
    bool called = false;
    store->setOnImagesUpdated ([&] { called = true; });

    MurloProcessor processor;
    EXPECT_EQ (store->images(), before);
    EXPECT_TRUE (store->hasOnImagesUpdated());
    EXPECT_FALSE (called);
}

// Every instance a host creates reads the same stored look: once the pictures show it, a new
// instance leaves them alone (it used to decode and re-render all of them, for seconds).
TEST_F (ProcessorInterfaceTest, AStoredAppearanceAlreadyShownLeavesTheStoreAlone)
{
    auto store = syntheticStore();
    if (store == nullptr)
        GTEST_SKIP() << "another holder in this process keeps the image store alive";

    storeAppearance ("0.2", "-0.1");
    MurloProcessor first;
    const auto shown = store->images();
    shown->background->frame (0);
    const auto readsBefore = artwork.reads.load();

    MurloProcessor second;
    EXPECT_EQ (store->images(), shown);
    EXPECT_EQ (artwork.reads.load(), readsBefore);
}

} // namespace
