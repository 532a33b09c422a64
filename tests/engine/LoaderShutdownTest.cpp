// Closing the plug-in while its layers are still loading: the loaders must end (or be left
// behind owning what they touch) without ever killing a thread or freeing memory under one.
// Threaded tests: the ThreadSanitizer suite runs every suite whose name ends in "Threads".
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/KxwFormat.h"
#include "engine/Playback.h"
#include "support/UniqueTempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/PcmWavHeader.h"
#include "support/ProcessThreads.h"

#include <random>

namespace
{
constexpr double rate = 48000.0;

using murlo::test::threadsNamed;
using murlo::test::threadsNamedOnceAt;

const juce::String loaderThreadName ("FilePlaybackThr");

/** A 16-bit stereo WAV of the given number of frames, written straight as bytes: large
    enough that decoding it takes many slices, cheap enough to write. */
juce::MemoryBlock largeWav (int frames)
{
    const auto dataBytes = (juce::uint32) frames * 4u;
    juce::MemoryOutputStream out;
    murlo::test::writePcmWavHeader (out, 2, (int) rate, 16, frames);

    juce::MemoryBlock data (dataBytes);
    auto* samples = static_cast<juce::int16*> (data.getData());
    for (juce::uint32 i = 0; i < dataBytes / 2; ++i)
        samples[i] = (juce::int16) ((i * 2654435761u) >> 20);

    out.write (data.getData(), data.getSize());
    return out.getMemoryBlock();
}

class LoaderShutdownThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new juce::File (murlo::test::createUniqueTempFolder ("murlo-shutdown-test"));
        const auto wav = largeWav (6 * 1000 * 1000);
        bigWav = new juce::File (folder->getChildFile ("big.wav"));
        bigWav->replaceWithData (wav.getData(), wav.getSize());

        const auto image = orrin::kxw::encode (wav.getData(), wav.getSize(), orrin::kxw::PayloadKind::wav);
        bigKxw = new juce::File (folder->getChildFile ("big.kxw"));
        bigKxw->replaceWithData (image.getData(), image.getSize());

        fifo = new juce::File (folder->getChildFile ("01 fifo.wav"));
        ASSERT_EQ (mkfifo (fifo->getFullPathName().toRawUTF8(), 0600), 0);
    }

    static void TearDownTestSuite()
    {
        folder->deleteRecursively();
        delete fifo;
        delete bigKxw;
        delete bigWav;
        delete folder;
    }

    /** Starts a layer's load the way the audio thread does and destroys it after a while. */
    static void destroyDuringLoad (const juce::File& file, int delayMs)
    {
        auto layer = std::make_unique<orrin::Playback>();
        layer->prepare (rate);
        layer->requestLoad (file);
        (void) layer->getNextSample (0);   // hands the request to the loader
        layer->wakeLoader();
        juce::Thread::sleep (delayMs);
        layer.reset();
    }

    static juce::File* folder;
    static juce::File* bigWav;
    static juce::File* bigKxw;
    static juce::File* fifo;
};

juce::File* LoaderShutdownThreads::folder = nullptr;
juce::File* LoaderShutdownThreads::bigWav = nullptr;
juce::File* LoaderShutdownThreads::bigKxw = nullptr;
juce::File* LoaderShutdownThreads::fifo = nullptr;

TEST_F (LoaderShutdownThreads, DestroyingDuringALargeLoadEndsTheLoader)
{
    const auto before = threadsNamed (loaderThreadName);
    std::mt19937 random (1234);

    for (int round = 0; round < 20; ++round)
        destroyDuringLoad ((round & 1) != 0 ? *bigKxw : *bigWav, (int) (random() % 25));

    // Every loader ended on its own within the wait: none was left behind.
    EXPECT_EQ (threadsNamedOnceAt (loaderThreadName, before), before);
}

TEST_F (LoaderShutdownThreads, DestroyingWithAFifoSampleNeverBlocks)
{
    const auto before = threadsNamed (loaderThreadName);

    for (int round = 0; round < 20; ++round)
        destroyDuringLoad (*fifo, round % 3);

    EXPECT_EQ (threadsNamedOnceAt (loaderThreadName, before), before);

    // Nothing waits on the FIFO: a layer given one stays silent and finishes its load.
    orrin::Playback layer;
    layer.prepare (rate);
    layer.requestLoad (*fifo);

    for (int i = 0; i < 5000 && layer.getLoadState() != 0; ++i)
    {
        (void) layer.getNextSample (0);
        layer.wakeLoader();
        juce::Thread::sleep (1);
    }

    EXPECT_EQ (layer.getLoadState(), 0);
    EXPECT_FALSE (layer.isPlaying());
}

TEST_F (LoaderShutdownThreads, ClosingThePlugInAtRandomPointsOfABankLoad)
{
    // The kind of bank that once crashed hosts: a FIFO beside large files, and a second bank
    // to switch to while the first still loads.
    murlo::test::ScratchHome home;
    juce::File banks;
    {
        MurloProcessor probe;
        banks = probe.settings.getSamplesFolder();
    }

    const auto bankA = banks.getChildFile ("A");
    const auto bankB = banks.getChildFile ("B");
    bankA.createDirectory();
    bankB.createDirectory();
    ASSERT_EQ (mkfifo (bankA.getChildFile ("01 fifo.wav").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (bigWav->createSymbolicLink (bankA.getChildFile ("02 big.wav"), true));
    ASSERT_TRUE (bigKxw->createSymbolicLink (bankA.getChildFile ("03 big.kxw"), true));
    ASSERT_TRUE (bigKxw->createSymbolicLink (bankB.getChildFile ("01 big.kxw"), true));
    murlo::test::writeSine (bankB.getChildFile ("02 sine.wav"), 440.0);

    const auto before = threadsNamed (loaderThreadName);
    std::mt19937 random (99);

    for (int round = 0; round < 20; ++round)
    {
        auto processor = std::make_unique<MurloProcessor>();
        processor->setRateAndBufferSizeDetails (rate, 256);
        processor->prepareToPlay (rate, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto blocks = (int) (random() % 6);

        for (int block = 0; block < blocks; ++block)
        {
            if (block == 2)
                processor->parameters[0]->setValue (1.0f / 199.0f);   // "Noise": the second bank

            processor->processBlock (buffer, midi);
            juce::Thread::sleep ((int) (random() % 4));
        }

        processor.reset();
    }

    EXPECT_EQ (threadsNamedOnceAt (loaderThreadName, before), before);
}

TEST_F (LoaderShutdownThreads, LoaderStuckInTheKernelIsLeftBehindAndCleansUpAfterwards)
{
    // A write lease makes every other open of the file wait in the kernel until it is given
    // up: the loader's open stands in for a read from a dead network share.
    const auto file = folder->getChildFile ("leased.wav");
    const auto wav = largeWav (48000);
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));

    signal (SIGIO, SIG_IGN);   // the lease holder is told of the conflicting open this way
    const auto fd = open (file.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (fd, 0);

    if (fcntl (fd, F_SETLEASE, F_WRLCK) != 0)
    {
        close (fd);
        GTEST_SKIP() << "file leases are not available here";
    }

    const auto before = threadsNamed (loaderThreadName);
    auto layer = std::make_unique<orrin::Playback>();
    EXPECT_EQ (threadsNamedOnceAt (loaderThreadName, before + 1), before + 1);

    layer->prepare (rate);
    layer->requestLoad (file);
    (void) layer->getNextSample (0);
    layer->wakeLoader();
    juce::Thread::sleep (50);   // the loader is now waiting in its open

    layer.reset();

    // The destructor gave up waiting and left the loader behind, still in the kernel.
    EXPECT_EQ (threadsNamed (loaderThreadName), before + 1);

    // Once the open returns, the loader sees it was asked to stop, frees what it held and ends.
    fcntl (fd, F_SETLEASE, F_UNLCK);
    close (fd);
    EXPECT_EQ (threadsNamedOnceAt (loaderThreadName, before), before);
}

} // namespace
