#include "engine/SimpleCrusher.h"

namespace orrin
{

void SimpleCrusher::prepare (double sampleRate) noexcept
{
    bitsRamp.reset (sampleRate, 0.01);
    downsampleRamp.reset (sampleRate, 0.01);
    counter = 0;
    heldLeft = 0.0f;
    heldRight = 0.0f;

    bits = bitsFor (bitsRamp.getTarget());
    levels = (1 << bits) - 1;
    holdSamples = holdFor (downsampleRamp.getTarget());
}

} // namespace orrin
