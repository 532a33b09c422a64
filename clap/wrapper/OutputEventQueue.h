#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace murlo::clap
{

/** What the processor told the host about one parameter, waiting for the next process or
    flush call to deliver it as a CLAP output event. */
struct ParameterNotice
{
    enum class Kind : uint8_t { value, gestureBegin, gestureEnd };

    Kind kind = Kind::value;
    int parameterIndex = 0;
    float normalisedValue = 0.0f;
};

/** A bounded lock-free queue of parameter notices.

    Any thread may push (the editor on the message thread, the engine's MIDI mappings on the
    audio thread, a state load elsewhere); one thread at a time pops (process or flush). Every
    slot is allocated up front, so neither side ever allocates or blocks. Each slot carries a
    sequence number that tells producers and the consumer whose turn it is (a classic bounded
    ring for many producers).
*/
class OutputEventQueue
{
public:
    /** @param minimumCapacity rounded up to a power of two */
    explicit OutputEventQueue (size_t minimumCapacity)
    {
        capacity = 1;
        while (capacity < minimumCapacity)
            capacity <<= 1;

        slots = std::make_unique<Slot[]> (capacity);
        for (size_t i = 0; i < capacity; ++i)
            slots[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** Returns false when the queue is full; the notice is then dropped. */
    bool push (const ParameterNotice& notice) noexcept
    {
        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& slot = slots[position & (capacity - 1)];
            const auto sequence = slot.sequence.load (std::memory_order_acquire);
            const auto difference = (intptr_t) sequence - (intptr_t) position;

            if (difference == 0)
            {
                if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    slot.notice = notice;
                    slot.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = tail.load (std::memory_order_relaxed);
            }
        }
    }

    bool pop (ParameterNotice& notice) noexcept
    {
        auto position = head.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& slot = slots[position & (capacity - 1)];
            const auto sequence = slot.sequence.load (std::memory_order_acquire);
            const auto difference = (intptr_t) sequence - (intptr_t) (position + 1);

            if (difference == 0)
            {
                if (head.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    notice = slot.notice;
                    slot.sequence.store (position + capacity, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = head.load (std::memory_order_relaxed);
            }
        }
    }

    size_t getCapacity() const noexcept { return capacity; }

private:
    struct Slot
    {
        std::atomic<size_t> sequence { 0 };
        ParameterNotice notice;
    };

    size_t capacity = 0;
    std::unique_ptr<Slot[]> slots;
    alignas (64) std::atomic<size_t> tail { 0 };
    alignas (64) std::atomic<size_t> head { 0 };
};

} // namespace murlo::clap
