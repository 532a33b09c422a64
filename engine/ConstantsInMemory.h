#pragma once

namespace murlo
{

/** The same pointer, with the compiler no longer knowing what it points to.

    Vector constants of a loop are otherwise each built once per call (a load and a
    broadcast) and, past the sixteen registers, copied to the stack and back: some two
    to four instructions apiece before the loop starts, which a 32-frame call pays in full.
    Read through this pointer, they stay in memory and the loop's arithmetic takes them as
    memory operands, for no instruction of their own. The empty statement emits no code. */
template <typename T>
inline const T* constantsInMemory (const T* table) noexcept
{
    asm ("" : "+r" (table));
    return table;
}

} // namespace murlo
