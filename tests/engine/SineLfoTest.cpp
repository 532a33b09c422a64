#include "engine/SineLfo.h"
#include "DspTestSignals.h"

#include <gtest/gtest.h>

namespace
{

using orrin::SineLfo;
using orrin::test::pi;

TEST (SineLfo, UnipolarSineFromThePhaseBeforeTheStep)
{
    SineLfo sine;
    sine.setSampleRate (48000.0f);
    sine.setFrequency (3.0f);

    // The phase is kept in single precision: follow the same float sum of steps.
    const float step = (float) (3.0 * 2.0 * pi / 48000.0);
    float phase = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        ASSERT_NEAR (sine.nextValue(), 0.5 * (1.0 + std::sin ((double) phase)), 1.0e-6) << n;
        phase += step;
        if (phase > (float) (2.0 * pi))
            phase -= (float) (2.0 * pi);
    }
}

TEST (SineLfo, QuarterCycleSteps)
{
    SineLfo sine;
    sine.setSampleRate (4.0f);
    sine.setFrequency (1.0f);

    const float expected[] = { 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f };
    for (const float e : expected)
        EXPECT_NEAR (sine.nextValue(), e, 1.0e-6f);
}

TEST (SineLfo, FrequencyFloorAndCeiling)
{
    SineLfo sine;
    sine.setSampleRate (48000.0f);

    for (const float hz : { 0.0f, -2.0f, std::nanf ("") })
    {
        sine.setFrequency (hz);
        EXPECT_EQ (sine.getFrequency(), 0.0001f) << hz;
    }

    sine.setFrequency (1.0e9f);
    for (int n = 0; n < 1000; ++n)
    {
        ASSERT_TRUE (std::isfinite (sine.nextValue()));
        ASSERT_LE (sine.getPhase(), 2.0f * (float) pi);
    }
}

} // namespace
