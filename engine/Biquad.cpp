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

    switch (type)
    {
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
