/*
 * Builds oversized plug-in state XML from a short input and wraps it in the framework's binary
 * state layout. Attribute names come from the shared processor's parameters plus a fixed list;
 * fragment text is escaped or left raw, then repeated until the text passes the load limit.
 */
#include "fuzz/LargeState.h"
#include "fuzz/FuzzProcessor.h"

#include "processor/BoundedXml.h"

namespace murlo::fuzz
{
namespace
{
const juce::StringArray& stateAttributeNames()
{
    // Computed once; the first call creates the shared processor if nothing has yet.
    static const auto names = []
    {
        juce::StringArray list;

        for (auto* parameter : sharedProcessor().getParameters())
            list.add (parameter->getName (50).removeCharacters (" "));

        list.addArray ({ "CrossFadeMs", "Version", "Preset", "ParameterLock", "Snapshot" });
        return list;
    }();

    return names;
}

juce::String escaped (const juce::String& text)
{
    juce::String result;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Control characters become numeric references, so a newline (10) is written as "&#10;".
        if (c == '&')       result << "&amp;";
        else if (c == '"')  result << "&quot;";
        else if (c == '<')  result << "&lt;";
        else if (c == '>')  result << "&gt;";
        else if (c < 32)    result << "&#" << (int) c << ";";
        else                result << juce::String::charToString (c);
    }

    return result;
}
} // namespace

juce::String largeStateText (InputReader& in)
{
    // A little past the limit, so both sides of it are reached.
    constexpr size_t largestText = (size_t) orrin::BoundedXml::maxTextBytes + 64;

    const auto flags = in.byte();
    const auto foreignRoot = (flags & 1) != 0;
    const auto raw = (flags & 2) != 0;
    const auto fillWithMadeUpNames = (flags & 4) != 0;
    // Two bytes, low first: 0x10 then 0x01 gives 272 attributes.
    const int attributes = (int) in.byte() | ((int) in.byte() << 8);

    juce::MemoryOutputStream out;
    out << (foreignRoot ? "<OtherSynth_SETTINGS" : "<Murlo_SETTINGS");

    const auto& names = stateAttributeNames();

    // The size is checked before each attribute and each repeat, so the text can overshoot the
    // limit by one piece at most.
    for (int i = 0; i < attributes && out.getDataSize() < largestText; ++i)
    {
        if (in.empty())
        {
            if (! fillWithMadeUpNames)
                break;

            out << " x" << i << "=\"\"";
            continue;
        }

        const int nameByte = in.byte();
        const auto name = nameByte < names.size() ? names[nameByte] : "x" + juce::String (i);
        // Three bytes allow up to 16,777,215 repeats.
        const auto repeats = (int) in.byte() | ((int) in.byte() << 8) | ((int) in.byte() << 16);
        const auto fragment = in.text();
        const auto piece = raw ? fragment : escaped (fragment);
        const auto* pieceText = piece.toRawUTF8();
        const auto pieceBytes = piece.getNumBytesAsUTF8();

        out << " " << name << "=\"";

        // A zero-byte piece would add nothing, so it ends the loop instead of spinning through
        // millions of repeats.
        for (int r = 0; r < repeats && pieceBytes > 0 && out.getDataSize() < largestText; ++r)
            out.write (pieceText, pieceBytes);

        out << "\"";
    }

    out << "/>";
    return out.toUTF8();
}

juce::MemoryBlock stateBlobOf (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);   // "VC2!"
    // The length counts the trailing zero byte written after the text.
    out.writeInt ((int) xmlText.getNumBytesAsUTF8() + 1);
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return blob;
}
} // namespace murlo::fuzz
