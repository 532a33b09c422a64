#pragma once

#include <juce_core/juce_core.h>

namespace murlo::test
{

/** A new, empty folder under the system temp folder. ctest runs tests as parallel processes,
    so a name that is merely "not existing yet" can be picked by two of them at once: a UUID
    keeps each test's files its own. */
inline juce::File createUniqueTempFolder (const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

} // namespace murlo::test
