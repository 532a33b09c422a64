#pragma once

#include "processor/MurloProcessor.h"
#include "engine/DriftGainFollower.h"
#include "engine/DriftRandom.h"
#include "engine/InterleavedGains.h"
#include "engine/RampChunk.h"

#include <emmintrin.h>

namespace murlo
{
/** A chunk of the drift gains, left and right interleaved: each sample's targets from two
    draws of the shared generator, the oscillators' wobble (wobble (k): left and right in
    lanes 0 and 1) and the amount. The draws, the wobble and the targets are made inside the
    followers' loop: their chains then run side by side with the gains' chain instead of one
    after another. beside (i) runs at the start of sample i (see StereoTargetFollower). */
template <typename Wobble, typename Amount, typename Beside>
void followDriftChunk (InlineRandomPairs& random, StereoTargetFollower& gains, Amount&& amount,
                       Wobble&& wobble, float* interleaved, int n, Beside&& beside) noexcept
{
    const InlineRandomPairs::Scale scale (_mm_setr_ps (0.0096f, 0.0088f, 0.0f, 0.0f));   // each side's depth

    auto nextTarget = [&] (int k)
    {
        const auto draws = random.nextScaledFloatPair (scale);
        return _mm_sub_ps (_mm_set1_ps (1.0f), _mm_mul_ps (_mm_add_ps (draws, wobble (k)), amount (k)));
    };

    gains.followFrom (nextTarget, interleaved, n, beside);
}

} // namespace murlo

/** One chunk of drift gains (at most renderChunkSize samples), exactly as applyDrift works
    them out, with beside (i) run at the start of each sample i. Returns false, having
    touched nothing and run nothing, when the oscillators cannot run as a pair. */
template <typename Beside>
bool MurloProcessor::followDriftGains (float* interleaved, int numSamples, Beside&& beside)
{
    jassert (numSamples <= murlo::renderChunkSize);

    if (! orrin::WavetableLfo::UnipolarRandomPair::canRun (driftLfoLeft, driftLfoRight))
        return false;

    murlo::InlineRandomPairs random (driftRandom);
    murlo::TargetFollower gainLeft (driftGainLeft), gainRight (driftGainRight);
    murlo::StereoTargetFollower gains (gainLeft, gainRight);
    orrin::WavetableLfo::UnipolarRandomPair wobbles (driftLfoLeft, driftLfoRight);
    auto wobble = [&wobbles] (int) { return wobbles.next(); };

    if (driftAmount.isRamping())
    {
        float amounts[murlo::renderChunkSize];
        murlo::readRamp (driftAmount, amounts, numSamples);
        murlo::followDriftChunk (random, gains, [&amounts] (int k) { return _mm_set1_ps (amounts[k]); },
                                 wobble, interleaved, numSamples, beside);
    }
    else
    {
        const auto amount = _mm_set1_ps (driftAmount.getTarget());
        murlo::followDriftChunk (random, gains, [amount] (int) { return amount; }, wobble, interleaved, numSamples, beside);
    }

    wobbles.finish();
    gainLeft.writeBack (driftGainLeft);
    gainRight.writeBack (driftGainRight);
    random.writeBack (driftRandom);
    return true;
}
