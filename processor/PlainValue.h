#pragma once

namespace orrin
{

/** A value with the same load/store face as RelaxedAtomic, for state that one thread owns.

    Lets a type be written once over its fields and instantiated either for sharing between
    threads (RelaxedAtomic) or for the audio thread alone, where plain fields let the
    compiler keep them in registers through a per-sample loop.
*/
template <typename Value>
class PlainValue
{
public:
    constexpr PlainValue (Value initial = Value()) noexcept : value (initial) {}

    PlainValue& operator= (Value newValue) noexcept { value = newValue; return *this; }

    operator Value() const noexcept          { return value; }
    Value load() const noexcept              { return value; }
    void store (Value newValue) noexcept     { value = newValue; }

private:
    Value value;
};

} // namespace orrin
