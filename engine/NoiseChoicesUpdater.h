#pragma once

#include <juce_events/juce_events.h>

class MurloProcessor;

/** Carries a finished rescan's bank names into the "Noise" parameter on the message thread.

    The host and the editor read the parameter's choice texts on the message thread only,
    so replacing them there, in one assignment, means no reader can see a list in the
    middle of being replaced, without any lock. A rescan triggers it from its own thread;
    an update still pending when the processor goes away is simply dropped.
*/
class NoiseChoicesUpdater : private juce::AsyncUpdater
{
public:
    explicit NoiseChoicesUpdater (MurloProcessor& owner) : processor (owner) {}
    ~NoiseChoicesUpdater() override { cancelPendingUpdate(); }

    /** Any thread: schedules the replacement; on the message thread it happens at once. */
    void requestUpdate();

    /** Message thread: runs a pending replacement now (the editor and tests use it). */
    void flush() { handleUpdateNowIfNeeded(); }

private:
    void handleAsyncUpdate() override;

    MurloProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (NoiseChoicesUpdater)
};
