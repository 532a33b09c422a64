#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace orrin
{

class OnDemandFrames;

/** The image store's decoder threads ("MurloImageLoad"): each turn decodes the newest frame a
    picture was asked for, so a knob being dragged gets its present frame first.

    The threads start with the first request. stop() drops what is still asked for and ends
    the decodes under way where they are (a decode reads its bytes asking isStopping()), so
    the store's owner never waits for a whole picture when it goes.
*/
class PictureDecoders
{
public:
    explicit PictureDecoders (int numThreads);
    ~PictureDecoders();

    /** Gives the source one turn on a decoder thread. Any thread; ignored after stop(). */
    void serve (std::weak_ptr<OnDemandFrames> source);

    /** Drops the turns not yet taken, ends the decodes under way early and waits for them. */
    void stop();

    /** True once stop() was called: a decode asks this as it reads and gives up. */
    bool isStopping() const noexcept        { return stopping.load(); }

    /** A change message, on the message thread, after frames were decoded. Listeners are
        added and removed on the message thread. */
    juce::ChangeBroadcaster arrivals;

private:
    class Worker : public juce::Thread
    {
    public:
        explicit Worker (PictureDecoders& ownerToServe) : juce::Thread ("MurloImageLoad"), owner (ownerToServe) {}
        void run() override { owner.work(); }

    private:
        PictureDecoders& owner;
    };

    void work();

    const int threadCount;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::weak_ptr<OnDemandFrames>> turns;
    bool stopped = false;
    std::atomic<bool> stopping { false };
    std::vector<std::unique_ptr<Worker>> workers;

    JUCE_DECLARE_NON_COPYABLE (PictureDecoders)
};

} // namespace orrin
