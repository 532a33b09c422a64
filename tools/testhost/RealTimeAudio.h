#pragma once

#include "tools/testhost/ClapHostSession.h"

#include <atomic>
#include <future>
#include <thread>

namespace murlo::testhost
{

/** A DAW's audio thread for one session: blocks paced by the clock, the plug-in's processing
    started and stopped on that thread, the settings' notes, bends and transport delivered at
    their times. A pre-roll of silent blocks comes first; then, when recording, the first
    settings.seconds of output are kept. The session must be active before start(). */
class RealTimeAudio
{
public:
    RealTimeAudio (ClapHostSession& session, const RenderSettings& settings, bool record);
    ~RealTimeAudio();

    RealTimeAudio (const RealTimeAudio&) = delete;
    RealTimeAudio& operator= (const RealTimeAudio&) = delete;

    /** Starts the thread; returns once the plug-in has answered start_processing. */
    bool start();
    /** Asks the thread to finish its block and stop processing, and waits for it. */
    void stop();

    /** Frames processed after the pre-roll. */
    uint64_t framesPlayed() const noexcept { return played.load(); }
    bool recordingComplete() const noexcept { return recordedFrames.load() >= recordFrames; }
    /** Blocks that fell so far behind the clock that the thread gave up catching up. */
    int lateBlocks() const noexcept { return late.load(); }
    int processErrors() const noexcept { return errors.load(); }

    /** What was recorded, the whole of it once stopped. */
    Rendering takeRecording();

private:
    void run (std::promise<bool> started);

    ClapHostSession& session;
    const RenderSettings settings;
    const uint64_t recordFrames;
    std::vector<float> recorded;   // interleaved, sized before the thread starts
    std::atomic<uint64_t> recordedFrames { 0 };
    std::atomic<uint64_t> played { 0 };
    std::atomic<int> late { 0 };
    std::atomic<int> errors { 0 };
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};

} // namespace murlo::testhost
