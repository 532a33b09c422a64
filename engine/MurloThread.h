#pragma once

#include <juce_core/juce_core.h>

class MurloProcessor;

/** The background worker that rescans the banks folder when the editor asks for it
    (rescan button, a new banks folder, a reset of the folder).

    Each start runs one scan and ends; starting it while a scan runs does nothing, so
    pressing the button repeatedly never queues scans. Destroying it waits for a running
    scan to finish, so the processor's bank fields are never left half-written.
*/
class MurloThread : public juce::Thread
{
public:
    explicit MurloThread (MurloProcessor& owner);
    ~MurloThread() override;

    /** Starts one rescan at low priority, as the editor does; no effect while one runs. */
    bool startRescan();

    void run() override;

private:
    MurloProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MurloThread)
};
