#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace orrin
{

/** The "|"-joined lists of the saved state (locked parameters, snapshot slots). */
struct StateLists
{
    static constexpr int numSnapshotSlots = 10;

    /** Splits at every "|": an empty text gives no entry, adjacent separators an empty one.
        Stops after maxItems entries, so a list far longer than anything it can name costs no
        more than the entries kept.

        One pass over the text: the String's index-based search walks the UTF-8 from the
        start on every call, which made a long list take minutes. */
    static juce::StringArray split (const juce::String& text, int maxItems = std::numeric_limits<int>::max())
    {
        juce::StringArray items;

        if (text.isEmpty())
            return items;

        auto start = text.getCharPointer();

        for (auto p = start; items.size() < maxItems; ++p)
        {
            const auto c = *p;

            if (c == '|' || c == 0)
            {
                items.add (juce::String (start, p));

                if (c == 0)
                    break;

                start = p + 1;
            }
        }

        return items;
    }

    static juce::String join (const juce::StringArray& items) { return items.joinIntoString ("|"); }

    /** Fills the snapshot slots up to ten with "0", the mark of an empty slot. */
    static void fillSnapshotSlots (juce::StringArray& slots)
    {
        while (slots.size() < numSnapshotSlots)
            slots.add ("0");
    }
};

} // namespace orrin
