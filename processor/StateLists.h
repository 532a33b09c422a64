#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** The "|"-joined lists of the saved state (locked parameters, snapshot slots). */
struct StateLists
{
    static constexpr int numSnapshotSlots = 10;

    /** Splits at every "|": an empty text gives no entry, adjacent separators an empty one. */
    static juce::StringArray split (const juce::String& text)
    {
        juce::StringArray items;

        if (text.isEmpty())
            return items;

        int start = 0;

        for (;;)
        {
            const auto bar = text.indexOfChar (start, '|');

            if (bar < 0)
            {
                items.add (text.substring (start));
                return items;
            }

            items.add (text.substring (start, bar));
            start = bar + 1;
        }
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
