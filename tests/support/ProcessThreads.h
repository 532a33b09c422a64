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

/** The number of such threads once it is `expected`, or after limitMs. A JUCE thread is
    detached: when a stop has seen its function return, its kernel task may still be ending
    for a moment, longer on a loaded machine; a thread just started takes a moment to appear. */
inline int threadsNamedOnceAt (const juce::String& prefix, int expected, int limitMs = 5000)
{
    for (int waited = 0; waited < limitMs && threadsNamed (prefix) != expected; ++waited)
        juce::Thread::sleep (1);

    return threadsNamed (prefix);
}
} // namespace murlo::test
