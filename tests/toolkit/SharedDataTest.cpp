#include "toolkit/SharedData.h"
#include "toolkit/AppearanceFormula.h"
#include "toolkit/HeldBackArtwork.h"
#include "toolkit/SyntheticArtwork.h"
#include "editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using murlo::test::SyntheticArtwork;

class SharedDataTest : public ::testing::Test
{
protected:
    static juce::Colour topLeft (const juce::Image& image)  { return image.getPixelAt (0, 0); }

    SyntheticArtwork artwork;
    SharedData store { artwork.reader() };
};

TEST_F (SharedDataTest, DecodesNothingUntilAnEditorAsks)
{
    EXPECT_EQ (store.images(), nullptr);
    EXPECT_EQ (artwork.reads.load(), 0);

    store.ensureImagesLoaded();
    const auto set = store.images();
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->bigKnob.getWidth(), 4);

    // A second call keeps the published set.
    store.ensureImagesLoaded();
    EXPECT_EQ (store.images(), set);
}

TEST_F (SharedDataTest, LayerArtFollowsTheEnabledLayerCount)
{
    for (int i = 1; i <= 7; ++i)
    {
        juce::Image marked (juce::Image::RGB, 1, 1, true);
        marked.setPixelAt (0, 0, juce::Colour ((juce::uint8) (i * 10), 0, 0));
        artwork.setImage ("knob_" + std::to_string (i) + "_png", marked);
    }

    const auto set = store.loadImages();
    const int expectedPicture[] = { 1, 1, 1, 2, 3, 4, 5, 6, 7 };

    for (int n = 0; n < SharedImageSet::layerArtCount; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (topLeft (set.layerArt[(size_t) n]).getRed(), expectedPicture[n] * 10);

        // The twin is decoded on its own and shown grey.
        const auto grey = topLeft (set.layerArtDesaturated[(size_t) n]);
        EXPECT_EQ (grey.getRed(), expectedPicture[n] * 10 / 3);
        EXPECT_EQ (grey.getGreen(), grey.getRed());
        EXPECT_FALSE (set.layerArt[(size_t) n].getPixelData() == set.layerArtDesaturated[(size_t) n].getPixelData());
    }

    EXPECT_FALSE (set.layerArt[0].getPixelData() == set.layerArt[1].getPixelData());
}

TEST_F (SharedDataTest, ReRenderAppliesTheFormulaToEveryPictureAndKeepsAlpha)
{
    store.ensureImagesLoaded();
    const auto original = store.images();

    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });
    store.brightness = 0.25f;
    store.contrast = 0.5f;
    store.run();

    EXPECT_TRUE (called);
    const auto rendered = store.images();
    ASSERT_NE (rendered, original);

    auto rendered_ = *rendered;
    auto original_ = *original;
    std::vector<juce::Image> before, after;
    original_.forEachImage ([&] (juce::Image& i) { before.push_back (i); });
    rendered_.forEachImage ([&] (juce::Image& i) { after.push_back (i); });
    ASSERT_EQ (after.size(), 24u);

    for (size_t k = 0; k < 6; ++k)   // the background and the filmstrips
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (after[k].getPixelAt (0, 0), juce::Colour (255, 255, 255));
        EXPECT_EQ (after[k].getPixelAt (1, 0), juce::Colour (118, 118, 118));
        EXPECT_EQ (after[k].getPixelAt (0, 1).getAlpha(), before[k].getPixelAt (0, 1).getAlpha());
    }

    // The set taken before the render still shows the pictures as they were.
    EXPECT_EQ (original->background.getPixelAt (1, 0), juce::Colour (100, 100, 100));
}

TEST_F (SharedDataTest, DesaturatedSetIsStillGreyAfterAReRender)
{
    store.brightness = 0.1f;
    store.contrast = 0.3f;
    store.run();

    for (auto& image : store.images()->layerArtDesaturated)
    {
        const auto c = image.getPixelAt (3, 0);   // the coloured pixel (200, 100, 40)
        EXPECT_EQ (c.getRed(), c.getGreen());
        EXPECT_EQ (c.getGreen(), c.getBlue());
        EXPECT_EQ ((int) c.getRed(), (int) orrin::AppearanceFormula::table (0.1f, 0.3f)[(200 + 100 + 40) / 3]);
    }

    const auto coloured = store.images()->layerArt[4].getPixelAt (3, 0);
    EXPECT_NE (coloured.getRed(), coloured.getBlue());
}

TEST_F (SharedDataTest, NeutralSettingsLeaveThePicturesAsDecoded)
{
    store.run();
    const auto set = store.images();
    EXPECT_EQ (set->mainKnob.getPixelAt (2, 0), juce::Colour (128, 128, 128));
    EXPECT_EQ (set->mainKnob.getPixelAt (3, 0), juce::Colour (200, 100, 40));
}

TEST_F (SharedDataTest, BrokenOrMissingPicturesStayNullWithoutHarm)
{
    const char garbage[] = "\x89PNG\r\n\x1a\n this is not a picture";
    artwork.setBytes ("big_knob_png", juce::MemoryBlock (garbage, sizeof (garbage)));
    artwork.files.erase ("knob_3_png");

    store.brightness = 0.2f;
    store.run();

    const auto set = store.images();
    EXPECT_FALSE (set->bigKnob.isValid());
    EXPECT_FALSE (set->layerArt[4].isValid());
    EXPECT_FALSE (set->layerArtDesaturated[4].isValid());
    EXPECT_TRUE (set->mainKnob.isValid());
    EXPECT_TRUE (set->layerArt[5].isValid());
}

TEST_F (SharedDataTest, StoredAppearanceBeforeLoadingIsAppliedByTheFirstDecode)
{
    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });

    store.applyStoredAppearance (0.25f, 0.5f);
    EXPECT_FALSE (store.hasOnImagesUpdated());
    EXPECT_EQ (store.images(), nullptr);

    store.ensureImagesLoaded();
    EXPECT_EQ (store.images()->background.getPixelAt (1, 0), juce::Colour (118, 118, 118));
    EXPECT_FALSE (called);
}

TEST_F (SharedDataTest, StoredAppearanceAfterLoadingReRendersAtOnceWithoutCallback)
{
    store.ensureImagesLoaded();
    const auto before = store.images();

    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });
    store.applyStoredAppearance (0.25f, 0.5f);

    EXPECT_NE (store.images(), before);
    EXPECT_EQ (store.images()->tinyKnob.getPixelAt (0, 0), juce::Colour (255, 255, 255));
    EXPECT_FALSE (called);
    EXPECT_FALSE (store.hasOnImagesUpdated());
}

//==============================================================================
TEST (SharedDataInstance, InstancesShareOneStoreUntilTheLastLetsGo)
{
    std::weak_ptr<SharedData> first;
    {
        auto a = SharedData::getInstance();
        auto b = SharedData::getInstance();
        EXPECT_EQ (a, b);

        if (a.use_count() > 2)
            GTEST_SKIP() << "another holder in this process keeps the store alive";

        first = a;
    }

    EXPECT_TRUE (first.expired());

    SyntheticArtwork artwork;
    auto fresh = SharedData::getInstance (artwork.reader());
    EXPECT_EQ (fresh->images(), nullptr);
    fresh->ensureImagesLoaded();
    EXPECT_GT (artwork.reads.load(), 0);
}

TEST (SharedDataInstance, NewStoreIsIdleAndNamedForTheProduct)
{
    auto store = SharedData::getInstance();
    EXPECT_EQ (store->getThreadName(), "MurloGraphicUpdate");
    EXPECT_FALSE (store->isThreadRunning());
}

//==============================================================================
// The store's thread publishes new sets while the message thread keeps painting with
// whatever set it took: readers must never see a set change under them.
TEST (SharedDataThreads, PaintersReadWholeSetsWhileReRendersRun)
{
    SyntheticArtwork artwork;
    SharedData store (artwork.reader());
    store.ensureImagesLoaded();

    std::atomic<int> callbacks { 0 };
    store.setOnImagesUpdated ([&] { ++callbacks; });

    std::atomic<bool> done { false };
    std::atomic<int> inconsistent { 0 };

    std::thread painter ([&]
    {
        while (! done)
        {
            const auto set = store.images();
            // Every picture of one set was rendered for the same values.
            const auto expected = set->background.getPixelAt (1, 0);
            if (set->tinyKnob.getPixelAt (1, 0) != expected || set->layerArt[8].getPixelAt (1, 0) != expected)
                ++inconsistent;
        }
    });

    for (int i = 0; i < 8; ++i)
    {
        store.startRerender ((float) (i % 3) * 0.2f, 0.1f);
        store.waitForThreadToExit (-1);
        store.applyStoredAppearance (-0.1f, (float) i * 0.05f);
    }

    done = true;
    painter.join();

    EXPECT_EQ (inconsistent.load(), 0);
    EXPECT_EQ (callbacks.load(), 1);   // the first settings load dropped the callback
}

TEST (SharedDataThreads, ClearingTheCallbackWaitsForARunningOne)
{
    SyntheticArtwork artwork;
    SharedData store (artwork.reader());

    std::atomic<bool> inCallback { false }, callbackDone { false };
    store.setOnImagesUpdated ([&]
    {
        inCallback = true;
        // Like the window's callback: wait for the message thread, giving up on exit.
        while (! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);
        callbackDone = true;
    });

    store.startRerender (0.1f, 0.0f);
    while (! inCallback)
        juce::Thread::sleep (1);

    store.clearOnImagesUpdated();
    EXPECT_TRUE (callbackDone.load());
    EXPECT_FALSE (store.hasOnImagesUpdated());
}

//==============================================================================
/** Notes each change message it hears and the thread it heard it on. */
struct PublishedListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++heard;
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int heard = 0;
    bool onMessageThread = true;
};

// An editor opening on a cold store must not wait for the decode: the store decodes on its
// loader, once for every editor that asks meanwhile, and then tells the listeners.
TEST (SharedDataThreads, LoadingRunsOnceOffTheCallerAndTellsListenersOnTheMessageThread)
{
    murlo::test::HeldBackArtwork artwork;
    SharedData store (artwork.reader());
    PublishedListener listener;
    store.imagesPublished.addChangeListener (&listener);

    // The reads are held back: these calls return although no picture could be read yet.
    store.startLoadingImages();
    store.startLoadingImages();
    EXPECT_EQ (store.images(), nullptr);

    artwork.release();
    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&] { return listener.heard > 0; }));

    const auto set = store.images();
    ASSERT_NE (set, nullptr);
    EXPECT_TRUE (set->bigKnob.isValid());
    EXPECT_TRUE (listener.onMessageThread);

    // Loading again with a set in place decodes nothing more.
    store.startLoadingImages();
    murlo::test::pumpMessages (50);
    EXPECT_EQ (store.images(), set);
    EXPECT_EQ (listener.heard, 1);

    // One decode for the three starts: as many reads as a single decode of its own makes.
    murlo::test::HeldBackArtwork reference;
    reference.release();
    SharedData (reference.reader()).ensureImagesLoaded();
    EXPECT_EQ (artwork.readsOf ("big_knob_png"), reference.readsOf ("big_knob_png"));

    store.imagesPublished.removeChangeListener (&listener);
}

// The options menu's re-render may be asked for while the first decode is still under way:
// whichever of the two renders first, the values asked for are the ones that stay published.
TEST (SharedDataThreads, ARerenderAskedForDuringTheFirstDecodeHasTheLastWord)
{
    murlo::test::HeldBackArtwork artwork;
    SharedData store (artwork.reader());

    std::atomic<int> callbacks { 0 };
    store.setOnImagesUpdated ([&] { ++callbacks; });
    store.startLoadingImages();
    store.startRerender (0.25f, 0.5f);

    artwork.release();
    store.waitForThreadToExit (-1);

    ASSERT_NE (store.images(), nullptr);
    EXPECT_EQ (store.images()->background.getPixelAt (1, 0), juce::Colour (118, 118, 118));
    EXPECT_EQ (callbacks.load(), 1);
}

// The last instance may go while the first decode runs: the store waits for its loader, which
// needs nothing of the message thread that is waiting for it, and its news goes with it.
TEST (SharedDataThreads, AStoreDestroyedDuringTheFirstDecodeWaitsForItWithoutTheMessageThread)
{
    murlo::test::HeldBackArtwork artwork;
    PublishedListener listener;
    {
        SharedData store (artwork.reader());
        store.imagesPublished.addChangeListener (&listener);
        store.startLoadingImages();
        artwork.release();
    }

    murlo::test::pumpMessages (20);
    EXPECT_EQ (listener.heard, 0);
}

} // namespace
