#pragma once

#include <juce_core/juce_core.h>

namespace orrin::numberText
{

/** y converted toward zero to an integer, in decimal ("-0.7" gives "0", "12.9" gives "12").
    Values beyond the 64-bit range are held at its ends and NaN reads as 0, so a host that
    asks for the text of any number gets a text and never undefined behaviour.
*/
juce::String truncated (double y);

/** y with exactly `decimals` digits after the point: |y| x 10^decimals + 0.5 truncated, so
    halves round away from zero, and a minus sign for every negative y, also when all the
    digits are 0 ("-0.0"). This is the look the instrument's texts have always had, so it is
    written out here instead of trusting the standard library's rounding.
*/
juce::String fixed (double y, int decimals);

/** The number at the start of a text, as the framework reads it (leading sign and blanks
    accepted, reading stops at the first character that cannot continue a number, 0 when
    nothing is read). NaN becomes 0 and infinities the largest float of their sign, so
    every rule downstream works on a real number.
*/
float read (const juce::String& text);

/** The number at the start of a text as a double, as the framework reads it ("nan", "inf",
    blanks, sign, decimals and exponent), except that an exponent too long for the framework's
    int arithmetic is read as the huge or tiny number it stands for: the framework's own
    reader overflows on exponents of ten or more digits ("1e99999999999").
*/
double readDouble (const juce::String& text);

/** The leading integer of a text as the framework reads it (blanks, an optional minus sign,
    digits; 0 when there is none), held at the ends of the int range where the framework
    would wrap around or overflow. */
int readInt (const juce::String& text);

/** An attribute read with readDouble or readInt; the default when the attribute is absent.
    Every number the instrument takes from a file or a state goes through these. */
double readDoubleAttribute (const juce::XmlElement& xml, const juce::Identifier& name, double defaultValue);
int readIntAttribute (const juce::XmlElement& xml, const juce::Identifier& name, int defaultValue);

/** x limited to lo..hi; NaN gives lo, so no NaN ever reaches a stored value. */
float limit (float lo, float hi, float x) noexcept;

/** x rounded to the nearest integer, ties to even (4.5 gives 4, 5.5 gives 6). */
float roundHalfEven (float x) noexcept;

} // namespace orrin::numberText
