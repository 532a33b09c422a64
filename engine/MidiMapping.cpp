#include "engine/MidiMapping.h"

#include <algorithm>
#include <cmath>

namespace murlo::midimapping
{

double pitchBendSemitones (int wheelValue, double bendRange) noexcept
{
    // The wheel's centre (8192) is not exactly half of 16383, so rest gives a hair of bend;
    // that matches what the instrument has always done and keeps old sessions identical.
    return ((double) wheelValue * 2.0 / 16383.0 - 1.0) * bendRange;
}

float pitchFor (double lastNote, double bend) noexcept
{
    const auto semitones = std::clamp (lastNote - 60.0 + bend, -36.0, 36.0);
    return (float) (semitones / 36.0 * 0.5 + 0.5);
}

float cutoffFor (double lastNote, double bend) noexcept
{
    const auto hz = 440.0f * std::pow (2.0f, (float) ((lastNote + bend - 69.0) / 12.0));

    if (! (hz > 0.0f))
        return 0.0f;

    // ln 20 and ln 1000: the parameter's log range from 20 Hz to 20 kHz.
    return (std::log (hz) - 2.9957323f) / 6.9077549f;
}

std::optional<float> selectorFor (double lastNote, double bend, int enabledLayerCount,
                                  const std::array<int, 8>& selectorKeys) noexcept
{
    const auto distance = lastNote - 60.0;
    double position = 0.0;

    if (distance == 0.0 || enabledLayerCount <= 1)
    {
        position = 0.0;
    }
    else if (distance == 12.0)
    {
        position = 1.0;
    }
    else
    {
        if (distance < 0.0 || distance >= 12.0)
            return std::nullopt;

        const auto key = std::find (selectorKeys.begin(), selectorKeys.end(), (int) distance);

        if (key == selectorKeys.end() || (double) *key != distance)
            return std::nullopt;

        position = (double) (key - selectorKeys.begin()) / (double) (enabledLayerCount - 1);
    }

    return (float) std::clamp (position + bend, 0.0, 1.0);
}

} // namespace murlo::midimapping
