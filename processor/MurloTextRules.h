#pragma once

#include <juce_core/juce_core.h>

/** The text rules written for single parameters. They show the normalised value v (not
    limited: a host may ask for any number) and parse back to a normalised value.
*/
namespace murloText
{
    /** "+1.50x" / "-18.00st" / "off" at the centre; semitones (±36) when `pitchUnit` is not 0,
        else a factor (±3). */
    juce::String pitchText (float v, int pitchUnit);
    float pitchParse (const juce::String& text, int pitchUnit);

    /** "24Bit" at 0 down to "2Bit" at 1; typed bit depths are held to 2..24. */
    juce::String bitsText (float v);
    float bitsParse (const juce::String& text);

    /** "1x" at 0 up to "50x" at 1. */
    juce::String downsampleText (float v);
    float downsampleParse (const juce::String& text);

    /** Whole degrees, "0°" to "360°". */
    juce::String phaseText (float v);
    float phaseParse (const juce::String& text);

    /** Seconds over 0..4 with one decimal, "1.0sec". */
    juce::String timeText (float v);
    float timeParse (const juce::String& text);

    /** "Trip Speed": note values ("64 BARS" .. "1/32") while synced, else hertz on a
        logarithmic law from 0.001 Hz to 10 Hz ("0.100 Hz"). */
    juce::String tripSpeedText (float v, bool synced);
    float tripSpeedParse (const juce::String& text, bool synced);

    /** The 23 note values of the synced "Trip Speed", slowest first. */
    const juce::StringArray& tripSyncTexts();
} // namespace murloText
