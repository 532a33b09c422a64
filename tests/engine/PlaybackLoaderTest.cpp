// The load hand-over between the audio thread and the layer's loader thread.
#include "SampleFileFixture.h"

#include "engine/KxwFormat.h"
#include "support/ProcessThreads.h"
#include "support/TooLongWav.h"

#include <cstring>

namespace
{
constexpr double rate = 48000.0;

class PlaybackLoader : public SampleFileFixture
{
protected:
    void SetUp() override
    {
        SampleFileFixture::SetUp();
        layer.prepare (rate);
    }

    bool isSilentFor (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            if (layer.getNextSample (0) != 0.0f || layer.getNextSample (1) != 0.0f)
                return false;

        return true;
    }

    orrin::Playback layer;
};

using murlo::test::threadsNamed;

TEST_F (PlaybackLoader, LoadsOnItsOwnNamedThreadAndPlays)
{
    auto fresh = std::make_unique<orrin::Playback>();
    fresh->prepare (rate);

    fresh->requestLoad (writeWav ("a.wav", 2, 1000, rate, [] (int, int) { return 0.5f; }));
    EXPECT_EQ (fresh->getLoadState(), 1);
    EXPECT_TRUE (fresh->isLoading());

    EXPECT_EQ (fresh->getNextSample (0), 0.0f);
    EXPECT_EQ (fresh->getLoadState(), 2);   // handed to the loader
    pumpUntilTakenOver (*fresh);

    EXPECT_TRUE (fresh->isPlaying());
    EXPECT_FALSE (fresh->isLoading());
    EXPECT_EQ (fresh->getLength(), 1000);
    EXPECT_EQ (fresh->getNumChannels(), 2);
    pullThroughFade (*fresh);
    EXPECT_FLOAT_EQ (fresh->getNextSample (0), 0.5f);

    // The loader is a thread of the layer's own, which goes with the layer (the audio thread
    // never started it).
    // Loaders that earlier tests left behind in a slow read may still be ending: count once
    // the number holds still, then allow the layer's own thread its moment to go.
    const auto steadyCount = []
    {
        auto count = threadsNamed ("FilePlaybackThr");

        for (int i = 0; i < 200; ++i)
        {
            juce::Thread::sleep (10);
            const auto again = threadsNamed ("FilePlaybackThr");

            if (again == count)
                break;

            count = again;
        }

        return count;
    };

    const auto alive = steadyCount();
    fresh.reset();

    EXPECT_EQ (murlo::test::threadsNamedOnceAt ("FilePlaybackThr", alive - 1), alive - 1);
}

// The audio thread's request alone wakes the loader: nobody else nudges it (the other tests
// wake it by hand to go faster), and no thread polls for it.
TEST_F (PlaybackLoader, TheAudioThreadsRequestAloneReachesTheLoader)
{
    layer.requestLoad (writeWav ("a.wav", 1, 500, rate, [] (int, int) { return 0.25f; }));
    layer.getNextSample (0);
    ASSERT_EQ (layer.getLoadState(), 2);

    // Generous: only a lost request takes this long, and then the test fails instead of hanging.
    for (int i = 0; i < 10000 && ! layer.hasLoadResult(); ++i)
        juce::Thread::sleep (1);

    EXPECT_TRUE (layer.hasLoadResult());
}

TEST_F (PlaybackLoader, UnreadableOrEmptyFilesLeaveTheLayerSilent)
{
    juce::MemoryBlock garbage;
    garbage.append ("RIFF this is not audio at all", 29);

    const juce::File files[] = {
        writeFile ("garbage.wav", garbage),
        writeFile ("unknown.xyz", garbage),
        writeWav ("empty.wav", 2, 0, rate, [] (int, int) { return 0.5f; }),
    };

    for (const auto& file : files)
    {
        orrin::Playback fresh;
        fresh.prepare (rate);
        fresh.requestLoad (file);
        pumpUntilTakenOver (fresh);
        EXPECT_FALSE (fresh.isPlaying()) << file.getFileName();

        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (fresh.getNextSample (0), 0.0f) << file.getFileName();
    }
}

TEST_F (PlaybackLoader, MissingFileKeepsThePreviousSound)
{
    layer.requestLoad (writeWav ("a.wav", 1, 1000, rate, [] (int, int) { return 0.25f; }));
    pumpUntilTakenOver (layer);
    ASSERT_TRUE (layer.isPlaying());

    layer.requestLoad (folder.getChildFile ("gone.wav"));
    pumpUntilTakenOver (layer);
    pullThroughFade (layer);

    EXPECT_TRUE (layer.isPlaying());
    EXPECT_EQ (layer.getLength(), 1000);
    EXPECT_FLOAT_EQ (layer.getNextSample (0), 0.25f);

    layer.requestLoad (juce::File());   // a bank with fewer samples than layers
    pumpUntilTakenOver (layer);
    pullThroughFade (layer);
    EXPECT_FLOAT_EQ (layer.getNextSample (0), 0.25f);
}

TEST_F (PlaybackLoader, MissingFileWithoutEarlierSoundStaysSilent)
{
    layer.requestLoad (folder.getChildFile ("gone.wav"));
    pumpUntilTakenOver (layer);
    EXPECT_FALSE (layer.isPlaying());
    EXPECT_TRUE (isSilentFor (100));
}

TEST_F (PlaybackLoader, FailedLoadAfterAGoodOneIsSilentAndDropsTheOldSound)
{
    layer.requestLoad (writeWav ("a.wav", 1, 1000, rate, [] (int, int) { return 0.25f; }));
    pumpUntilTakenOver (layer);

    juce::MemoryBlock garbage ("not audio", 9);
    layer.requestLoad (writeFile ("bad.wav", garbage));
    pumpUntilTakenOver (layer);
    EXPECT_TRUE (isSilentFor (100));

    layer.requestLoad (folder.getChildFile ("gone.wav"));
    pumpUntilTakenOver (layer);
    EXPECT_TRUE (isSilentFor (100));
}

TEST_F (PlaybackLoader, RequestWhileLoadingWaitsAndTheEarlierDataIsNeverPlayed)
{
    // A long first file keeps its loader busy while the second request arrives.
    const auto first = writeWav ("first.wav", 2, 480000, rate, [] (int, int) { return 0.5f; });
    const auto second = writeWav ("second.wav", 2, 777, rate, [] (int, int) { return -0.25f; });

    layer.requestLoad (first);
    layer.getNextSample (0);             // starts the first loader
    layer.getNextSample (1);
    layer.requestLoad (second);

    for (int i = 0; i < 200000 && layer.getLoadState() != 0; ++i)
    {
        const auto s = layer.getNextSample (0);
        ASSERT_TRUE (s <= 0.0f && s >= -0.25f) << "the first file's data was played";
        layer.getNextSample (1);

        if (layer.isLoading() && ! layer.isPlaying())
            juce::Thread::sleep (1);
    }

    ASSERT_EQ (layer.getLoadState(), 0);
    EXPECT_EQ (layer.getLength(), 777);
    pullThroughFade (layer);
    EXPECT_FLOAT_EQ (layer.getNextSample (0), -0.25f);
}

TEST_F (PlaybackLoader, KxwContainerPlaysItsFlacPayload)
{
    const auto signal = makeSignal (2, 5000, [] (int c, int) { return c == 0 ? 0.5f : -0.5f; });
    const auto flac = encodeAudio (signal, rate, true);
    const auto image = orrin::kxw::encode (flac.getData(), flac.getSize(), orrin::kxw::PayloadKind::flac);

    // The bank scan lists "X.KXW" as readily as "x.kxw", so the loader reads both.
    for (const auto* name : { "layer.kxw", "upper.KXW" })
    {
        orrin::Playback fresh;
        fresh.prepare (rate);
        fresh.requestLoad (writeFile (name, image));
        pumpUntilTakenOver (fresh);
        pullThroughFade (fresh);

        ASSERT_TRUE (fresh.isPlaying()) << name;
        EXPECT_EQ (fresh.getLength(), 5000) << name;
        EXPECT_NEAR (fresh.getNextSample (0), 0.5f, 1.0e-4f) << name;
        EXPECT_NEAR (fresh.getNextSample (1), -0.5f, 1.0e-4f) << name;
    }
}

TEST_F (PlaybackLoader, HeadersClaimingMoreFramesThanTheFileHoldsAreCutToItsSize)
{
    // Each header below claims about 100 million frames over a file of a few kilobytes; the
    // layer must neither allocate for the claim nor lose the frames that are really there.
    const auto signal = makeSignal (2, 1000, [] (int c, int) { return c == 0 ? 0.5f : -0.5f; });

    auto wav = encodeAudio (signal, rate, false);
    auto* wavBytes = static_cast<juce::uint8*> (wav.getData());
    int dataAt = -1;
    for (int i = 12; i + 8 <= (int) wav.getSize() && dataAt < 0; ++i)
        if (std::memcmp (wavBytes + i, "data", 4) == 0)
            dataAt = i;
    ASSERT_GT (dataAt, 0);
    const juce::uint32 claimedBytes = 100000000u * 8u;   // stereo 32-bit float frames
    for (int b = 0; b < 4; ++b)
        wavBytes[dataAt + 4 + b] = (juce::uint8) (claimedBytes >> (8 * b));

    // FLAC keeps the total in the 36 bits that end its stream information block.
    auto flac = encodeAudio (signal, rate, true);
    auto* flacBytes = static_cast<juce::uint8*> (flac.getData());
    ASSERT_EQ (std::memcmp (flacBytes, "fLaC", 4), 0);
    const juce::uint64 claimedFrames = 100000000u;
    flacBytes[21] = (juce::uint8) ((flacBytes[21] & 0xf0) | ((claimedFrames >> 32) & 0x0f));
    for (int b = 0; b < 4; ++b)
        flacBytes[22 + b] = (juce::uint8) (claimedFrames >> (8 * (3 - b)));

    struct Case { juce::File file; juce::int64 maximumLength; };
    const auto wavFile = writeFile ("claims.wav", wav);
    const auto flacFile = writeFile ("claims.flac", flac);
    const Case cases[] = {
        { wavFile, wavFile.getSize() / 8 },       // a float stereo frame takes eight bytes
        { flacFile, flacFile.getSize() * 16384 }, // far beyond what the bytes could decode to
    };

    for (const auto& c : cases)
    {
        orrin::Playback fresh;
        fresh.prepare (rate);
        fresh.requestLoad (c.file);
        pumpUntilTakenOver (fresh);
        pullThroughFade (fresh);
        fresh.restart();

        ASSERT_TRUE (fresh.isPlaying()) << c.file.getFileName();
        EXPECT_GE (fresh.getLength(), 1000) << c.file.getFileName();
        EXPECT_LE (fresh.getLength(), c.maximumLength) << c.file.getFileName();
        EXPECT_NEAR (fresh.getNextSample (0), 0.5f, 1.0e-4f) << c.file.getFileName();
        EXPECT_NEAR (fresh.getNextSample (1), -0.5f, 1.0e-4f) << c.file.getFileName();
    }
}

TEST_F (PlaybackLoader, DamagedKxwIsSilent)
{
    const auto signal = makeSignal (1, 3000, [] (int, int) { return 0.5f; });
    const auto wav = encodeAudio (signal, rate, false);
    auto image = orrin::kxw::encode (wav.getData(), wav.getSize(), orrin::kxw::PayloadKind::wav);
    static_cast<char*> (image.getData())[image.getSize() / 2] ^= 0x01;

    layer.requestLoad (writeFile ("bad.kxw", image));
    pumpUntilTakenOver (layer);
    EXPECT_FALSE (layer.isPlaying());
    EXPECT_TRUE (isSilentFor (100));
}

TEST_F (PlaybackLoader, DestroyingDuringALoadEndsCleanly)
{
    const auto big = writeWav ("big.wav", 2, 480000, rate, [] (int, int) { return 0.5f; });

    for (int i = 0; i < 5; ++i)
    {
        auto doomed = std::make_unique<orrin::Playback>();
        doomed->requestLoad (big);
        doomed->getNextSample (0);
        doomed.reset();
    }
}

} // namespace

namespace
{
// A file longer than a layer may hold is refused, counted and recorded with its rate for
// whoever tells the user; a good file loaded afterwards plays and leaves the record alone.
TEST_F (PlaybackLoader, ATooLongFileIsRefusedAndRecordedWithItsRate)
{
    const auto tooLong = murlo::test::writeSilentWav (folder.getChildFile ("long.wav"),
                                                      orrin::SampleDecoder::maximumLength + 1, 44100);
    ASSERT_TRUE (tooLong.existsAsFile());
    EXPECT_EQ (layer.getLastTooLongRefusal().count, 0);

    layer.requestLoad (tooLong);
    pumpUntilTakenOver (layer);

    EXPECT_FALSE (layer.isPlaying());
    EXPECT_TRUE (isSilentFor (100));
    EXPECT_EQ (layer.getTooLongRefusals(), 1);
    const auto refusal = layer.getLastTooLongRefusal();
    EXPECT_EQ (refusal.file, tooLong);
    EXPECT_EQ (refusal.fileRate, 44100.0);
    EXPECT_EQ (refusal.count, 1);

    // A good file afterwards plays and leaves the record as it was.
    layer.requestLoad (writeWav ("short.wav", 1, 1000, rate, [] (int, int) { return 0.25f; }));
    pumpUntilTakenOver (layer);
    EXPECT_TRUE (layer.isPlaying());
    EXPECT_EQ (layer.getTooLongRefusals(), 1);
    EXPECT_EQ (layer.getLastTooLongRefusal().file, tooLong);
}
} // namespace
