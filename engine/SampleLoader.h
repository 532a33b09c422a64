#pragma once

#include "engine/DecodedSample.h"
#include "engine/FixedPath.h"
#include "engine/SampleDecoder.h"

#include <atomic>
#include <memory>
#include <thread>

namespace orrin
{

/** The loader of one playback layer: a thread named "FilePlaybackThread" that lives as long
    as the layer and decodes the files the audio thread asks for.

    Audio thread side (post, cancel, take the result, say which sample it reads): atomic
    loads and stores only, no lock, no allocation, no blocking call. The loader thread is woken
    by the process's LoadRequestWatcher, which post() and markInUse() ask to look (one
    non-blocking write at most), or at once by wake() from any other thread (or from the audio
    thread of an offline render, which may also wait: waitUntilIdle()).

    Job protocol. post() is allowed only while isIdle(); it copies the path into the loader's
    slot and hands the job over with a release store. The loader decodes, publishes the
    outcome and a plain pointer to the sample (the new one, or for a missing file the one
    loaded before), and becomes idle again with a release store. Between two jobs the audio
    thread may take the published sample and report it with markInUse().

    Ownership. Only the loader thread holds shared pointers to decoded samples: the latest
    result and the one the audio thread reads. It drops a sample only once the audio thread
    has stopped reading it, so memory is never freed on the audio thread, nor under it.

    Shut-down. requestStop() makes the running decode end at its next slice (milliseconds);
    waitUntil() waits for the thread up to a deadline. A thread still stuck after that (a read
    blocked in the kernel on a dead network share) is detached: it owns everything it
    touches through a shared core and frees it when the read returns. The shared library is
    then pinned in memory, so that thread's code cannot be unmapped under it.
*/
class SampleLoader
{
public:
    SampleLoader();

    /** Stops the thread, waiting at most stopWaitMs. */
    ~SampleLoader();

    //==============================================================================
    // Audio thread
    bool isIdle() const noexcept;

    /** Starts a job for the path; only while isIdle(). */
    void post (const FixedPath& path) noexcept;

    /** Asks the running job to end early; its result is then not meant to be taken. */
    void cancel() noexcept;

    /** What the last job found; valid while isIdle() after a job. */
    SampleDecoder::Outcome getOutcome() const noexcept;

    /** The sample the last job leaves the layer with (null: silence); while isIdle(). */
    const DecodedSample* getResult() const noexcept;

    /** The audio thread now reads this sample (null: none); the loader may drop the others. */
    void markInUse (const DecodedSample* sample) noexcept;

    /** Only while the host renders offline, where the audio thread may wait: blocks until the
        job is done or the deadline (a juce::Time::getMillisecondCounter() time) has passed.
        Returns isIdle(). */
    bool waitUntilIdle (juce::uint32 deadlineMs);

    //==============================================================================
    // Other threads
    /** Files longer than this many frames (at most SampleDecoder::maximumLength) are
        refused from the next request on; the fuzz tests keep decoding small this way. */
    void setLengthLimit (juce::int64 frames) noexcept;

    /** Wakes the thread at once, without the watcher (also an offline render's audio thread). */
    void wake();

    void requestStop() noexcept;

    /** Waits for the thread to end until the deadline (juce::Time::getMillisecondCounter()
        time); detaches it after that. Returns true when it ended. */
    bool waitUntil (juce::uint32 deadlineMs);

    /** Number of files refused so far for being longer than SampleDecoder::maximumLength.
        A counter rather than a message: whoever shows notifications reads it and tells the
        user once per new refusal. */
    int getTooLongRefusals() const noexcept;

    /** The latest file refused for its length, with its rate and the refusal count it made. */
    struct TooLongRefusal
    {
        juce::File file;
        double fileRate = 0.0;
        int count = 0;        // 0: nothing refused yet
    };

    /** Not for the audio thread: copies the record under a lock the loader thread takes
        when it refuses a file. */
    TooLongRefusal getLastTooLongRefusal() const;

    /** How long the destructor waits for a loader stuck in a read before leaving it behind. */
    static constexpr int stopWaitMs = 250;

private:
    struct Core;
    std::shared_ptr<Core> core;
    std::thread thread;
    bool stopped = false;

    JUCE_DECLARE_NON_COPYABLE (SampleLoader)
};

} // namespace orrin
