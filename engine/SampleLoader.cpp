#include "engine/SampleLoader.h"

#include "engine/LoadRequestWatcher.h"
#include "engine/SampleCache.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orrin
{
namespace
{
enum JobState
{
    idle,      // the audio thread may post, and may read the last result
    posted,    // handed over, the loader has not picked it up yet
    running    // the loader works on it
};

/** Keeps this shared library loaded for the rest of the process: a detached loader thread
    may still run its code after the host has closed the last instance and unloaded us. */
void pinThisLibrary()
{
    Dl_info info {};

    if (dladdr (reinterpret_cast<void*> (&pinThisLibrary), &info) != 0 && info.dli_fname != nullptr)
        (void) dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);   // handle kept on purpose
}

std::chrono::milliseconds timeUntil (juce::uint32 deadlineMs)
{
    const auto now = juce::Time::getMillisecondCounter();
    return std::chrono::milliseconds (deadlineMs > now ? deadlineMs - now : 0u);
}
} // namespace

//==============================================================================
struct SampleLoader::Core : LoadRequestWatcher::Client
{
    Core() : cache (SampleCache::acquire()), watcher (LoadRequestWatcher::acquire()) {}

    bool hasWork() const noexcept override
    {
        return job.load (std::memory_order_relaxed) == posted
            || inUseChanged.load (std::memory_order_relaxed)
            || exitRequested.load (std::memory_order_relaxed);
    }

    void wake() override
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            signalled = true;
        }

        wakeup.notify_one();
    }

    void run()
    {
        // The kernel keeps 15 bytes of a thread's name and refuses longer ones whole.
        juce::Thread::setCurrentThreadName (juce::String ("FilePlaybackThread").substring (0, 15));
        watcher->add (*this);

        while (! exitRequested.load (std::memory_order_acquire))
        {
            {
                std::unique_lock<std::mutex> lock (mutex);
                wakeup.wait (lock, [this] { return signalled; });
                signalled = false;
            }

            if (exitRequested.load (std::memory_order_acquire))
                break;

            releaseUnused();

            if (job.load (std::memory_order_acquire) == posted)
                runJob();
        }

        watcher->remove (*this);

        {
            std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        finishedSignal.notify_all();
    }

    /** Keeps the sample the audio thread reads and the latest result; drops the rest. */
    void releaseUnused()
    {
        inUseChanged.store (false, std::memory_order_relaxed);
        const auto* used = inUse.load (std::memory_order_acquire);

        // The audio thread only ever moves on to the latest result, so when it reads that one
        // the one it read before is free.
        if (latest != nullptr && latest.get() == used)
            held = latest;
        else if (used == nullptr)
            held.reset();
    }

    void runJob()
    {
        job.store (running, std::memory_order_relaxed);
        const auto file = path.toFile();

        const auto shouldStop = [this]
        {
            return exitRequested.load (std::memory_order_relaxed) || cancelRequested.load (std::memory_order_relaxed);
        };

        const auto limit = lengthLimit.load (std::memory_order_relaxed);
        auto result = cache->obtain (file, [&] { return decoder.decode (file, shouldStop, limit); }, shouldStop);

        // Another layer with a higher limit may have decoded it.
        if (result.sample != nullptr && result.sample->length > limit)
            result = { SampleDecoder::Outcome::tooLong, nullptr, result.sample->fileRate };

        switch (result.outcome)
        {
            case SampleDecoder::Outcome::decoded:    latest = std::move (result.sample); break;
            case SampleDecoder::Outcome::missing:    break;   // the previous sound plays on
            case SampleDecoder::Outcome::stopped:    break;   // nobody takes this job's result
            case SampleDecoder::Outcome::tooLong:
                recordTooLong (file, result.fileRate);
                latest.reset();
                break;
            case SampleDecoder::Outcome::unreadable: latest.reset(); break;
        }

        outcome.store ((int) result.outcome, std::memory_order_relaxed);
        published.store (latest.get(), std::memory_order_relaxed);

        // Under the mutex, so that an offline render waiting for this job cannot miss its end.
        {
            std::lock_guard<std::mutex> lock (mutex);
            job.store (idle, std::memory_order_release);
        }

        jobEnded.notify_all();
    }

    /** The record first, then the count: whoever sees the new count finds its file. */
    void recordTooLong (const juce::File& file, double fileRate)
    {
        std::lock_guard<std::mutex> lock (refusalMutex);
        lastRefusal.file = file;
        lastRefusal.fileRate = fileRate;
        lastRefusal.count = tooLongRefusals.load (std::memory_order_relaxed) + 1;
        tooLongRefusals.store (lastRefusal.count, std::memory_order_release);
    }

    // Audio thread -> loader.
    std::atomic<int> job { idle };
    std::atomic<bool> cancelRequested { false };
    std::atomic<bool> exitRequested { false };
    std::atomic<const DecodedSample*> inUse { nullptr };
    std::atomic<bool> inUseChanged { false };
    FixedPath path;   // written by the audio thread only while job is idle

    // Loader -> audio thread (read after seeing job idle).
    std::atomic<int> outcome { (int) SampleDecoder::Outcome::missing };
    std::atomic<const DecodedSample*> published { nullptr };
    std::atomic<int> tooLongRefusals { 0 };
    std::atomic<juce::int64> lengthLimit { SampleDecoder::maximumLength };

    // Loader -> the thread that tells the user (never the audio thread).
    mutable std::mutex refusalMutex;
    SampleLoader::TooLongRefusal lastRefusal;

    // Loader thread only.
    std::shared_ptr<const DecodedSample> latest;   // what the last job left the layer with
    std::shared_ptr<const DecodedSample> held;     // what the audio thread reads
    SampleDecoder decoder;
    std::shared_ptr<SampleCache> cache;
    std::shared_ptr<LoadRequestWatcher> watcher;

    // Waking and ending.
    std::mutex mutex;
    std::condition_variable wakeup, finishedSignal, jobEnded;
    bool signalled = false;
    bool finished = false;
};

//==============================================================================
SampleLoader::SampleLoader()
    : core (std::make_shared<Core>())
{
    // The thread owns a reference of its own: if it has to be left behind at shut-down, what
    // it works on stays alive until it returns.
    thread = std::thread ([c = core] { c->run(); });
}

SampleLoader::~SampleLoader()
{
    if (! stopped)
    {
        requestStop();
        waitUntil (juce::Time::getMillisecondCounter() + (juce::uint32) stopWaitMs);
    }
}

bool SampleLoader::isIdle() const noexcept
{
    return core->job.load (std::memory_order_acquire) == idle;
}

void SampleLoader::post (const FixedPath& path) noexcept
{
    core->path = path;
    core->cancelRequested.store (false, std::memory_order_relaxed);
    core->job.store (posted, std::memory_order_release);
    core->watcher->lookSoon();
}

void SampleLoader::cancel() noexcept
{
    core->cancelRequested.store (true, std::memory_order_relaxed);
}

SampleDecoder::Outcome SampleLoader::getOutcome() const noexcept
{
    return (SampleDecoder::Outcome) core->outcome.load (std::memory_order_relaxed);
}

const DecodedSample* SampleLoader::getResult() const noexcept
{
    return core->published.load (std::memory_order_relaxed);
}

void SampleLoader::markInUse (const DecodedSample* sample) noexcept
{
    core->inUse.store (sample, std::memory_order_release);
    core->inUseChanged.store (true, std::memory_order_release);
    core->watcher->lookSoon();   // so the sample read before is freed now, not at the next load
}

bool SampleLoader::waitUntilIdle (juce::uint32 deadlineMs)
{
    std::unique_lock<std::mutex> lock (core->mutex);
    return core->jobEnded.wait_for (lock, timeUntil (deadlineMs), [this] { return isIdle(); });
}

int SampleLoader::getTooLongRefusals() const noexcept
{
    return core->tooLongRefusals.load (std::memory_order_relaxed);
}

SampleLoader::TooLongRefusal SampleLoader::getLastTooLongRefusal() const
{
    std::lock_guard<std::mutex> lock (core->refusalMutex);
    return core->lastRefusal;
}

void SampleLoader::setLengthLimit (juce::int64 frames) noexcept
{
    core->lengthLimit.store (std::min (frames, SampleDecoder::maximumLength), std::memory_order_relaxed);
}

void SampleLoader::wake()
{
    core->wake();
}

void SampleLoader::requestStop() noexcept
{
    core->exitRequested.store (true, std::memory_order_release);
    core->wake();
}

bool SampleLoader::waitUntil (juce::uint32 deadlineMs)
{
    if (stopped)
        return true;

    stopped = true;
    requestStop();
    bool ended;

    {
        std::unique_lock<std::mutex> lock (core->mutex);
        ended = core->finishedSignal.wait_for (lock, timeUntil (deadlineMs), [this] { return core->finished; });
    }

    if (ended)
    {
        thread.join();
        return true;
    }

    pinThisLibrary();
    thread.detach();
    return false;
}

} // namespace orrin
