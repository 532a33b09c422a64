#include <gtest/gtest.h>

#include "engine/LoadRequestWatcher.h"

#include <atomic>
#include <chrono>
#include <thread>

// The watcher that wakes the layers' loaders for the audio thread: it looks only when asked,
// and a request it is asked about reaches the loader it concerns.

namespace
{
/** A loader as the watcher sees it: work announced through an atomic, woken by a call. */
struct FakeLoader : orrin::LoadRequestWatcher::Client
{
    bool hasWork() const noexcept override
    {
        looks.fetch_add (1);
        return work.load();
    }

    void wake() override
    {
        work.store (false);
        wakes.fetch_add (1);
    }

    bool wokenWithin (std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (wakes.load() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return wakes.load() > 0;
    }

    mutable std::atomic<int> looks { 0 };
    std::atomic<bool> work { false };
    std::atomic<int> wakes { 0 };
};

// Generous: only a broken wake takes this long, and then the test fails instead of hanging.
constexpr std::chrono::milliseconds patience { 10000 };

TEST (LoadRequestWatcherThreads, LooksOnlyWhenAskedSoAnIdleProcessSleeps)
{
    const auto watcher = orrin::LoadRequestWatcher::acquire();
    FakeLoader loader;
    watcher->add (loader);

    // Joining looks once, for work posted before the loader got there.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_LE (loader.looks.load(), 1);

    watcher->remove (loader);
}

TEST (LoadRequestWatcherThreads, WakesTheLoaderAskedAbout)
{
    const auto watcher = orrin::LoadRequestWatcher::acquire();
    FakeLoader idle, asked;
    watcher->add (idle);
    watcher->add (asked);

    // As the audio thread does: the work first, then the wait-free request to look.
    std::thread audio ([&] { asked.work.store (true); watcher->lookSoon(); });
    audio.join();

    EXPECT_TRUE (asked.wokenWithin (patience));
    EXPECT_EQ (idle.wakes.load(), 0);

    watcher->remove (asked);
    watcher->remove (idle);
}

TEST (LoadRequestWatcherThreads, WakesALoaderWhoseWorkCameBeforeItJoined)
{
    const auto watcher = orrin::LoadRequestWatcher::acquire();
    FakeLoader late;
    late.work.store (true);
    watcher->lookSoon();   // looked while the loader was not there yet

    watcher->add (late);

    EXPECT_TRUE (late.wokenWithin (patience));
    watcher->remove (late);
}
} // namespace
