#pragma once

#include <xmmintrin.h>

namespace murlo
{

/** Denormals flushed to zero and read as zero for the life of the object, and the caller's
    floating-point control word handed back after it: what juce::ScopedNoDenormals does on
    x86-64, inline. The render asks for it once per call, so the few out-of-line calls the
    library's takes are worth saving. */
class ScopedNoDenormals
{
public:
    ScopedNoDenormals() noexcept : saved (_mm_getcsr())   { _mm_setcsr (saved | flushBits); }

    // The whole word, exception flags raised meanwhile included, as juce::ScopedNoDenormals.
    ~ScopedNoDenormals() noexcept                            { _mm_setcsr (saved); }

    ScopedNoDenormals (const ScopedNoDenormals&) = delete;
    ScopedNoDenormals& operator= (const ScopedNoDenormals&) = delete;

    /** Flush to zero (bit 15) and denormals are zero (bit 6). */
    static constexpr unsigned int flushBits = 0x8040;

private:
    const unsigned int saved;
};

} // namespace murlo
