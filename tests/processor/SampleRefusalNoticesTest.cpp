// Sample files too long for a layer reach the user as entries of the notification store.
#include <gtest/gtest.h>

#include "engine/BankTestFolders.h"
#include "processor/MurloProcessor.h"
#include "support/ScratchHome.h"
#include "support/TooLongWav.h"

#include "editor/EditorTestSupport.h"

namespace
{
struct NoticeCase
{
    const char* name;
    double rate;
    const char* limitText;

    friend std::ostream& operator<< (std::ostream& out, const NoticeCase& c) { return out << c.name; }
};

class NoticeText : public ::testing::TestWithParam<NoticeCase> {};

TEST_P (NoticeText, NamesTheBankFileAndTheLimitAtTheFilesRate)
{
    const auto& c = GetParam();
    orrin::SampleLoader::TooLongRefusal refusal;
    refusal.file = juce::File ("/banks/Rain/long take.wav");
    refusal.fileRate = c.rate;
    refusal.count = 1;

    const auto notice = MurloSampleRefusalNotices::noticeFor (refusal);

    EXPECT_EQ (notice.title, "Sample too long");
    EXPECT_TRUE (notice.text.startsWith ("\"Rain/long take.wav\" was not loaded")) << notice.text;
    EXPECT_TRUE (notice.text.contains (c.limitText)) << notice.text;
    EXPECT_EQ (notice.link, "#") << "no link to follow";
}

INSTANTIATE_TEST_SUITE_P (Rates, NoticeText,
                          ::testing::Values (NoticeCase { "At44k1", 44100.0, "44100 Hz a sample may last at most 50.7 minutes" },
                                             NoticeCase { "At48k", 48000.0, "48000 Hz a sample may last at most 46.6 minutes" },
                                             NoticeCase { "At192k", 192000.0, "192000 Hz a sample may last at most 11.7 minutes" },
                                             NoticeCase { "RateUnknown", 0.0, "at most 134217728 frames" }),
                          [] (const auto& info) { return std::string (info.param.name); });

/** A processor whose only bank holds a file too long for a layer, as its first sample.
    Threaded (the loaders record on their own threads): the ThreadSanitizer suite runs it. */
class SampleRefusalThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tooLong = murlo::test::writeSilentWav (banks.folder().getChildFile ("Long/long.wav"),
                                               orrin::SampleDecoder::maximumLength + 1, 48000);
        ASSERT_TRUE (tooLong.existsAsFile());

        juce::XmlElement settings ("Murlo_GLOBAL_SETTINGS");
        settings.setAttribute ("CustomSamplesPath", banks.folder().getFullPathName());
        const auto file = home.makerFolder().getChildFile ("Settings/Murlo.kxs");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (settings.writeTo (file));

        processor = std::make_unique<MurloProcessor>();
        processor->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        if (processor != nullptr)
            processor->releaseResources();
        processor.reset();
    }

    /** Renders, as the host's audio thread would, until the first layer's loader refused
        the file once more than @p refusalsBefore. */
    void renderUntilRefused (int refusalsBefore)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto& layer = processor->layers[0];

        for (int i = 0; i < 20000 && layer.getTooLongRefusals() == refusalsBefore; ++i)
        {
            processor->processBlock (buffer, midi);
            layer.wakeLoader();
            juce::Thread::sleep (1);
        }

        ASSERT_EQ (layer.getTooLongRefusals(), refusalsBefore + 1) << "the loader never refused the file";
    }

    /** Runs the message loop until the store raised its flag or the time ran out. */
    bool pumpUntilNewNotification (int limitMs)
    {
        return murlo::test::pumpMessagesUntil ([this] { return processor->notifications.hasNewNotification(); }, limitMs);
    }

    murlo::test::ScratchHome home;
    testing_support::TempBanksFolder banks;
    juce::File tooLong;
    std::unique_ptr<MurloProcessor> processor;
};

// No editor is open: the processor's own message-thread check adds the entry and raises the
// flag, so the badge shows it whenever the window opens.
TEST_F (SampleRefusalThreads, ARefusedFileBecomesOneNewEntryWithoutAnEditor)
{
    renderUntilRefused (0);
    ASSERT_TRUE (pumpUntilNewNotification (10 * MurloSampleRefusalNotices::pollIntervalMs));

    const auto& entries = processor->notifications.entries;
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0].title, "Sample too long");
    EXPECT_TRUE (entries[0].text.startsWith ("\"Long/long.wav\" was not loaded")) << entries[0].text;
    EXPECT_TRUE (entries[0].text.contains ("48000 Hz a sample may last at most 46.6 minutes")) << entries[0].text;
}

// The bank loaded again refuses the file again; the user was told already.
TEST_F (SampleRefusalThreads, TheSameFileRefusedAgainAddsNoSecondEntry)
{
    renderUntilRefused (0);
    processor->sampleRefusalNotices.checkLayers();
    processor->notifications.clearNewNotification();

    processor->forceBankReload = true;
    processor->parametersChanged = true;
    renderUntilRefused (1);
    processor->sampleRefusalNotices.checkLayers();

    EXPECT_EQ (processor->notifications.entries.size(), 1);
    EXPECT_FALSE (processor->notifications.hasNewNotification());
}

// Entries read from the store's file stay, after the new one, and the list keeps its bound.
TEST_F (SampleRefusalThreads, TheNewEntryGoesFirstAndTheListKeepsItsBound)
{
    for (int i = 0; i < orrin::PluginNotifications::maxEntries; ++i)
        processor->notifications.entries.add ({ "News " + juce::String (i), "text", "#", "news" });

    renderUntilRefused (0);
    processor->sampleRefusalNotices.checkLayers();

    const auto& entries = processor->notifications.entries;
    ASSERT_EQ (entries.size(), orrin::PluginNotifications::maxEntries);
    EXPECT_EQ (entries[0].title, "Sample too long");
    EXPECT_EQ (entries[1].title, "News 0");
    EXPECT_TRUE (processor->notifications.hasNewNotification());
}
} // namespace
