#include "engine/MultiModeFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orrin
{
namespace
{
    // Bits, not values: +0 and -0 (or two NaNs) can lead different ways.
    template <typename Value>
    bool sameBits (Value a, Value b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (Value)) == 0;
    }

    // Two ramps that get the same targets and advance together give the same values from
    // here on. Step and countdown only matter while a ramp runs; an idle one gives its
    // target, and its current value is where the next ramp starts.
    bool rampsMoveAlike (const LinearRamp& a, const LinearRamp& b) noexcept
    {
        if (a.length.load() != b.length.load() || ! sameBits (a.current.load(), b.current.load())
            || ! sameBits (a.target.load(), b.target.load()))
            return false;

        const auto running = a.isRamping();

        if (running != b.isRamping())
            return false;

        return ! running || (a.countdown.load() == b.countdown.load() && sameBits (a.step.load(), b.step.load()));
    }
} // namespace

void MultiModeFilter::prepare (double newSampleRate) noexcept
{
    // Same rate: keep running glides running (hosts re-prepare without a rate change).
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    maxCutoffHz = std::min (22000.0f, ((float) sampleRate - 2.0f) * 0.5f);

    cutoffRamp.reset (sampleRate, rampSeconds);
    resonanceRamp.reset (sampleRate, rampSeconds);
    bandGainRamp.reset (sampleRate, rampSeconds);

    const float target = cutoffRamp.getTarget();
    const float limited = std::max (0.0f, std::min (target, maxCutoffHz));
    cutoffHz = limited;

    if (limited != target)
        cutoffRamp.setCurrentAndTarget (limited);

    computeCoefficients (resonanceRamp.getTarget());
}

void MultiModeFilter::setCutoff (float hz) noexcept
{
    // Written so that NaN ends at the upper limit rather than reaching the tangent.
    const float limited = hz < 1.0f ? 1.0f : std::min (maxCutoffHz, hz);
    cutoffRamp.setTarget (limited);
}

void MultiModeFilter::setResonance (float resonance) noexcept
{
    const float limited = resonance < 0.0f ? 0.0f : std::min (1.0f, resonance);
    resonanceRamp.setTarget (limited);
}

void MultiModeFilter::setBandGain (float gain) noexcept
{
    // Below -1 the band would come back inverted; NaN ends at -1 too.
    const float limited = gain > -1.0f ? std::min (16.0f, gain) : -1.0f;
    bandGainRamp.setTarget (limited);
}

void MultiModeFilter::computeCoefficients (float resonance) noexcept
{
    // q and r depend on the resonance alone, which mostly stands still while the cutoff
    // glides every frame: the same bits give the same two quotients, so they are kept.
    if (! resonanceOfQ.has || ! sameBits (resonance, resonanceOfQ.value))
    {
        // Resonance 1 gives q = inf and r = 0 exactly: an undamped but finite filter.
        q = (float) (1.0 / ((1.0 - (double) resonance) * 2.0));
        r = 1.0f / (q * 2.0f);
        resonanceOfQ = { true, resonance };
    }

    g = std::tan (3.14159265358979323846f * cutoffHz / (float) sampleRate);
}

void MultiModeFilter::processStereo (float* left, float* right, int numSamples) noexcept
{
    // Only the audio thread moves the ramps (other threads just read the targets), so ramps
    // that are idle now stay idle for the block: the coefficients are fixed and the states
    // can live in locals, which the output stores cannot alias.
    // A gliding band boost moves per frame too, so it takes the per-frame path below.
    const auto bandGainMoves = type == bandBoost && bandGainRamp.isRamping();

    if (! cutoffRamp.isRamping() && ! resonanceRamp.isRamping() && ! bandGainMoves)
    {
        float leftState1 = s1[0], leftState2 = s2[0], rightState1 = s1[1], rightState2 = s2[1];

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = filter (left[i], g, r, leftState1, leftState2);
            right[i] = filter (right[i], g, r, rightState1, rightState2);
        }

        s1[0] = leftState1;
        s2[0] = leftState2;
        s1[1] = rightState1;
        s2[1] = rightState2;
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        advanceControls();

        left[i] = filterSample (left[i], 0, g, r);
        right[i] = filterSample (right[i], 1, g, r);
    }
}

bool MultiModeFilter::controlsMatch (const MultiModeFilter& other) const noexcept
{
    return sameBits (sampleRate, other.sampleRate) && sameBits (maxCutoffHz, other.maxCutoffHz)
        && sameBits (cutoffHz, other.cutoffHz) && sameBits (q, other.q) && sameBits (r, other.r)
        && sameBits (g, other.g)
        && rampsMoveAlike (cutoffRamp, other.cutoffRamp) && rampsMoveAlike (resonanceRamp, other.resonanceRamp);
}

void MultiModeFilter::copyControlsFrom (const MultiModeFilter& other) noexcept
{
    cutoffHz = other.cutoffHz;
    q = other.q;
    r = other.r;
    resonanceOfQ = other.resonanceOfQ;
    g = other.g;
    cutoffRamp = other.cutoffRamp;
    resonanceRamp = other.resonanceRamp;
}

} // namespace orrin
