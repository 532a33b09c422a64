/*
 * Plays an active session in real time on its own thread: start launches run and waits until it
 * reports whether startProcessing worked, then run calls process once per block, sleeping to each
 * block's deadline, until stop sets the flag and joins. Silent pre-roll blocks come first; later
 * blocks take events and transport from a RenderTimeline and copy output into the interleaved
 * recording.
 */
#include "tools/testhost/RealTimeAudio.h"

#include "tools/testhost/RenderTimeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace murlo::testhost
{
namespace
{
/** Behind the clock by more than this many blocks, the thread starts its clock afresh, as a
    DAW's audio device drops out instead of racing through the backlog. */
constexpr int catchUpBlocks = 8;
}

// Seconds times rate, rounded: 1.0 s at 48000 Hz gives 48000 frames. The buffer is sized up front
// so run never grows it; without record it stays empty.
RealTimeAudio::RealTimeAudio (ClapHostSession& s, const RenderSettings& r, bool record)
    : session (s),
      settings (r),
      recordFrames (record ? (uint64_t) std::llround (std::max (0.0, r.seconds) * r.sampleRate) : 0)
{
    recorded.resize ((size_t) (recordFrames * s.outputChannelCount()));
}

RealTimeAudio::~RealTimeAudio()
{
    stop();
}

bool RealTimeAudio::start()
{
    // Refuses a second start, an inactive session, and settings that would give a zero or
    // undefined block time.
    if (thread.joinable() || ! session.isActive() || settings.blockSize == 0 || settings.sampleRate <= 0.0)
        return false;

    std::promise<bool> started;
    auto answer = started.get_future();
    stopRequested = false;
    thread = std::thread ([this, p = std::move (started)] () mutable { run (std::move (p)); });

    // Blocks until run has tried startProcessing; on failure run has already returned, so the join
    // ends at once.
    if (answer.get())
        return true;

    thread.join();
    return false;
}

void RealTimeAudio::stop()
{
    if (! thread.joinable())
        return;

    stopRequested = true;
    thread.join();
}

Rendering RealTimeAudio::takeRecording()
{
    Rendering result;
    result.channels = session.outputChannelCount();
    result.sampleRate = settings.sampleRate;
    result.processErrors = errors.load();
    result.interleaved.assign (recorded.begin(),
                               recorded.begin() + (std::ptrdiff_t) (recordedFrames.load() * result.channels));
    return result;
}

void RealTimeAudio::run (std::promise<bool> started)
{
    if (! session.startProcessing())
    {
        started.set_value (false);
        return;
    }
    started.set_value (true);

    using Clock = std::chrono::steady_clock;
    const auto blockTime = std::chrono::duration_cast<Clock::duration> (
        std::chrono::duration<double> ((double) settings.blockSize / settings.sampleRate));
    const auto prerollFrames = (uint64_t) std::llround (std::max (0.0, settings.prerollSeconds) * settings.sampleRate);
    const auto channels = session.outputChannelCount();

    RenderTimeline timeline (settings);
    InputEventList in;
    OutputEventList out;
    std::vector<std::vector<float>> audio;
    uint64_t prerolled = 0, frame = 0;
    auto deadline = Clock::now();

    while (! stopRequested.load())
    {
        const auto frames = settings.blockSize;
        in.clear();
        out.events.clear();
        clap_event_transport_t transport {};
        auto hasTransport = false;

        // The pre-roll is silence with no transport: loaders get wall-clock time first.
        if (prerolled >= prerollFrames)
        {
            timeline.eventsFor (frame, frames, in);
            hasTransport = timeline.transportAt (frame, transport);
        }

        // Pre-roll blocks are processed too, with no events or transport, but frame stays at zero
        // and nothing is recorded.
        if (session.process (frames, in, audio, out, hasTransport ? &transport : nullptr) == CLAP_PROCESS_ERROR)
            ++errors;

        if (prerolled < prerollFrames)
        {
            prerolled += frames;
        }
        else
        {
            // Keeps what still fits: recording 48000 frames in 256-frame blocks, the block at
            // frame 47872 keeps 128 and later ones keep 0.
            const auto keep = (uint64_t) std::min<uint64_t> (frames, recordFrames - std::min (recordFrames, frame));
            const auto at = recordedFrames.load();
            for (uint64_t i = 0; i < keep; ++i)
                for (uint32_t c = 0; c < channels && c < audio.size(); ++c)
                    recorded[(size_t) ((at + i) * channels + c)] = audio[c][(size_t) i];
            // Stored after the samples are written, so takeRecording copies only filled frames.
            recordedFrames.store (at + keep);

            frame += frames;
            played.store (frame);
        }

        deadline += blockTime;
        const auto now = Clock::now();
        // More than catchUpBlocks behind, the deadline restarts from now and late counts it,
        // instead of processing the backlog without sleeping.
        if (now > deadline + catchUpBlocks * blockTime)
        {
            ++late;
            deadline = now;
        }
        else
        {
            std::this_thread::sleep_until (deadline);
        }
    }

    session.stopProcessing();
}

} // namespace murlo::testhost
