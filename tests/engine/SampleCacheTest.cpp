// Decoded samples are shared by every layer in the process that plays the same, unchanged file.
#include "SampleFileFixture.h"

#include "engine/SampleCache.h"

#include <thread>

namespace
{
constexpr double rate = 48000.0;

class SampleSharing : public SampleFileFixture
{
protected:
    static std::unique_ptr<orrin::Playback> loaded (const juce::File& file)
    {
        auto layer = std::make_unique<orrin::Playback>();
        layer->prepare (rate);
        layer->requestLoad (file);
        pumpUntilTakenOver (*layer);
        return layer;
    }
};

TEST_F (SampleSharing, LayersPlayingOneFileShareItsData)
{
    const auto file = writeWav ("shared.wav", 2, 5000, rate, [] (int c, int) { return c == 0 ? 0.25f : -0.25f; });
    const auto a = loaded (file);
    const auto b = loaded (file);

    ASSERT_NE (a->getDecodedSample(), nullptr);
    EXPECT_EQ (a->getDecodedSample(), b->getDecodedSample());
}

TEST_F (SampleSharing, AFileChangedOnDiskIsDecodedAgain)
{
    const auto file = writeWav ("changing.wav", 1, 5000, rate, [] (int, int) { return 0.25f; });
    const auto before = loaded (file);

    // Same path, other content and size: the old data must not be handed out for it.
    writeWav ("changing.wav", 1, 6000, rate, [] (int, int) { return -0.5f; });
    const auto after = loaded (file);

    EXPECT_NE (after->getDecodedSample(), before->getDecodedSample());
    EXPECT_EQ (after->getLength(), 6000);
    pullThroughFade (*after);
    EXPECT_FLOAT_EQ (after->getNextSample (0), -0.5f);
}

TEST_F (SampleSharing, TheDataGoesWithItsLastUser)
{
    const auto cache = orrin::SampleCache::acquire();
    const auto file = writeWav ("brief.wav", 1, 5000, rate, [] (int, int) { return 0.25f; });
    const auto liveBefore = cache->getNumLiveSamples();

    auto a = loaded (file);
    auto b = loaded (file);
    EXPECT_EQ (cache->getNumLiveSamples(), liveBefore + 1);

    a.reset();
    EXPECT_EQ (cache->getNumLiveSamples(), liveBefore + 1);   // b still plays it

    // Moving on to another file releases it too, once the loader sees the switch is done.
    b->requestLoad (writeWav ("other.wav", 1, 100, rate, [] (int, int) { return 0.1f; }));
    pumpUntilTakenOver (*b);
    b->wakeLoader();

    for (int i = 0; i < 2000 && cache->getNumLiveSamples() != liveBefore + 1; ++i)
        juce::Thread::sleep (1);

    EXPECT_EQ (cache->getNumLiveSamples(), liveBefore + 1);   // only other.wav now
    b.reset();
    EXPECT_EQ (cache->getNumLiveSamples(), liveBefore);
}

// Threaded: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
class SampleSharingThreads : public SampleSharing {};

TEST_F (SampleSharingThreads, EightLoadersAskingAtOnceGetOneCopy)
{
    const auto file = writeWav ("bank.wav", 2, 200000, rate, [] (int, int k) { return (float) (k % 100) / 100.0f; });
    std::vector<std::unique_ptr<orrin::Playback>> layers;

    for (int k = 0; k < 8; ++k)
    {
        layers.push_back (std::make_unique<orrin::Playback>());
        layers.back()->prepare (rate);
        layers.back()->requestLoad (file);
        (void) layers.back()->getNextSample (0);   // all eight requests go out together
    }

    for (auto& layer : layers)
        layer->wakeLoader();

    for (auto& layer : layers)
        pumpUntilTakenOver (*layer);

    for (auto& layer : layers)
    {
        ASSERT_NE (layer->getDecodedSample(), nullptr);
        EXPECT_EQ (layer->getDecodedSample(), layers.front()->getDecodedSample());
    }
}

} // namespace
