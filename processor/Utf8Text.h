#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{
/** Turning bytes from outside (a host, a file, the clipboard, a decoded snapshot) into text.

    The framework's string class trusts its UTF-8 completely: stepping over a character skips
    as many bytes as the lead byte announces, without looking for the terminator. A text that
    ends in a stray lead byte therefore makes every later walk over it (case conversion,
    parsing, comparing) read past the end of its memory. Every byte sequence that enters the
    instrument as text passes through here first; malformed sequences become U+FFFD, so a
    damaged name stays visibly damaged instead of silently changing into another one.
*/
struct Utf8Text
{
    /** The bytes up to the first zero byte (or numBytes) as text, malformed sequences replaced. */
    static juce::String fromBytes (const void* data, size_t numBytes);

    /** A zero-terminated C string as text, malformed sequences replaced. */
    static juce::String fromCString (const char* text);

    /** A string built elsewhere (the framework's clipboard reader, say) made safe to walk. */
    static juce::String repaired (const juce::String& text);

    /** True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
        above U+10FFFF). */
    static bool isWellFormed (const void* data, size_t numBytes);
};
} // namespace orrin
