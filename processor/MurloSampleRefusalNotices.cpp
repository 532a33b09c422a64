#include "processor/MurloSampleRefusalNotices.h"

#include <cmath>

MurloSampleRefusalNotices::MurloSampleRefusalNotices (orrin::PlaybackLayers& layersToWatch,
                                                      orrin::PluginNotifications& store)
    : layers (layersToWatch), notifications (store)
{
    startTimer (pollIntervalMs);
}

MurloSampleRefusalNotices::~MurloSampleRefusalNotices()
{
    stopTimer();
}

void MurloSampleRefusalNotices::checkLayers()
{
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const auto count = layers[i].getTooLongRefusals();
        if (count == countsSeen[i])
            continue;

        // Several refusals between two looks (a user stepping quickly through banks) leave
        // only the latest file on record; that one is told.
        countsSeen[i] = count;
        const auto refusal = layers[i].getLastTooLongRefusal();

        if (refusal.count > 0)
            addNotice (noticeFor (refusal));
    }
}

orrin::NotificationRecord MurloSampleRefusalNotices::noticeFor (const orrin::SampleLoader::TooLongRefusal& refusal)
{
    const auto& file = refusal.file;
    const auto name = file.getParentDirectory().getFileName() + "/" + file.getFileName();
    const auto frames = (double) orrin::SampleDecoder::maximumLength;

    juce::String limit;
    if (refusal.fileRate > 0.0)
        limit = "at its rate of " + juce::String ((juce::int64) std::llround (refusal.fileRate)) + " Hz a sample may last at most "
              + juce::String (frames / refusal.fileRate / 60.0, 1) + " minutes";
    else
        limit = "a sample may hold at most " + juce::String ((juce::int64) frames) + " frames";

    orrin::NotificationRecord notice;
    notice.title = "Sample too long";
    notice.text = "\"" + name + "\" was not loaded and its layer stays silent: " + limit + ".";
    notice.link = "#";
    notice.kind = "sample";
    return notice;
}

void MurloSampleRefusalNotices::addNotice (const orrin::NotificationRecord& notice)
{
    // The same file refused again (the bank chosen once more) is told only once.
    if (notifications.entries.contains (notice))
        return;

    // Newest first, and never more entries than a file could bring.
    notifications.entries.insert (0, notice);
    notifications.entries.removeRange (orrin::PluginNotifications::maxEntries, notifications.entries.size());
    notifications.newEntryFlag = 1;
}
