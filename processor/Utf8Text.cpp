/*
 * Checks UTF-8 one sequence at a time, using the lead byte to pick the length and the allowed
 * range of the second byte. A text is rebuilt only when a check fails, and each byte that starts
 * no well-formed sequence becomes U+FFFD. fromBytes first cuts the bytes at the first zero byte.
 * fromCString and repaired both go through it, and repaired returns the string itself when it is
 * already well formed.
 */
#include "processor/Utf8Text.h"

#include <cstring>
#include <string>

namespace orrin
{
namespace
{
bool isContinuation (std::uint8_t b) noexcept { return (b & 0xc0) == 0x80; }

/** Length of the well-formed sequence at p (n bytes available), or 0 when it is malformed. */
size_t sequenceLength (const std::uint8_t* p, size_t n) noexcept
{
    const auto lead = p[0];

    // A zero byte counts as a one-byte sequence here; fromBytes has already cut at the first one.
    if (lead < 0x80)
        return 1;

    // The second byte's allowed range rules out overlong forms, surrogates and > U+10FFFF.
    size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf;

    // 0xc0 and 0xc1, continuation bytes used as a lead, and 0xf5 upwards all fall to the last
    // branch.
    if (lead >= 0xc2 && lead <= 0xdf)      length = 2;
    else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
    else if (lead >= 0xe1 && lead <= 0xec) length = 3;
    else if (lead == 0xed)                 { length = 3; high = 0x9f; }
    else if (lead >= 0xee && lead <= 0xef) length = 3;
    else if (lead == 0xf0)                 { length = 4; low = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
    else if (lead == 0xf4)                 { length = 4; high = 0x8f; }
    else                                   return 0;

    // The length is checked against n before any later byte is read, so a sequence cut off at the
    // end never reads past the buffer.
    if (length > n || p[1] < low || p[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (p[i]))
            return 0;

    return length;
}

size_t lengthBeforeZero (const std::uint8_t* p, size_t n) noexcept
{
    const auto* zero = static_cast<const std::uint8_t*> (std::memchr (p, 0, n));
    return zero != nullptr ? (size_t) (zero - p) : n;
}
} // namespace

bool Utf8Text::isWellFormed (const void* data, size_t numBytes)
{
    const auto* p = static_cast<const std::uint8_t*> (data);

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = sequenceLength (p + i, numBytes - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

juce::String Utf8Text::fromBytes (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    const auto* p = static_cast<const std::uint8_t*> (data);
    const auto n = lengthBeforeZero (p, numBytes);

    if (isWellFormed (p, n))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (p), (int) n);

    std::string repairedBytes;
    repairedBytes.reserve (n + 16);

    for (size_t i = 0; i < n;)
    {
        if (const auto length = sequenceLength (p + i, n - i); length > 0)
        {
            repairedBytes.append (reinterpret_cast<const char*> (p + i), length);
            i += length;
        }
        else
        {
            // Example: a text ending in e2 82 gives two replacements, one for e2 (its sequence
            // needs three bytes but two remain) and one for 82, a continuation byte taken as a
            // lead.
            repairedBytes.append ("\xef\xbf\xbd");   // U+FFFD for the one byte that does not fit
            ++i;
        }
    }

    return juce::String::fromUTF8 (repairedBytes.data(), (int) repairedBytes.size());
}

juce::String Utf8Text::fromCString (const char* text)
{
    return text != nullptr ? fromBytes (text, std::strlen (text)) : juce::String();
}

juce::String Utf8Text::repaired (const juce::String& text)
{
    // The raw bytes end at the string's terminator, so measuring them never over-reads.
    const auto* raw = text.toRawUTF8();
    const auto n = std::strlen (raw);
    return isWellFormed (raw, n) ? text : fromBytes (raw, n);
}
} // namespace orrin
