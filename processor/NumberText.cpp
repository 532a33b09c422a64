#include "processor/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace orrin::numberText
{

namespace
{
    // Largest magnitude that still converts to int64 exactly enough; beyond it the text
    // would be meaningless anyway.
    constexpr double largestWhole = 9.0e18;

    std::int64_t toWhole (double y) noexcept
    {
        if (std::isnan (y))
            return 0;

        return (std::int64_t) juce::jlimit (-largestWhole, largestWhole, y);
    }
}

juce::String truncated (double y)
{
    return juce::String (toWhole (y));
}

juce::String fixed (double y, int decimals)
{
    if (std::isnan (y))
        y = 0.0;

    decimals = juce::jlimit (0, 9, decimals);

    const double scale = std::pow (10.0, decimals);
    const double scaled = std::abs (y) * scale + 0.5;

    if (! (scaled < largestWhole))
        return juce::String (y, decimals);   // astronomically large: no digits worth rounding

    const auto digits = (std::uint64_t) scaled;
    const auto divisor = (std::uint64_t) scale;

    juce::String text;
    if (y < 0.0)
        text << "-";

    text << juce::String ((juce::int64) (digits / divisor));

    if (decimals > 0)
        text << "." << juce::String ((juce::int64) (digits % divisor)).paddedLeft ('0', decimals);

    return text;
}

double readDouble (const juce::String& text)
{
    // Find the exponent of the leading number, if any, the way the framework's reader walks it.
    auto p = text.getCharPointer().findEndOfWhitespace();
    const auto numberStart = p;

    if (*p == '-' || *p == '+')
        ++p;

    bool sawDigit = false;
    while (p.isDigit()) { ++p; sawDigit = true; }
    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            sawDigit = true;

    if (! sawDigit || (*p != 'e' && *p != 'E'))
        return text.getDoubleValue();

    auto exponentDigits = p + 1;
    if (*exponentDigits == '-' || *exponentDigits == '+')
        ++exponentDigits;
    while (*exponentDigits == '0')
        ++exponentDigits;

    int significantDigits = 0;
    for (auto d = exponentDigits; d.isDigit(); ++d)
        ++significantDigits;

    // Up to eight digits the framework's arithmetic is exact; anything longer is far past
    // the range of a double either way, so eight nines give the same infinity or zero.
    if (significantDigits <= 8)
        return text.getDoubleValue();

    const auto mantissaAndSign = juce::String (numberStart, exponentDigits);
    return (mantissaAndSign + "99999999").getDoubleValue();
}

float read (const juce::String& text)
{
    const double number = readDouble (text);

    if (std::isnan (number))
        return 0.0f;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, number);
}

int readInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    // Accumulate the magnitude in 64 bits and stop growing it once it is past the int range.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    for (; p.isDigit(); ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));

    if (negative)
        return (int) -magnitude;   // -2^31 at most, which an int holds

    return (int) juce::jmin (magnitude, limit - 1);
}

double readDoubleAttribute (const juce::XmlElement& xml, const juce::Identifier& name, double defaultValue)
{
    return xml.hasAttribute (name.toString()) ? readDouble (xml.getStringAttribute (name)) : defaultValue;
}

int readIntAttribute (const juce::XmlElement& xml, const juce::Identifier& name, int defaultValue)
{
    return xml.hasAttribute (name.toString()) ? readInt (xml.getStringAttribute (name)) : defaultValue;
}

float limit (float lo, float hi, float x) noexcept
{
    if (std::isnan (x))
        return lo;

    return x < lo ? lo : (x > hi ? hi : x);
}

float roundHalfEven (float x) noexcept
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // someone changed it; doing it by hand keeps the result independent of that.
    const float floorValue = std::floor (x);
    const float fraction = x - floorValue;

    if (fraction > 0.5f)
        return floorValue + 1.0f;

    if (fraction < 0.5f)
        return floorValue;

    return std::fmod (floorValue, 2.0f) == 0.0f ? floorValue : floorValue + 1.0f;
}

} // namespace orrin::numberText
