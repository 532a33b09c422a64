#include "engine/Biquad.h"

#include <algorithm>
#include <cmath>

namespace orrin
{

void Biquad::setCutoffHz (double hz) noexcept
{
    // Argument order sends NaN to the upper limit instead of into the tangent.
    cutoffHz = hz < 1.0 ? 1.0 : std::min (maxCutoffHz, hz);
    fcRamp.setTarget (cutoffHz / sampleRate);
}

void Biquad::setQ (double newQ) noexcept
{
    qSetting = newQ < 0.1 ? 0.1 : std::min (10.0, newQ);
    qRamp.setTarget (qSetting);
}

void Biquad::setPeakGainDb (double db) noexcept
{
    gainSettingDb = std::isfinite (db) ? std::clamp (db, -48.0, 48.0) : 0.0;
    gainRamp.setTarget (gainSettingDb);
}

void Biquad::applyTargets() noexcept
{
    fc = fcRamp.getTarget();
    q = qRamp.getTarget();
    peakGainDb = gainRamp.getTarget();
    calculateCoefficients();
}

void Biquad::calculateCoefficients() noexcept
{
    // Keeps the tangent away from its pole at half the sample rate and Q away from 0.
    fc = std::clamp (fc, 0.00000004, 0.49999999);
    q = std::clamp (q, 0.1, 10.0);

    const double k = std::tan (3.14159265358979323846 * fc);
    const double kk = k * k;
    const double n = 1.0 / (1.0 + k / q + kk);
    const double poleB1 = 2.0 * (kk - 1.0) * n;
    const double poleB2 = (1.0 - k / q + kk) * n;

    // The gain types are bilinear transforms of analogue sections whose numerator and
    // denominator trade places between boost and cut, so a cut of x dB undoes a boost of x dB.
    const double v = std::pow (10.0, std::abs (peakGainDb) / 20.0);
    const bool boost = peakGainDb >= 0.0;
    const double root2 = std::sqrt (2.0);
    const double root2V = std::sqrt (2.0 * v);

    // z-domain coefficients of (c2 s^2 + c1 s + c0) / (d2 s^2 + d1 s + d0) at this K,
    // normalised by the denominator's leading term.
    auto setFromAnalogue = [this, k, kk] (double c2, double c1, double c0, double d2, double d1, double d0)
    {
        const double norm = 1.0 / (d2 + d1 * k + d0 * kk);
        a0 = (c2 + c1 * k + c0 * kk) * norm;
        a1 = 2.0 * (c0 * kk - c2) * norm;
        a2 = (c2 - c1 * k + c0 * kk) * norm;
        b1 = 2.0 * (d0 * kk - d2) * norm;
        b2 = (d2 - d1 * k + d0 * kk) * norm;
    };

    switch (type)
    {
        case peak:
            // s^2 + (V/Q) s + 1 over s^2 + s/Q + 1: V at the cutoff, 1 at DC and Nyquist.
            if (boost)
                setFromAnalogue (1.0, v / q, 1.0, 1.0, 1.0 / q, 1.0);
            else
                setFromAnalogue (1.0, 1.0 / q, 1.0, 1.0, v / q, 1.0);
            return;

        case lowShelf:
            // s^2 + sqrt(2V) s + V over s^2 + sqrt(2) s + 1: V at DC, 1 at Nyquist.
            if (boost)
                setFromAnalogue (1.0, root2V, v, 1.0, root2, 1.0);
            else
                setFromAnalogue (1.0, root2, 1.0, 1.0, root2V, v);
            return;

        case highShelf:
            // V s^2 + sqrt(2V) s + 1 over s^2 + sqrt(2) s + 1: 1 at DC, V at Nyquist.
            if (boost)
                setFromAnalogue (v, root2V, 1.0, 1.0, root2, 1.0);
            else
                setFromAnalogue (1.0, root2, 1.0, v, root2V, 1.0);
            return;

        case lowPass:
            a0 = kk * n;
            a1 = 2.0 * a0;
            a2 = a0;
            break;

        case highPass:
            a0 = n;
            a1 = -2.0 * a0;
            a2 = a0;
            break;

        case bandPass:
            a0 = k / q * n;
            a1 = 0.0;
            a2 = -a0;
            break;

        case notch:
            a0 = (1.0 + kk) * n;
            a1 = 2.0 * (kk - 1.0) * n;
            a2 = a0;
            break;

        default:
            return;
    }

    b1 = poleB1;
    b2 = poleB2;
}

} // namespace orrin
