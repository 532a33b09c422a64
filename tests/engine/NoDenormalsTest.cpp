#include "engine/NoDenormals.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

namespace
{
// A product whose exact value is denormal: flushed to zero when flushing is on.
float denormalProduct()
{
    volatile float small = 1.0e-30f, factor = 1.0e-10f;
    return small * factor;
}

// A denormal input read as zero when denormals-are-zero is on.
bool denormalReadsAsZero()
{
    volatile float denormal = 1.0e-40f;
    return denormal * 1.0f == 0.0f;
}
} // namespace

// Whatever the caller had set, the render's scope flushes denormals both ways and the caller
// gets its own control word back, bit for bit (flags raised inside included).
TEST (NoDenormals, FlushesInsideAndHandsTheCallersControlWordBack)
{
    const auto original = _mm_getcsr();

    for (const unsigned int callerBits : { 0u, 0x8000u, 0x0040u, 0x8040u })
    {
        SCOPED_TRACE (callerBits);
        const auto caller = (original & ~murlo::ScopedNoDenormals::flushBits) | callerBits;
        _mm_setcsr (caller);

        {
            murlo::ScopedNoDenormals noDenormals;
            EXPECT_EQ (denormalProduct(), 0.0f);
            EXPECT_TRUE (denormalReadsAsZero());
        }

        EXPECT_EQ (_mm_getcsr(), caller);

        if (callerBits == 0)
        {
            EXPECT_NE (denormalProduct(), 0.0f);
            EXPECT_FALSE (denormalReadsAsZero());
        }
    }

    _mm_setcsr (original);
}
