#pragma once

namespace murlo
{

/** "Trip" rate arithmetic: the free rate law and the note divisions locked to the host tempo. */
namespace triptempo
{
    /** The division index 0..22 chosen by a normalised "Trip Speed" (ties round to even). */
    int divisionIndex (float speedNormalised) noexcept;

    /** Length of division @p index in bars; unknown indexes fall back to an eighth. */
    double divisionInBars (int index) noexcept;

    /** LFO frequency for one division cycle at the host tempo and time signature.
        Non-positive tempos count as 120 bpm and signature parts below 1 as 4.
    */
    double syncedFrequency (double bpm, int numerator, int denominator, float speedNormalised) noexcept;

    /** Free-running rate: 10^(4v - 3) Hz, never below 0.001 Hz. */
    float freeFrequency (float speedNormalised) noexcept;

    /** Phase offset in radians that "Trip Phase" adds when the LFO follows the host position. */
    float phaseOffset (float phaseNormalised) noexcept;
}

} // namespace murlo
