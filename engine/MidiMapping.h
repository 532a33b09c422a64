#pragma once

#include <array>
#include <optional>

namespace murlo
{

/** The three MIDI mappings: pitch-wheel and note-on turned into normalised parameter values.

    Kept free of the processor so the arithmetic (note 60 is "no transpose", note 69 is
    440 Hz, the white keys above middle C pick the enabled layers) can be checked on its own.
*/
namespace midimapping
{
    /** Semitones for a 14-bit wheel value; full travel spans +/- bendRange. */
    double pitchBendSemitones (int wheelValue, double bendRange) noexcept;

    /** Normalised "Pitch": the note's distance from middle C plus the bend, within +/- 36 st. */
    float pitchFor (double lastNote, double bend) noexcept;

    /** Normalised "Filter Cutoff": the note's frequency on the 20 Hz..20 kHz log scale.
        May fall outside 0..1; the parameter limits it.
    */
    float cutoffFor (double lastNote, double bend) noexcept;

    /** Normalised "Selector" for a note, or nothing when the note selects no layer
        (a black key or a note outside middle C to the C above).
    */
    std::optional<float> selectorFor (double lastNote, double bend, int enabledLayerCount,
                                      const std::array<int, 8>& selectorKeys) noexcept;
}

} // namespace murlo
