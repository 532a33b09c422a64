#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orrin
{

/** Reading XML that comes from outside (host blobs, preset files, settings files, the
    clipboard) without letting its size or shape hurt the instrument.

    The framework's XML parser recurses once per nesting level, so a document made of a few
    hundred thousand nested tags would run the host out of stack; and a file that is really a
    pipe, or gigabytes long, would block or exhaust memory. Everything the instrument reads is
    one flat element, so these limits never touch a real state.
*/
struct BoundedXml
{
    /** The largest XML text accepted; a real state with ten snapshots is well below 100 kB. */
    static constexpr int maxTextBytes = 4 * 1024 * 1024;

    /** The deepest element nesting accepted. */
    static constexpr int maxNestingDepth = 64;

    /** The most attributes one element may carry; a state has 57, a settings file a few dozen. */
    static constexpr int maxAttributesPerElement = 1024;

    /** The most different attribute names one document may use; the bank database repeats
        the same dozen on every bank. */
    static constexpr int maxAttributeNames = 1024;

    /** The most the attribute values of a document may cost the framework's parser: the sum
        over the values of their character references times their length in bytes, a few tens
        of milliseconds at the limit. A preset path of 4095 escaped characters costs about
        10^8; values without references cost nothing, however long. */
    static constexpr long long maxReferenceCost = 1LL << 28;

    /** Parses a document and returns its top element, or null when the text is longer than
        maxBytes, nested too deeply, cut short or not well-formed. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxBytes = maxTextBytes);

    /** True when the path names a regular file, following links (a dangling link, a folder or
        a pipe is not one). */
    static bool isRegularFile (const juce::File& file);

    /** Reads at most maxBytes from the start of a regular file; empty when unreadable. */
    static juce::MemoryBlock readHead (const juce::File& file, size_t maxBytes);

    /** Reads a regular file of at most maxBytes as UTF-8 text; false when it is not a regular
        file, is larger, or cannot be read. */
    static bool readText (const juce::File& file, int maxBytes, juce::String& text);

    /** True when the elements of the text nest no deeper than maxNestingDepth, no processing
        instruction ("<?...?>") or comment stands inside an element, every start tag is a name
        followed by name="value" pairs, and every '&' in text or values starts a predefined or
        numeric character reference. The framework's parser may never return on text outside
        these shapes; no text the instrument writes falls outside them.

        Also false past maxAttributesPerElement, maxAttributeNames or maxReferenceCost, shapes
        the framework's parser takes quadratic time over. */
    static bool nestingWithinLimit (const juce::String& text);
};

} // namespace orrin
