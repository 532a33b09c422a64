#pragma once

#include "fuzz/FuzzTarget.h"

namespace murlo::fuzz
{
/** Builds a state element's XML text from a few input bytes, so that a fuzzer reaches texts of
    megabytes (the load limit and just past it) with inputs of a few dozen bytes:

        [flags] [attribute count: 2 bytes, little-endian]
        then per attribute: [name] [repeats: 3 bytes, little-endian] [fragment...0]

    flags bit 0: another product's root element; bit 1: fragments written as they come
    (quotes and '&' unescaped, raw newlines) instead of escaped; bit 2: once the input ends,
    the remaining attributes get made-up names of their own and empty values. A name byte
    picks one of the state's own attribute names (parameters, "CrossFadeMs", "Version",
    "Preset", "ParameterLock", "Snapshot") or, past them, a made-up one numbered by the
    attribute's position. Each value is its fragment repeated; the text stops growing a
    little past BoundedXml::maxTextBytes. */
juce::String largeStateText (InputReader& in);

/** The text in the framework's state blob layout ("VC2!", length, text, zero byte). */
juce::MemoryBlock stateBlobOf (const juce::String& xmlText);
} // namespace murlo::fuzz
