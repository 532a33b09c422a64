/*
 * Checks that orrin::Utf8Text always turns raw bytes into well-formed UTF-8. In every case in the
 * table, each byte that cannot start or continue a valid character becomes one replacement
 * character, valid characters pass through unchanged, and a zero byte ends the text. The first
 * test runs the table through fromBytes. It then checks the result with isWellFormed and checks
 * that lower-casing keeps its length. The second test covers repaired on strings the framework
 * built from damaged bytes, and fromCString on null.
 */
#include <gtest/gtest.h>

#include "processor/Utf8Text.h"

#include <cstring>
#include <string>

namespace
{
// One table row: a description printed on failure, the input bytes, and the exact UTF-8 expected
// back.
struct Utf8Case
{
    const char* what;
    std::string bytes;
    std::string expected;   // the UTF-8 of the text we make of them
};

// Expected values repeat this once per rejected byte, so "\xe2\x82" with its third byte missing
// expects two copies.
const std::string replacement = "\xef\xbf\xbd";
} // namespace

TEST (Utf8Text, MalformedBytesBecomeReplacementCharacters)
{
    // Rows built as std::string (ptr, len) keep bytes a C literal would lose. "ab\0\xf0" with
    // length 4 keeps the zero and the byte after it, so the expected "ab" shows that fromBytes
    // stops at the zero.
    const Utf8Case cases[] = {
        { "plain ASCII", "Filter Cutoff", "Filter Cutoff" },
        { "two-, three- and four-byte characters", "\xc2\xb0 \xe2\x82\xac \xf0\x9f\x8e\xb9", "\xc2\xb0 \xe2\x82\xac \xf0\x9f\x8e\xb9" },
        { "four-byte lead at the very end (read past the end before)", std::string ("on\xf4", 3), "on" + replacement },
        { "three-byte lead cut short by the end", std::string ("a\xe2\x82", 3), "a" + replacement + replacement },
        { "lone continuation byte", "a\x80z", "a" + replacement + "z" },
        { "overlong slash", "\xc0\xaf", replacement + replacement },
        { "UTF-16 surrogate", "\xed\xa0\x80", replacement + replacement + replacement },
        { "above U+10FFFF", "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement },
        { "five-byte lead", "\xf8\x88\x80\x80\x80", replacement + replacement + replacement + replacement + replacement },
        { "text ends at the first zero byte", std::string ("ab\0\xf0", 4), "ab" },
    };

    for (const auto& c : cases)
    {
        const auto text = orrin::Utf8Text::fromBytes (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), c.expected) << c.what;
        // strlen bounds the check at the terminator, so it covers exactly the bytes the String
        // holds.
        EXPECT_TRUE (orrin::Utf8Text::isWellFormed (text.toRawUTF8(), std::strlen (text.toRawUTF8()))) << c.what;

        // Walking the text (what case conversion and parsing do) stays inside it.
        EXPECT_EQ (text.toLowerCase().length(), text.length()) << c.what;
    }
}

TEST (Utf8Text, RepairsStringsTheFrameworkBuiltFromRawBytes)
{
    const char damaged[] = { 'o', 'f', 'f', '\xf0', 0 };
    // The length 4 makes the framework take the lone lead byte as well as "off"; repaired must
    // turn that byte into a single replacement.
    const auto fromFramework = juce::String::fromUTF8 (damaged, 4);
    EXPECT_EQ (std::string (orrin::Utf8Text::repaired (fromFramework).toRawUTF8()), "off" + replacement);

    const auto good = juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
    EXPECT_EQ (orrin::Utf8Text::repaired (good), good);
    EXPECT_EQ (orrin::Utf8Text::fromCString (nullptr), juce::String());
}
