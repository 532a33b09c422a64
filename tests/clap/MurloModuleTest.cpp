/*
 * Drives the built Murlo plug-in file through the CLAP ABI as a host would. Every test gets a
 * fresh ClapHostSession from createMurlo, and all of them share the one module that murloModule
 * opens once per process. The tests cover the descriptor, the factory's refusals, ports and
 * extensions, output layouts, silent and note-driven renders, and state round trips. They also
 * cover the main-thread run loop under different host features, and heap growth across repeated
 * rounds of creating and destroying instances.
 */
#include <gtest/gtest.h>

#include "MurloPlugInFile.h"

#include <cmath>
#include <cstring>
#include <malloc.h>
#include <memory>

// Murlo.clap as a DAW sees it: loaded with dlopen through clap_entry, driven by our host.

using namespace murlo::testhost;
using murlo::test::createMurlo;
using murlo::test::murloModule;

namespace
{
// Sums glibc's mallinfo2 bytes held in ordinary allocations (uordblks) and in mmap'd blocks
// (hblkhd). It is only ever compared as a difference between two moments, never read as an
// absolute figure.
size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

TEST (MurloModule, DescriptorNamesTheInstrument)
{
    const auto descriptors = murloModule().descriptors();
    // Exactly one descriptor, so index 1 in the next test is past the end.
    ASSERT_EQ (descriptors.size(), 1u);
    const auto& d = *descriptors[0];

    EXPECT_EQ (d.clap_version.major, 1u);
    EXPECT_STREQ (d.id, "com.Korvex.Murlo");
    EXPECT_STREQ (d.name, "Murlo");
    EXPECT_STREQ (d.vendor, "Korvex");
    EXPECT_STREQ (d.version, "1.2.2");
    EXPECT_STREQ (d.url, "");
    EXPECT_STREQ (d.description, "");
    // Only the scheme prefix is checked, so the rest of the address can change without breaking
    // the test.
    EXPECT_TRUE (std::strncmp (d.manual_url, "https://", 8) == 0);
    EXPECT_TRUE (std::strncmp (d.support_url, "https://", 8) == 0);
    ASSERT_NE (d.features, nullptr);
    EXPECT_STREQ (d.features[0], "instrument");
    // The feature list is null-terminated and must hold exactly one entry.
    EXPECT_EQ (d.features[1], nullptr);
}

TEST (MurloModule, EntryRefusesWhatItDoesNotOffer)
{
    auto* entry = murloModule().entry();
    EXPECT_EQ (entry->get_factory ("clap.no-such-factory"), nullptr);
    // A null id must be refused as well, not dereferenced.
    EXPECT_EQ (entry->get_factory (nullptr), nullptr);

    auto* factory = murloModule().factory();
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);

    ClapHostSession session;
    std::string error;
    // The factory must refuse an id it does not describe, even though the session itself is valid.
    EXPECT_FALSE (session.create (*factory, "com.Korvex.Other", error));
}

TEST (MurloModule, PortsAndExtensions)
{
    auto session = createMurlo();

    // An instrument has no audio input, so the input side is empty and the single port is on the
    // output side.
    EXPECT_TRUE (session->audioPorts (true).empty());
    const auto outputs = session->audioPorts (false);
    ASSERT_EQ (outputs.size(), 1u);
    EXPECT_EQ (outputs[0].name, "Output");
    EXPECT_EQ (outputs[0].channels, 2u);
    EXPECT_EQ (outputs[0].type, "stereo");
    EXPECT_NE (outputs[0].flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);

    const auto noteInputs = session->notePorts (true);
    ASSERT_EQ (noteInputs.size(), 1u);
    // Masking with the two wanted dialects lets the port advertise further dialects without
    // failing, while still requiring both CLAP and MIDI.
    EXPECT_EQ (noteInputs[0].supportedDialects & (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI),
               (uint32_t) (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI));
    EXPECT_EQ (session->notePorts (false).size(), 1u);

    // Streaming the name makes a failure say which of the eight extensions is missing.
    for (const char* offered : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_AUDIO_PORTS_CONFIG, CLAP_EXT_NOTE_PORTS, CLAP_EXT_PARAMS,
                                 CLAP_EXT_STATE, CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT, CLAP_EXT_GUI })
        EXPECT_NE (session->extension (offered), nullptr) << offered;

    EXPECT_EQ (session->extension ("clap.nonsense"), nullptr);
}

TEST (MurloModule, MonoIsOfferedAsAConfiguration)
{
    auto session = createMurlo();
    ASSERT_TRUE (session->selectOutputChannels (1));
    EXPECT_EQ (session->audioPorts (false).at (0).channels, 1u);
    ASSERT_TRUE (session->selectOutputChannels (2));
    EXPECT_EQ (session->audioPorts (false).at (0).channels, 2u);
    // Only mono and stereo layouts are offered, so a three-channel request is refused.
    EXPECT_FALSE (session->selectOutputChannels (3));
}

TEST (MurloModule, RendersSilenceAtEveryRateBlockAndLayout)
{
    // 2 layouts × 3 rates × 3 block sizes give 18 cases, each with its own instance. Block sizes
    // run from well below to well above the 256 passed as maxBlockSize.
    for (uint32_t channels : { 1u, 2u })
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (uint32_t block : { 32u, 256u, 4096u })
            {
                SCOPED_TRACE (std::to_string (channels) + " ch, " + std::to_string ((int) rate) + " Hz, block " + std::to_string (block));
                auto session = createMurlo();
                ASSERT_TRUE (session->selectOutputChannels (channels));

                RenderSettings settings;
                settings.sampleRate = rate;
                settings.blockSize = block;
                settings.maxBlockSize = 256;
                settings.seconds = 2.0;

                Rendering rendering;
                std::string error;
                ASSERT_TRUE (session->render (settings, rendering, error)) << error;
                EXPECT_EQ (rendering.channels, channels);
                // The length follows from the seconds alone, not from the block size. For example,
                // 2 s at 44100 Hz is 88200 frames, and in stereo 176400 floats, even though 88200
                // is not a whole number of 4096-frame blocks.
                ASSERT_EQ (rendering.interleaved.size(), (size_t) (2.0 * rate) * channels);

                size_t nonSilent = 0;
                for (auto sample : rendering.interleaved)
                    nonSilent += sample != 0.0f ? 1 : 0;   // NaN from an unwritten sample counts too
                // With no notes the output must be exact zeros, not merely quiet.
                EXPECT_EQ (nonSilent, 0u);
            }
}

TEST (MurloModule, RendersWithNotesBendsAndTransport)
{
    auto session = createMurlo();
    RenderSettings settings;
    settings.seconds = 0.5;
    settings.notes = { { 0.05, 60, 0.9, 0.2, 0 }, { 0.1, 67, 0.5, 0.3, 1 } };
    settings.pitchBends = { { 0.15, 12000, 0 } };
    settings.transport = TransportSettings { 98.0, 3, 4, true };

    Rendering rendering;
    std::string error;
    ASSERT_TRUE (session->render (settings, rendering, error)) << error;
    // This only checks that every sample is finite; nothing here checks how the notes, bend or
    // transport sound.
    for (auto sample : rendering.interleaved)
        ASSERT_TRUE (std::isfinite (sample));
}

TEST (MurloModule, StateSavesAndLoadsThroughThePlugin)
{
    auto session = createMurlo();
    std::vector<uint8_t> saved;
    // The small chunk sizes (5 bytes out, 3 bytes in) make the plug-in cope with partial stream
    // writes and reads.
    ASSERT_TRUE (session->saveState (saved, 5));
    ASSERT_TRUE (session->loadState (saved, 3));

    std::vector<uint8_t> again;
    ASSERT_TRUE (session->saveState (again));
    // A save, load and save again must give identical bytes.
    EXPECT_EQ (again, saved);

    // Per its message, this load of 5000 bytes meets a read error and must be reported as failed.
    EXPECT_FALSE (session->loadState (std::vector<uint8_t> (5000, 7), 4096, 100)) << "a read error fails the load";
}

// JUCE's messages run on the host's main thread. A host that watches descriptors is woken by
// them alone; only a host without posix-fd-support is asked for a timer to pump them, since a
// timer wakes the host whether or not there is anything to do.
namespace
{
// One host configuration paired with the number of timers the plug-in is expected to register
// under it.
struct RunLoopCase
{
    const char* name;
    bool posixFdSupport;
    size_t timers;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<< (std::ostream& os, const RunLoopCase& c) { return os << c.name; }

class MurloRunLoop : public ::testing::TestWithParam<RunLoopCase> {};
} // namespace

TEST_P (MurloRunLoop, RunsJuceMessagesFromTheHostsLoop)
{
    const auto& c = GetParam();
    HostFeatures features;
    features.posixFdSupport = c.posixFdSupport;
    auto session = createMurlo (features);

    // A descriptor is registered exactly when the host offers posix-fd-support.
    EXPECT_EQ (session->fds.empty(), ! c.posixFdSupport) << "JUCE's message queue is watched through the host";
    EXPECT_EQ (session->timers.size(), c.timers);

    // Five loop turns run whatever the plug-in queued; nothing is asserted about them, only that
    // they complete.
    for (int i = 0; i < 5; ++i)
        session->runMainThread();

    // After destroy, every timer and descriptor the plug-in registered must have been unregistered
    // with the host.
    session->destroy();
    EXPECT_TRUE (session->timers.empty()) << "timers are given back";
    EXPECT_TRUE (session->fds.empty()) << "descriptors are given back";
}

// The name field also becomes each generated test's suffix.
INSTANTIATE_TEST_SUITE_P (MurloModule, MurloRunLoop, ::testing::Values (
    RunLoopCase { "descriptorsWatched", true, 0 },
    RunLoopCase { "noDescriptorSupport", false, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Host support for timers, posix fds, thread checks, params and state are all turned off;
// rendering, a main-loop turn and saving must still work.
TEST (MurloModule, WorksInAHostWithoutRunLoopExtensions)
{
    HostFeatures sparse;
    sparse.timerSupport = false;
    sparse.posixFdSupport = false;
    sparse.threadCheck = false;
    sparse.params = false;
    sparse.state = false;
    auto session = createMurlo (sparse);

    RenderSettings settings;
    settings.seconds = 0.1;
    Rendering rendering;
    std::string error;
    ASSERT_TRUE (session->render (settings, rendering, error)) << error;
    session->runMainThread();
    std::vector<uint8_t> state;
    EXPECT_TRUE (session->saveState (state));
}

TEST (MurloModule, FiftyInstancesComeAndGoWithoutGrowingMemory)
{
    // One round creates the given number of instances and activates each at 48 kHz for blocks of 1
    // to 256 frames. It processes four event-free 256-frame blocks per instance, turns the main
    // loop after each, then destroys them all. A failed ASSERT ends only this lambda.
    auto round = [] (int simultaneous)
    {
        std::vector<std::unique_ptr<ClapHostSession>> sessions;
        for (int i = 0; i < simultaneous; ++i)
            sessions.push_back (createMurlo());

        for (auto& session : sessions)
        {
            ASSERT_TRUE (session->activate (48000.0, 1, 256));
            ASSERT_TRUE (session->startProcessing());
        }

        std::vector<std::vector<float>> audio;
        for (int block = 0; block < 4; ++block)
            for (auto& session : sessions)
            {
                OutputEventList out;
                ASSERT_EQ (session->process (256, {}, audio, out), CLAP_PROCESS_CONTINUE);
                session->runMainThread();
            }

        for (auto& session : sessions)
            session->destroy();
    };

    for (int simultaneous : { 1, 2 })
    {
        SCOPED_TRACE (simultaneous);
        size_t afterTenth = 0;

        // Measuring from round 10 keeps one-time growth in the early rounds out of the figure. The
        // 64 KiB bound over the last 40 rounds allows on average about 1.6 KiB per round.
        for (int i = 1; i <= 50; ++i)
        {
            round (simultaneous);
            if (i == 10)
                afterTenth = heapInUse();
        }

        // Signed arithmetic lets a shrinking heap give a negative growth instead of wrapping
        // round.
        const auto growth = (long long) heapInUse() - (long long) afterTenth;
        EXPECT_LT (growth, 64 * 1024) << "bytes gained between round 10 and round 50";
    }
}
