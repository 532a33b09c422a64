#include "toolkit/SharedData.h"
#include "toolkit/AppearanceFormula.h"
#include "toolkit/HeldBackArtwork.h"
#include "toolkit/SyntheticArtwork.h"
#include "editor/EditorTestSupport.h"
#include "support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace
{

using murlo::test::SyntheticArtwork;

/** Every picture of a set, in the re-render's order. */
std::vector<SharedImageSet::Picture> picturesOf (const SharedImageSet& set)
{
    std::vector<SharedImageSet::Picture> pictures;
    set.forEachPicture ([&] (const SharedImageSet::Picture& p) { pictures.push_back (p); });
    return pictures;
}

juce::Colour pixel (const SharedImageSet::Picture& picture, int x, int y)
{
    return picture->frame (0).getPixelAt (x, y);
}

class SharedDataTest : public ::testing::Test
{
protected:
    SyntheticArtwork artwork;
    SharedData store { artwork.reader() };
};

TEST_F (SharedDataTest, DecodesNothingUntilAPictureIsDrawn)
{
    EXPECT_EQ (artwork.reads.load(), 0);

    // The set knows every picture's frames without decoding any of them.
    const auto set = store.images();
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->bigKnob->getFrameWidth(), 4);
    EXPECT_EQ (set->bigKnob->getNumFrames(), 1);

    for (const auto& picture : picturesOf (*set))
        EXPECT_TRUE (picture->decodedFrames().empty());

    EXPECT_TRUE (set->bigKnob->frame (0).isValid());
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

    const auto set = store.images();
    const int expectedPicture[] = { 1, 1, 1, 2, 3, 4, 5, 6, 7 };

    for (size_t n = 0; n < (size_t) SharedImageSet::layerArtCount; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (pixel (set->layerArt[n], 0, 0).getRed(), expectedPicture[n] * 10);

        // The twin is decoded on its own and shown grey.
        const auto grey = pixel (set->layerArtDesaturated[n], 0, 0);
        EXPECT_EQ (grey.getRed(), expectedPicture[n] * 10 / 3);
        EXPECT_EQ (grey.getGreen(), grey.getRed());
        EXPECT_FALSE (set->layerArt[n]->frame (0).getPixelData() == set->layerArtDesaturated[n]->frame (0).getPixelData());
    }

    EXPECT_FALSE (set->layerArt[0]->frame (0).getPixelData() == set->layerArt[1]->frame (0).getPixelData());
}

TEST_F (SharedDataTest, ReRenderAppliesTheFormulaToEveryDecodedPictureAndKeepsAlpha)
{
    // What an open panel has drawn: every picture.
    const auto original = store.images();
    for (const auto& picture : picturesOf (*original))
        picture->frame (0);

    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });
    store.brightness = 0.25f;
    store.contrast = 0.5f;
    store.run();

    EXPECT_TRUE (called);
    const auto rendered = store.images();
    ASSERT_NE (rendered, original);
    EXPECT_EQ (rendered->brightness, 0.25f);

    const auto before = picturesOf (*original), after = picturesOf (*rendered);
    ASSERT_EQ (after.size(), 24u);

    for (size_t k = 0; k < after.size(); ++k)
    {
        SCOPED_TRACE (k);
        // Decoded by the re-render already: a rebuilt panel draws at once.
        EXPECT_TRUE (after[k]->isReady (0));
        EXPECT_EQ (pixel (after[k], 0, 0), juce::Colour (255, 255, 255));
        EXPECT_EQ (pixel (after[k], 0, 1).getAlpha(), pixel (before[k], 0, 1).getAlpha());
    }

    EXPECT_EQ (pixel (rendered->background, 1, 0), juce::Colour (118, 118, 118));

    // The set taken before the render still shows the pictures as they were.
    EXPECT_EQ (pixel (original->background, 1, 0), juce::Colour (100, 100, 100));
}

TEST_F (SharedDataTest, ReRenderDecodesAgainOnlyTheFramesThatWereDecoded)
{
    std::vector<juce::Image> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back (SyntheticArtwork::samplePicture());
    artwork.setFrames ("big_knob_frames", frames);

    const auto original = store.images();
    original->bigKnob->frame (0);
    original->bigKnob->frame (3);

    store.brightness = 0.1f;
    store.run();

    const auto rendered = store.images();
    auto decoded = rendered->bigKnob->decodedFrames();
    std::sort (decoded.begin(), decoded.end());
    EXPECT_EQ (decoded, (std::vector<int> { 0, 3 }));
    EXPECT_TRUE (rendered->background->decodedFrames().empty()) << "never drawn, so never decoded";
}

// With no panel open the decoded pictures but the background go, and the pages of their
// compressed bytes are handed back to the system: the bytes must stay what they were, so the
// next panel decodes the same pictures again.
TEST_F (SharedDataTest, PicturesLetGoButTheBackgroundDecodeAgainAsTheyWere)
{
    // Noise: its compressed bytes span many pages.
    juce::Image noise (juce::Image::RGB, 300, 300, false);
    juce::Random random (7);
    for (int y = 0; y < noise.getHeight(); ++y)
        for (int x = 0; x < noise.getWidth(); ++x)
            noise.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    artwork.setFrames ("big_knob_frames", { noise, noise });

    const auto set = store.images();
    const auto background = set->background->frame (0);
    const auto before = set->bigKnob->frame (1).createCopy();
    set->layerArt[2]->frame (0);
    ASSERT_TRUE (background.isValid());
    ASSERT_TRUE (before.isValid());

    store.releaseDecodedPictures();

    for (const auto& picture : picturesOf (*set))
        EXPECT_EQ (picture->decodedFrames(), picture == set->background ? std::vector<int> { 0 } : std::vector<int> {});
    EXPECT_EQ (set->background->frame (0).getPixelData(), background.getPixelData()) << "kept, not decoded again";

    const auto after = set->bigKnob->frame (1);
    ASSERT_TRUE (after.isValid());
    const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly), b (after, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)), 0) << "row " << y;
}

TEST_F (SharedDataTest, DesaturatedSetIsStillGreyAfterAReRender)
{
    store.brightness = 0.1f;
    store.contrast = 0.3f;
    store.run();

    for (const auto& picture : store.images()->layerArtDesaturated)
    {
        const auto c = pixel (picture, 3, 0);   // the coloured pixel (200, 100, 40)
        EXPECT_EQ (c.getRed(), c.getGreen());
        EXPECT_EQ (c.getGreen(), c.getBlue());
        EXPECT_EQ ((int) c.getRed(), (int) orrin::AppearanceFormula::table (0.1f, 0.3f)[(200 + 100 + 40) / 3]);
    }

    const auto coloured = pixel (store.images()->layerArt[4], 3, 0);
    EXPECT_NE (coloured.getRed(), coloured.getBlue());
}

TEST_F (SharedDataTest, NeutralSettingsLeaveThePicturesAsDecoded)
{
    store.run();
    const auto set = store.images();
    EXPECT_EQ (pixel (set->mainKnob, 2, 0), juce::Colour (128, 128, 128));
    EXPECT_EQ (pixel (set->mainKnob, 3, 0), juce::Colour (200, 100, 40));
}

TEST_F (SharedDataTest, BrokenOrMissingPicturesStayEmptyWithoutHarm)
{
    const char garbage[] = "\x89PNG\r\n\x1a\n this is not a picture";
    artwork.setBytes ("big_knob_frames", juce::MemoryBlock (garbage, sizeof (garbage)));
    artwork.files.erase ("knob_3_png");

    // A strip whose chunks are in order but whose second frame's pixels are damaged.
    auto good = SyntheticArtwork::png (SyntheticArtwork::samplePicture()), bad = good;
    static_cast<char*> (bad.getData())[bad.getSize() - 20] ^= 0x5a;
    juce::MemoryBlock strip (good);
    strip.append (bad.getData(), bad.getSize());
    artwork.setBytes ("main_knob_frames", strip);

    store.brightness = 0.2f;
    store.run();

    const auto set = store.images();
    EXPECT_EQ (set->bigKnob->getNumFrames(), 0);
    EXPECT_FALSE (set->bigKnob->frame (0).isValid());
    EXPECT_EQ (set->layerArt[4]->getNumFrames(), 0);
    EXPECT_EQ (set->layerArtDesaturated[4]->getNumFrames(), 0);
    EXPECT_TRUE (set->layerArt[5]->frame (0).isValid());

    ASSERT_EQ (set->mainKnob->getNumFrames(), 2);
    EXPECT_TRUE (set->mainKnob->frame (0).isValid());
    EXPECT_FALSE (set->mainKnob->frame (1).isValid());

    // The damaged frame counts as there (empty): a paint neither waits for it nor asks again.
    EXPECT_TRUE (set->mainKnob->isReady (1));
    EXPECT_EQ (set->mainKnob->frameToShow (1, 0).index, 1);
}

TEST_F (SharedDataTest, StoredAppearanceBeforeAnyPanelIsTheLookOfTheFirstSet)
{
    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });

    store.applyStoredAppearance (0.25f, 0.5f);
    EXPECT_FALSE (store.hasOnImagesUpdated());
    EXPECT_EQ (artwork.reads.load(), 0) << "nothing is read, let alone decoded";

    EXPECT_EQ (pixel (store.images()->background, 1, 0), juce::Colour (118, 118, 118));
    EXPECT_FALSE (called);
}

TEST_F (SharedDataTest, StoredAppearanceAfterwardsSwapsTheSetWithoutDecodingAnything)
{
    const auto before = store.images();
    before->tinyKnob->frame (0);

    bool called = false;
    store.setOnImagesUpdated ([&] { called = true; });
    const auto readsBefore = artwork.reads.load();
    store.applyStoredAppearance (0.25f, 0.5f);

    const auto after = store.images();
    ASSERT_NE (after, before);
    EXPECT_EQ (artwork.reads.load(), readsBefore) << "the new look waits for the pictures to be drawn";
    EXPECT_TRUE (after->tinyKnob->decodedFrames().empty());
    EXPECT_EQ (pixel (after->tinyKnob, 0, 0), juce::Colour (255, 255, 255));
    EXPECT_FALSE (called);
    EXPECT_FALSE (store.hasOnImagesUpdated());

    // The same look again (the next instance reading the same settings) changes nothing.
    store.applyStoredAppearance (0.25f, 0.5f);
    EXPECT_EQ (store.images(), after);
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
    EXPECT_EQ (artwork.reads.load(), 0);
    EXPECT_TRUE (fresh->images()->background->frame (0).isValid());
    EXPECT_GT (artwork.reads.load(), 0);
}

TEST (SharedDataInstance, NewStoreIsIdleAndNamedForTheProduct)
{
    const auto decodersBefore = murlo::test::threadsNamed ("MurloImageLoad");
    auto store = SharedData::getInstance();
    EXPECT_EQ (store->getThreadName(), "MurloGraphicUpdate");
    EXPECT_FALSE (store->isThreadRunning());
    EXPECT_EQ (murlo::test::threadsNamed ("MurloImageLoad"), decodersBefore) << "no thread before a picture is drawn";
}

//==============================================================================
// The store's thread publishes new sets while the message thread keeps painting with
// whatever set it took: readers must never see a set change under them.
TEST (SharedDataThreads, PaintersReadWholeSetsWhileReRendersRun)
{
    SyntheticArtwork artwork;
    SharedData store (artwork.reader());
    for (const auto& picture : picturesOf (*store.images()))
        picture->frame (0);

    std::atomic<int> callbacks { 0 };
    store.setOnImagesUpdated ([&] { ++callbacks; });

    std::atomic<bool> done { false };
    std::atomic<int> inconsistent { 0 };

    std::thread painter ([&]
    {
        while (! done)
        {
            const auto set = store.images();
            // Every picture of one set is shown in the same look.
            const auto expected = pixel (set->background, 1, 0);
            if (pixel (set->tinyKnob, 1, 0) != expected || pixel (set->layerArt[8], 1, 0) != expected)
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
struct DecodedListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++heard;
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int heard = 0;
    bool onMessageThread = true;
};

// A paint never waits for a decode: the frame it asks for is decoded on the store's decoder
// threads, once however often it is asked for meanwhile, and the listeners hear of it.
TEST (SharedDataThreads, AFrameAskedForByAPaintIsDecodedOffTheCallerOnceAndAnnounced)
{
    murlo::test::HeldBackArtwork artwork;
    SharedData store (artwork.reader());
    DecodedListener listener;
    store.picturesDecoded().addChangeListener (&listener);

    // The decodes are held back: these calls return although nothing could be decoded yet.
    const auto strip = store.images()->bigKnob;
    EXPECT_EQ (strip->frameToShow (40, 0).image, juce::Image());
    EXPECT_EQ (strip->frameToShow (40, 0).index, -1);
    EXPECT_FALSE (strip->isReady (40));

    artwork.release();
    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&] { return listener.heard > 0 && strip->isReady (40); }));
    EXPECT_TRUE (listener.onMessageThread);
    EXPECT_TRUE (strip->frameToShow (40, 0).image.isValid());
    EXPECT_EQ (strip->frameToShow (40, 0).index, 40);

    // Read once to index the strip, once to decode the frame: the second ask added nothing.
    EXPECT_EQ (artwork.readsOf ("big_knob_frames"), 2);

    store.picturesDecoded().removeChangeListener (&listener);
}

// A knob being dragged draws the nearest frame there is until its own arrives, and every frame
// the next two moves of the value can reach is decoded before it gets there (a value moving
// 2.8 frames a paint shows every second or third frame), up to eight frames around the next
// move's frame.
TEST (SharedDataThreads, ADraggedStripStandsInWithTheNearestFrameAndDecodesAhead)
{
    SyntheticArtwork artwork;
    std::vector<juce::Image> frames;
    for (int i = 0; i < 20; ++i)
    {
        juce::Image frame (juce::Image::ARGB, 2, 2, true);
        frame.setPixelAt (0, 0, juce::Colour ((juce::uint8) (i * 10), 0, 0));
        frames.push_back (frame);
    }
    artwork.setFrames ("big_knob_frames", frames);
    SharedData store (artwork.reader());
    const auto strip = store.images()->bigKnob;

    strip->frame (5);
    strip->frame (9);

    // Moving up from 5 by 3: frame 8 is not there, 9 is the nearest; 9 to 14 come next.
    strip->frameToShow (5, 0);
    const auto shown = strip->frameToShow (8, 3);
    EXPECT_EQ (shown.index, 9);
    EXPECT_EQ (shown.image.getPixelAt (0, 0).getRed(), 90);

    const auto readyFrom = [&strip] (int first, int last)
    {
        for (int i = first; i <= last; ++i)
            if (! strip->isReady (i))
                return false;
        return true;
    };

    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&] { return readyFrom (8, 14); }));
    EXPECT_FALSE (strip->isReady (15)) << "a frame past the next two moves is not decoded";
    EXPECT_EQ (strip->frameToShow (8, 0).image.getPixelAt (0, 0).getRed(), 80);

    // A flick down by 7 asks for the eight frames around its next move's frame (4): 1 to 8,
    // not the frames it steps over.
    strip->releaseDecodedFrames();
    strip->frameToShow (11, -7);
    ASSERT_TRUE (murlo::test::pumpMessagesUntil ([&] { return readyFrom (1, 8) && strip->isReady (11); }));
    EXPECT_FALSE (strip->isReady (0));
    EXPECT_FALSE (strip->isReady (9));
    EXPECT_FALSE (strip->isReady (10));
}

/** The artwork's reader, 20 ms slower at every read off the message thread (a decode), which
    it counts: slow enough for a store to go while its decoders are busy. */
auto slowDecodingReader (SyntheticArtwork& artwork, std::atomic<int>& decodes)
{
    return [inner = artwork.reader(), &decodes] (const char* name, int& size) -> const char*
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            ++decodes;
            juce::Thread::sleep (20);
        }
        return inner (name, size);
    };
}

// The last instance may go while pictures are being decoded: the store waits only for the
// decodes under way, not for the rest it was asked for, and leaves no thread behind.
TEST (SharedDataThreads, AStoreDestroyedDuringPictureWorkWaitsOnlyForTheDecodesUnderWay)
{
    SyntheticArtwork artwork;
    std::atomic<int> decodes { 0 };
    const auto slowReader = slowDecodingReader (artwork, decodes);

    const auto decodersBefore = murlo::test::threadsNamed ("MurloImageLoad");
    int asked = 0;
    {
        SharedData store (slowReader);
        for (const auto& picture : picturesOf (*store.images()))
        {
            picture->frameToShow (0, 0);
            ++asked;
        }
    }

    EXPECT_LT (decodes.load(), asked / 2);
    EXPECT_EQ (murlo::test::threadsNamedOnceAt ("MurloImageLoad", decodersBefore), decodersBefore);
}

// The store going ends a decode under way where it is, and keeps nothing of it: a picture cut
// short is not a broken one.
TEST (SharedDataThreads, AStoreGoingEndsTheDecodesUnderWay)
{
    SyntheticArtwork artwork;
    std::atomic<bool> decodeStarted { false }, storeGoing { false };
    auto reader = [inner = artwork.reader(), &decodeStarted, &storeGoing] (const char* name, int& size) -> const char*
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            decodeStarted = true;
            while (! storeGoing.load())
                juce::Thread::sleep (1);

            // The store's destruction has begun by now: it stops its decoders first thing.
            juce::Thread::sleep (50);
        }
        return inner (name, size);
    };

    auto store = std::make_unique<SharedData> (reader);
    const auto set = store->images();
    set->background->frameToShow (0, 0);
    while (! decodeStarted.load())
        juce::Thread::sleep (1);

    storeGoing = true;
    store.reset();

    EXPECT_TRUE (set->background->decodedFrames().empty());
}

TEST (SharedDataThreads, AStoreDestroyedDuringAReRenderStopsIt)
{
    SyntheticArtwork artwork;
    std::vector<juce::Image> frames (60, SyntheticArtwork::samplePicture());
    artwork.setFrames ("big_knob_frames", frames);

    std::atomic<int> decodes { 0 };
    const auto slowReader = slowDecodingReader (artwork, decodes);

    {
        SharedData store (slowReader);
        for (int i = 0; i < 60; ++i)
            store.images()->bigKnob->frame (i);

        store.startRerender (0.2f, 0.0f);
        while (decodes.load() == 0)
            juce::Thread::sleep (1);
    }

    EXPECT_LT (decodes.load(), 30);
}

} // namespace
