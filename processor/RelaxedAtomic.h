#pragma once

#include <atomic>

namespace orrin
{

/** A plain value that two threads may touch without a data race.

    The parameter ramps are written by whichever thread sets the parameter and advanced by
    the audio thread, with no lock. Each field only has to be seen whole, never in order with
    the others, so relaxed loads and stores are enough; on x86-64 they compile to plain moves.
    Unlike std::atomic it can be copied, so structs holding it stay copyable.
*/
template <typename Value>
class RelaxedAtomic
{
public:
    constexpr RelaxedAtomic (Value initial = Value()) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.load()) {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept { store (other.load()); return *this; }
    RelaxedAtomic& operator= (Value newValue) noexcept             { store (newValue); return *this; }

    operator Value() const noexcept                { return load(); }
    Value load() const noexcept                    { return value.load (std::memory_order_relaxed); }
    void store (Value newValue) noexcept           { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<Value> value;

    static_assert (std::atomic<Value>::is_always_lock_free, "the audio thread must never wait on a ramp field");
};

} // namespace orrin
