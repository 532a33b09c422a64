/*
 * Checks the test host's command-line parser against one render command using every option and a
 * list of arguments it must refuse, that float WAV files written and read back keep their samples
 * exactly, and, when the build defines the host's path, one run of the built host program with the
 * built plug-in.
 */
#include <gtest/gtest.h>

#include "tools/testhost/CommandLine.h"
#include "tools/testhost/WavFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace murlo::testhost;

// Worked forms: a note is time:key:velocity:length with an optional fifth field for the channel (9
// here), --transport 98:7/8:stopped gives denominator 8 and not playing, --mono makes one output
// channel, --set keeps the text after "=" and --set-value parses it as a number.
TEST (TestHostCommandLine, ParsesARenderWithEverything)
{
    CommandLine c;
    std::string error;
    ASSERT_TRUE (parseCommandLine ({ "x.clap", "--render", "o.wav", "--seconds", "2", "--rate", "96000", "--block", "4096",
                                     "--max-block", "256", "--mono", "--note", "0.5:60:0.8:1", "--note", "1:64:1:0.5:9",
                                     "--bend", "0.25:12000", "--transport", "98:7/8:stopped", "--set", "Filter Cutoff=2.5kHz",
                                     "--set-value", "Noise=3", "--chunk", "7", "--offline" },
                                   c, error)) << error;
    EXPECT_EQ (c.pluginPath, "x.clap");
    EXPECT_EQ (c.renderPath.value_or (""), "o.wav");
    EXPECT_DOUBLE_EQ (c.render.seconds, 2.0);
    EXPECT_DOUBLE_EQ (c.render.sampleRate, 96000.0);
    EXPECT_EQ (c.render.blockSize, 4096u);
    EXPECT_EQ (c.render.maxBlockSize, 256u);
    EXPECT_TRUE (c.render.offline);
    EXPECT_EQ (c.outputChannels, 1u);
    ASSERT_EQ (c.render.notes.size(), 2u);
    EXPECT_EQ (c.render.notes[1].channel, 9);
    ASSERT_EQ (c.render.pitchBends.size(), 1u);
    EXPECT_EQ (c.render.pitchBends[0].value, 12000);
    ASSERT_TRUE (c.render.transport.has_value());
    EXPECT_FALSE (c.render.transport->playing);
    EXPECT_EQ (c.render.transport->denominator, 8);
    ASSERT_EQ (c.setTexts.size(), 1u);
    EXPECT_EQ (c.setTexts[0].first, "Filter Cutoff");
    EXPECT_EQ (c.setTexts[0].second, "2.5kHz");
    ASSERT_EQ (c.setValues.size(), 1u);
    EXPECT_DOUBLE_EQ (c.setValues[0].second, 3.0);
    EXPECT_EQ (c.stateChunk, 7u);
}

// Each argument list must fail with a non-empty error: no plug-in path, a zero or missing block
// size, a negative rate, key 200, a note without its length, a bend of 20000 where 12000 is
// accepted, a transport without a denominator, a --set without "=", a non-numeric --set-value, and
// an unknown option.
TEST (TestHostCommandLine, RefusesWhatItCannotHonour)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        { "x.clap", "--block", "0" },
        { "x.clap", "--block" },
        { "x.clap", "--rate", "-1" },
        { "x.clap", "--note", "0:200:1:1" },
        { "x.clap", "--note", "0:60:1" },
        { "x.clap", "--bend", "0:20000" },
        { "x.clap", "--transport", "120:4" },
        { "x.clap", "--set", "NoEquals" },
        { "x.clap", "--set-value", "Gain=loud" },
        { "x.clap", "--frobnicate" },
    };

    for (const auto& args : bad)
    {
        CommandLine c;
        std::string error;
        // The failure message names the offending option, or "(empty)" for the empty list.
        EXPECT_FALSE (parseCommandLine (args, c, error)) << (args.size() > 1 ? args[1] : "(empty)");
        EXPECT_FALSE (error.empty());
    }
}

TEST (WavFile, FloatSamplesRoundTrip)
{
    const auto path = (std::filesystem::temp_directory_path() / "murlo_wav_roundtrip.wav").string();
    // Six samples as two channels make three frames; exact equality with -1, 1 and 1e-20 shows the
    // values come back as the same 32-bit floats.
    const std::vector<float> samples { 0.0f, -1.0f, 0.5f, 1e-20f, 0.25f, -0.125f };
    ASSERT_TRUE (writeFloatWav (path, samples, 2, 44100));

    std::vector<float> read;
    uint32_t channels = 0, rate = 0;
    ASSERT_TRUE (readFloatWav (path, read, channels, rate));
    EXPECT_EQ (read, samples);
    EXPECT_EQ (channels, 2u);
    EXPECT_EQ (rate, 44100u);
    std::filesystem::remove (path);
}

#ifdef MURLO_TESTHOST_PATH
// Runs the host program through the shell, with all output sent to out.txt: 0.5 seconds at 44100
// Hz mono must give 22050 samples, the saved state must load again with exit code 0, and setting
// an unknown parameter must make it exit with a non-zero code.
TEST (TestHostProgram, RendersStateAndListsThroughTheBuiltPlugin)
{
    // The process id in the folder name keeps concurrent test runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("murlo_testhost_" + std::to_string (::getpid()));
    std::filesystem::create_directories (dir);
    const auto wav = (dir / "out.wav").string();
    const auto state = (dir / "state.bin").string();

    const auto command = std::string (MURLO_TESTHOST_PATH) + " '" + MURLO_CLAP_PATH + "' --list --render '" + wav
                       + "' --seconds 0.5 --rate 44100 --block 4096 --max-block 256 --mono --note 0.1:60:0.8:0.2"
                       + " --bend 0.2:9000 --transport 120:4/4 --save-state '" + state + "' --chunk 3 --pump 2 > '"
                       + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ (std::system (command.c_str()), 0);

    std::vector<float> samples;
    uint32_t channels = 0, rate = 0;
    ASSERT_TRUE (readFloatWav (wav, samples, channels, rate));
    EXPECT_EQ (channels, 1u);
    EXPECT_EQ (rate, 44100u);
    EXPECT_EQ (samples.size(), 22050u);

    const auto reload = std::string (MURLO_TESTHOST_PATH) + " '" + MURLO_CLAP_PATH + "' --load-state '" + state + "' > /dev/null 2>&1";
    EXPECT_EQ (std::system (reload.c_str()), 0);

    const auto wrong = std::string (MURLO_TESTHOST_PATH) + " '" + MURLO_CLAP_PATH + "' --set 'No Such=1' > /dev/null 2>&1";
    EXPECT_NE (std::system (wrong.c_str()), 0);

    std::filesystem::remove_all (dir);
}
#endif
