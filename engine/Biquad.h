#pragma once

#include "processor/LinearRampDouble.h"

namespace orrin
{

/** Second-order filter coefficients for the editor's filter-response display.

    Never runs audio: it turns a type, a cutoff and a Q into the normalised coefficients of
    H(z) = (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2), all in double precision.
    The setters only move the ramp targets; applyTargets() copies them into fc, q and the
    peak gain and recomputes, which is what the display does before it draws. The ramps are
    never advanced. Types 0 low-pass, 1 high-pass, 2 band-pass, 3 notch, and three that use
    the peak gain: 4 peak (the gain at the cutoff, unity far from it), 5 low shelf (the gain
    below the cutoff) and 6 high shelf (the gain above it), each boosting or cutting
    symmetrically; any other type leaves the coefficients as they were. The sample rate stays 44100 and the cutoff limit
    22000 Hz, whatever the audio runs at.
*/
class Biquad
{
public:
    enum Type
    {
        lowPass  = 0,
        highPass = 1,
        bandPass = 2,
        notch    = 3,
        peak     = 4,
        lowShelf = 5,
        highShelf = 6
    };

    /** Starts at the defaults without computing coefficients (a0 = 1, the rest 0). */
    Biquad() noexcept = default;

    /** Stores the type and recomputes the coefficients at once. */
    void setType (int newType) noexcept     { type = newType; calculateCoefficients(); }
    int getType() const noexcept            { return type; }

    /** Cutoff in Hz, 1 Hz at least and maxCutoffHz at most; moves the fc target. */
    void setCutoffHz (double hz) noexcept;
    double getCutoffHz() const noexcept     { return cutoffHz; }

    /** Q limited to 0.1..10; moves the q target. */
    void setQ (double newQ) noexcept;
    double getQSetting() const noexcept     { return qSetting; }

    /** Gain of the peak and shelf types in dB, limited to -48..48 (not finite: 0); moves the gain target. */
    void setPeakGainDb (double db) noexcept;

    /** Copies the three targets into fc, q and peak gain, then recomputes the coefficients. */
    void applyTargets() noexcept;

    /** Computes a0..b2 from fc, q and the peak gain, limiting fc and q first. */
    void calculateCoefficients() noexcept;

    double getA0() const noexcept           { return a0; }
    double getA1() const noexcept           { return a1; }
    double getA2() const noexcept           { return a2; }
    double getB1() const noexcept           { return b1; }
    double getB2() const noexcept           { return b2; }

    /** Cutoff as a fraction of the sample rate, and Q, as last used for the coefficients. */
    double getFc() const noexcept           { return fc; }
    double getQ() const noexcept            { return q; }
    double getPeakGainDb() const noexcept   { return peakGainDb; }
    double getGainSettingDb() const noexcept { return gainSettingDb; }

    const LinearRampDouble& getFcRamp() const noexcept   { return fcRamp; }
    const LinearRampDouble& getQRamp() const noexcept    { return qRamp; }
    const LinearRampDouble& getGainRamp() const noexcept { return gainRamp; }

    double getMaxCutoffHz() const noexcept  { return maxCutoffHz; }
    double getSampleRate() const noexcept   { return sampleRate; }

private:
    int type = lowPass;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
    double fc = 0.49990022675736963;    // cutoff / sample rate
    double q = 0.707;
    double peakGainDb = 0.0;
    double cutoffHz = 20000.0;
    double qSetting = 0.707;
    double gainSettingDb = 0.0;
    LinearRampDouble fcRamp { 44100.0, 0.49990022675736963, 0.49990022675736963, 441 };
    LinearRampDouble qRamp { 44100.0, 0.707, 0.707, 441 };
    LinearRampDouble gainRamp { 44100.0, 0.0, 0.0, 441 };
    double maxCutoffHz = 22000.0;
    double sampleRate = 44100.0;
};

} // namespace orrin
