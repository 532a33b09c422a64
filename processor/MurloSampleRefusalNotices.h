#pragma once

#include "engine/PlaybackLayers.h"
#include "toolkit/PluginNotifications.h"

#include <juce_events/juce_events.h>

#include <array>

/** Tells the user, through the notification store behind the bell, about sample files the
    layers refused for being longer than a layer can hold.

    The loader threads only count and record each refusal; this polls those records on the
    message thread (the store is message-thread only), whether or not an editor is open, and
    adds one entry per refused file, raising the store's new-entry flag so the bell's badge
    lights up. The audio thread is never involved.
*/
class MurloSampleRefusalNotices : private juce::Timer
{
public:
    MurloSampleRefusalNotices (orrin::PlaybackLayers& layersToWatch, orrin::PluginNotifications& store);
    ~MurloSampleRefusalNotices() override;

    /** Looks at every layer's refusal count now; adds an entry for each layer whose count
        grew since the last look. Message thread only. */
    void checkLayers();

    /** The entry that tells of one refused file. */
    static orrin::NotificationRecord noticeFor (const orrin::SampleLoader::TooLongRefusal& refusal);

    static constexpr int pollIntervalMs = 500;

private:
    void timerCallback() override { checkLayers(); }
    void addNotice (const orrin::NotificationRecord& notice);

    orrin::PlaybackLayers& layers;
    orrin::PluginNotifications& notifications;
    std::array<int, murlo::numLayers> countsSeen {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloSampleRefusalNotices)
};
