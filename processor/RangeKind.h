#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace orrin
{

/** The numbered value mappings of the continuous parameters. Each kind fixes the law between
    the normalised 0..1 a host sees and the plain value, and the way the plain value is shown
    and typed. Kinds 0, 1, 8, 9 and 10 have fixed ranges and ignore the min and max given.
*/
enum RangeKind : int
{
    percentKind = 0,          // 0..1, "42%"
    bipolarPercentKind,       // 0..1 around 0.5, "+20%" / "-20%" / "off"
    gainKind,                 // linear gain, square law below unity, shown in dB ("-inf" at 0)
    decibelKind,              // linear gain on a logarithmic law, shown in dB
    frequencyKind,            // hertz on a logarithmic law, "632Hz" / "2.5kHz"
    quarticFrequencyKind,     // hertz on a fourth-power law
    linearKind,               // min..max, "+1.5" / "-1.5"
    squareLawKind,            // min..max on a square law, "1.5"
    panKind,                  // -100..100, "30L" / "Center" / "30R"
    widthKind,                // 0..1, "mono" / "off" / "wide" / "42%"
    signedWithOffKind,        // -100..100, "+30" / "-30" / "off"
    numRangeKinds
};

/** Shows a plain value (the normalised value and the maximum length ride along for the rules
    that want them; no rule of ours cuts its text). */
using ValueToText = std::function<juce::String (float plainValue, float normalisedValue, int maximumLength)>;

/** Reads a typed text back into a plain value; never fails (a text without a number reads 0). */
using TextToValue = std::function<float (const juce::String& text)>;

/** The range of a kind, with interval 0 and skew 1. Kinds 11 and above are not ours: they
    get the plain linear law over min..max so that a stray number still gives a usable range. */
juce::NormalisableRange<float> createRange (int kind, float minValue, float maxValue);

/** The kind's plain-value-to-text rule (linear kinds' rule for unknown kinds). */
ValueToText kindValueToText (int kind);

/** The kind's text-to-plain-value rule (the number as typed for unknown kinds). */
TextToValue kindTextToValue (int kind);

/** 20 log10 (x) with 1 decimal and " dB"; -100 is the floor and stands for silence too. */
juce::String decibelText (float gain);

/** The gain of a decibel text: 10^(p / 20) above -100 dB, else 0. */
float decibelParse (const juce::String& text);

/** "20.0kHz" above 999 Hz, "632Hz" from 20 Hz, "12.50Hz" below 20 Hz, "0.050Hz" below 0.1 Hz. */
juce::String frequencyText (float hertz);

/** The hertz of a frequency text; a lower-case "k" anywhere multiplies by 1000 ("2.5kHz"). */
float frequencyParse (const juce::String& text);

} // namespace orrin
