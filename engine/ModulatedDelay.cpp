#include "engine/ModulatedDelay.h"

namespace orrin
{

void ModulatedDelay::prepare (double newSampleRate) noexcept
{
    sine.setSampleRate ((float) newSampleRate);
    sine.setFrequency (2.0f);
    sampleRate = newSampleRate;

    // 2 ms with the single-precision constant: 88 samples at 44.1 kHz, 96 at 48 kHz.
    delayScale = (int) ((double) 0.002f * sampleRate);

    rateRamp.reset (sampleRate, 0.01);
    depthRamp.reset (sampleRate, 0.05);
    rateRamp.setTarget (rateHz);
    depthRamp.setTarget (depth);
}

} // namespace orrin
