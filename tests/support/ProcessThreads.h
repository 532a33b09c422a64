#pragma once

#include <juce_core/juce_core.h>

namespace murlo::test
{
/** Threads of this process whose name starts with the given text (the kernel keeps 15 bytes). */
inline int threadsNamed (const juce::String& prefix)
{
    int count = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().startsWith (prefix))
            ++count;

    return count;
}
} // namespace murlo::test
