#include <gtest/gtest.h>

#include "engine/WakeSignal.h"

#include <poll.h>

#include <atomic>
#include <thread>

// The wake the audio thread gives a sleeping thread or the message loop: it must never be lost,
// and a sleeper that has taken it must sleep again.

namespace
{
bool isReadable (const orrin::WakeSignal& signal, int waitMs = 0)
{
    pollfd readable { signal.getDescriptor(), POLLIN, 0 };
    return poll (&readable, 1, waitMs) > 0;
}

TEST (WakeSignal, IsReadableFromSignalUntilTaken)
{
    orrin::WakeSignal signal;
    ASSERT_GE (signal.getDescriptor(), 0);
    EXPECT_FALSE (isReadable (signal));

    signal.signal();
    signal.signal();   // raised twice before the sleeper looks: one wake
    EXPECT_TRUE (isReadable (signal));
    signal.wait();     // returns at once

    signal.take();
    EXPECT_FALSE (isReadable (signal)) << "taken, the sleeper sleeps again";

    signal.signal();
    EXPECT_TRUE (isReadable (signal)) << "a signal after the take wakes once more";
}

// A producer announces numbered work with a signal each time; the sleeper takes the signal
// before it reads how far the work has got. Whatever the interleaving, it always sees the
// last number: a lost wake would leave it asleep, which the long poll below turns into a
// failure instead of a hang.
TEST (WakeSignalThreads, NoAnnouncedWorkIsMissed)
{
    constexpr int rounds = 20000;
    orrin::WakeSignal signal;
    std::atomic<int> posted { 0 };

    std::thread producer ([&]
    {
        for (int i = 1; i <= rounds; ++i)
        {
            posted.store (i, std::memory_order_relaxed);
            signal.signal();
        }
    });

    int seen = 0;

    while (seen < rounds)
    {
        if (! isReadable (signal, 10000))
            break;

        signal.take();
        seen = posted.load (std::memory_order_relaxed);
    }

    producer.join();
    EXPECT_EQ (seen, rounds);
}
} // namespace
