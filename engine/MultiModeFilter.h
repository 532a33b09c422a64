#pragma once

#include <algorithm>
#include <cmath>

#include "processor/LinearRamp.h"

namespace orrin
{

/** Two-channel state-variable filter in the trapezoidal (TPT) form with a selectable output.

    One set of coefficients (g, r) serves both channels; each channel keeps its two
    integrator states. Cutoff and resonance glide over linear ramps; the tangent is only
    recomputed while a ramp runs, once per stereo frame, when channel 0 is processed. So
    feed each frame as channel 0 then channel 1: channel 1 alone never moves the ramps.

    Resonance 1 removes all damping (r = 0): the filter then rings at its cutoff without
    decay, which is what the "Trip" modulation may drive it into; it stays finite.
    Outputs: 0 low-pass, 1 band-pass, 2 high-pass, 3 unit-gain band-pass, 4 band boost,
    5 notch, 6 notch with doubled depth, 7 low minus high; every other value gives silence
    while the states keep running. The band boost adds the unit-gain band, scaled by a third
    gliding gain, to the input: at the cutoff the level is 1 + gain (1 passes the input
    raised 6 dB there, 0 passes it unchanged, -1 is the notch).
*/
class MultiModeFilter
{
public:
    enum Output
    {
        lowPass          = 0,
        bandPass         = 1,
        highPass         = 2,
        unitBandPass     = 3,
        bandBoost        = 4,
        notch            = 5,
        wideNotch        = 6,
        lowMinusHigh     = 7
    };

    MultiModeFilter() noexcept = default;

    /** Re-times the ramps for a new rate and limits the cutoff; the same rate again does nothing. */
    void prepare (double newSampleRate) noexcept;

    /** Selects the output; takes effect with the next sample. */
    void setType (int newType) noexcept       { type = newType; }
    int getType() const noexcept              { return type; }

    /** Glides the cutoff to hz limited to 1..maxCutoffHz. */
    void setCutoff (float hz) noexcept;
    float getCutoffTarget() const noexcept    { return cutoffRamp.getTarget(); }
    float getCutoff() const noexcept          { return cutoffHz; }

    /** Glides the resonance to a value limited to 0..1. */
    void setResonance (float resonance) noexcept;
    float getResonanceTarget() const noexcept { return resonanceRamp.getTarget(); }

    /** Glides the band boost's gain (output 4) to a value limited to -1..16. It moves once
        per frame, on channel 0, while output 4 is selected; the other outputs ignore it. */
    void setBandGain (float gain) noexcept;
    float getBandGainTarget() const noexcept  { return bandGainRamp.getTarget(); }
    float getBandGain() const noexcept        { return bandGainRamp.getCurrent(); }

    /** Upper cutoff limit: 22 kHz, or just under half the rate at low rates. */
    float getMaxCutoff() const noexcept       { return maxCutoffHz; }
    double getSampleRate() const noexcept     { return sampleRate; }

    /** Coefficients in use: integrator gain, damping (1 - resonance) and Q. */
    float getG() const noexcept               { return g; }
    float getR() const noexcept               { return r; }
    float getQ() const noexcept               { return q; }

    /** Clears the integrator states of both channels. */
    void reset() noexcept                     { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    /** Every state is below 1e-15 in size (300 dB down): silence in gives silence out, once
        reset() has cleared what is left. A decaying filter can sit at tiny values that
        rounding keeps from ever reaching zero. */
    bool isAtRest() const noexcept
    {
        constexpr float tiny = 1.0e-15f;
        return std::abs (s1[0]) < tiny && std::abs (s1[1]) < tiny && std::abs (s2[0]) < tiny && std::abs (s2[1]) < tiny;
    }

    /** Filters one sample of channel 0 or 1 (any other channel uses channel 1's states). */
    float processSample (float input, int channel) noexcept
    {
        if (channel == 0)
            advanceControls();

        return filterSample (input, channel, g, r);
    }

    /** The two halves of processSample, for callers that compute a run of coefficients
        before filtering it (so the tangent calls stay out of the filter loop):
        advanceControls() is channel 0's part, one frame of the ramps and the coefficients
        they give; filterSample() filters with the given integrator gain and damping (and,
        on channel 0, moves the band boost's gain one frame). */
    void advanceControls() noexcept
    {
        if (cutoffRamp.isRamping() || resonanceRamp.isRamping())
            updateCoefficients();
    }

    float filterSample (float input, int channel, float gain, float damping) noexcept
    {
        if (channel == 0 && type == bandBoost && bandGainRamp.isRamping())
            bandGainRamp.next();

        const int ch = channel == 0 ? 0 : 1;
        return filter (input, gain, damping, s1[ch], s2[ch]);
    }

    /** Filters a stereo block in place; nothing happens for numSamples of 0 or less. */
    void processStereo (float* left, float* right, int numSamples) noexcept;

    /** True when the coefficients stand still: no cutoff or resonance glide, and no band
        gain glide that the selected output would hear. */
    bool isSettled() const noexcept
    {
        return ! cutoffRamp.isRamping() && ! resonanceRamp.isRamping() && ! (type == bandBoost && bandGainRamp.isRamping());
    }

    /** first.processStereo() and then second.processStereo() over one block, both stages
        running side by side (the 4-pole types), with the same result. */
    static void processStereoInSeries (MultiModeFilter& first, MultiModeFilter& second,
                                       float* left, float* right, int numSamples) noexcept;

    //==============================================================================
    // Runs of per-frame coefficients, for a cutoff or resonance that moves every frame.

    /** The longest run advanceControlsRun() takes. */
    static constexpr int maxRunLength = 64;

    /** For each frame of a run: setCutoff (cutoffTargets[i]) and setResonance
        (resonanceTargets[i]) where those are given (null: no new target), then
        advanceControls(), writing the integrator gain and damping in use to gains[i] and
        dampings[i]. The tangents come from an own approximation, evaluated for the whole
        run at once, that gives the correctly rounded float nearly always (a last-bit step
        from the library's now and then). n is 1..maxRunLength.
        Returns true when nothing moved: every frame's gain and damping are then getG() and
        getR() (which a caller may filter with as fixed coefficients); false tells nothing. */
    bool advanceControlsRun (const float* cutoffTargets, const float* resonanceTargets,
                             float* gains, float* dampings, int n) noexcept;

    /** filterSample() on both channels of each frame, through first with gains1[i] and
        dampings1[i] and then, when second is given, through second with gains2[i] and
        dampings2[i]. Both stages must have one output, and no band gain gliding. */
    static void filterRunInSeries (MultiModeFilter& first, const float* gains1, const float* dampings1,
                                   MultiModeFilter* second, const float* gains2, const float* dampings2,
                                   float* left, float* right, int numSamples) noexcept;

    /** filterRunInSeries() for a run whose coefficients stand still: every frame through
        first with gain1 and damping1 and then, when second is given, through second with
        gain2 and damping2. */
    static void filterFixedInSeries (MultiModeFilter& first, float gain1, float damping1,
                                     MultiModeFilter* second, float gain2, float damping2,
                                     float* left, float* right, int numSamples) noexcept;

    //==============================================================================
    // Two stages in series that get the same targets (the 4-pole types) compute the same
    // coefficients, tangent included; these let the second one borrow them.

    /** True when this stage, given the same targets and frames as other from now on, would
        compute exactly other's coefficients: same rate and limit, the same coefficients in
        use, and ramps that move alike (the same bits wherever they can matter). */
    bool controlsMatch (const MultiModeFilter& other) const noexcept;

    // A stage whose controls matched other's and got the same targets since can filter with
    // other's coefficients (filterSample with other.getG() and other.getR()) while its own
    // ramps stand still; copyControlsFrom() then brings them to where they would be.

    /** Takes over other's ramps and coefficients after a run on other's coefficients. */
    void copyControlsFrom (const MultiModeFilter& other) noexcept;

private:
    /** Both channels frame by frame through filterSample(), first and then second, when a
        band gain glides (it moves per frame with channel 0) or the stages differ in type;
        coefficients (i) gives frame i's { gain1, damping1, gain2, damping2 }. Returns false,
        having touched nothing, when the kernels can take the run. */
    template <typename Coefficients>
    static bool filterFrameByFrameIfNeeded (MultiModeFilter& first, MultiModeFilter* second, Coefficients&& coefficients,
                                            float* left, float* right, int numSamples) noexcept;

    // Advances both ramps one sample and derives q, r and g from them.
    void updateCoefficients() noexcept
    {
        cutoffHz = cutoffRamp.next();
        computeCoefficients (resonanceRamp.next());
    }

    void computeCoefficients (float resonance) noexcept;

    // advanceControlsRun() for a run where only the cutoff gets targets (the resonance
    // standing still): the glide with the tangents' arguments and the tangents of every
    // frame's cutoff. Tells whether those served every frame: each moved, and each argument
    // within the own tangent's range. Only when they did not does it fill in moved.
    bool glideCutoffRun (PlainLinearRamp& cutoff, float resonance, const float* cutoffTargets,
                         double inverseRate, double* arguments, bool* moved, float* dampings,
                         float* gains, int n) noexcept;

    // Whether every target of a run, limited, is the cutoff's target now.
    bool cutoffTargetsRepeat (const float* cutoffTargets, int n) const noexcept;

    // The tangents of a run's arguments, then finishTangents().
    void tangentsOfRun (const double* arguments, const bool* moved, bool everyFrameMoved, float* gains, int n) noexcept;

    // Unless the tangents served every frame: frames that did not move take the gain before
    // them, arguments past the own tangent's range the library's tangent. Then g is the last.
    void finishTangents (const double* arguments, const bool* moved, bool allServed, float* gains, int n) noexcept;

    // q and r for a resonance, kept while the resonance keeps its bits.
    void updateDamping (float resonance) noexcept;

    float limitedCutoff (float hz) const noexcept
    {
        // Written so that NaN ends at the upper limit rather than reaching the tangent.
        return hz < 1.0f ? 1.0f : std::min (maxCutoffHz, hz);
    }

    static float limitedResonance (float resonance) noexcept
    {
        return resonance < 0.0f ? 0.0f : std::min (1.0f, resonance);
    }

    // The stereo kernels see the filter's fields.
    friend struct MultiModeFilterKernels;

    float filter (float x, float g, float r, float& state1, float& state2) const noexcept
    {
        // The trapezoidal integrators as increments: with u = x - (2r + g) s1 - s2 and
        // hp = u / (1 + 2rg + g^2), s1 gains 2g hp and s2 gains 2g bp = 2g s1 + 2g^2 hp.
        // Both increments come from u by one product, so a sample's dependency chain is
        // short (no division on it); the outputs are the states' midpoints.
        const float twoR = 2.0f * r;
        const float twoG = 2.0f * g;
        const float d = 1.0f / (1.0f + twoR * g + g * g);
        const float k = twoG * d;
        const float u = (x - state2) - (twoR + g) * state1;
        const float s1 = state1, s2 = state2;
        state1 = s1 + k * u;
        state2 = (s2 + twoG * s1) + (k * g) * u;
        const float hp = u * d;
        const float bp = 0.5f * (s1 + state1);
        const float lp = 0.5f * (s2 + state2);

        switch (type)
        {
            case lowPass:       return lp;
            case bandPass:      return bp;
            case highPass:      return hp;
            case unitBandPass:  return twoR * bp;
            case bandBoost:     return x + twoR * bp * bandGainRamp.getCurrent();
            case notch:         return x - twoR * bp;
            case wideNotch:     return x - 2.0f * twoR * bp;
            case lowMinusHigh:  return lp - hp;
            default:            return 0.0f;
        }
    }

    int type = lowPass;
    float cutoffHz = 1000.0f;
    float q = 1.0f;
    double sampleRate = 44100.0;
    float g = 1.0f;                 // tan (pi x cutoff / rate)
    float r = 1.0f;                 // damping, 1 / (2q)
    struct { bool has; float value; } resonanceOfQ { false, 0.0f };   // the resonance q and r were computed from
    float s1[2] = { 0.0f, 0.0f };   // first integrator, per channel
    float s2[2] = { 0.0f, 0.0f };   // second integrator, per channel
    LinearRamp cutoffRamp { 44100.0, 0.01f, 0.01f, 441 };
    LinearRamp resonanceRamp { 44100.0, 0.01f, 0.01f, 441 };
    LinearRamp bandGainRamp { 44100.0, 1.0f, 1.0f, 441 };   // output 4 only; idle, current is the target
    float maxCutoffHz = 22000.0f;
    double rampSeconds = 0.01;      // exactly 10 ms: 441 samples at 44.1 kHz, 480 at 48 kHz
};

} // namespace orrin
