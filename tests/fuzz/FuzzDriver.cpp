// libFuzzer entry for one target; MURLO_FUZZ_TARGET_NAME picks it from the linked targets.
#include "fuzz/FuzzTarget.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
const murlo::fuzz::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Settings, presets and banks go to a data folder of this process, never the user's.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("murlo-fuzz-home-" + juce::String ((int) getpid()));
    home.deleteRecursively();
    home.getChildFile (".local/share").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    // A host keeps JUCE's message manager for the plug-in's whole life; so does the fuzzer,
    // which never shuts it down: the exit handlers of a fuzzing run must not race the
    // framework's own static teardown.
    static auto* juceLifetime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceLifetime);

    target = murlo::fuzz::findTarget (MURLO_FUZZ_TARGET_NAME);
    if (target == nullptr)
    {
        std::fprintf (stderr, "no fuzz target named %s\n", MURLO_FUZZ_TARGET_NAME);
        std::abort();
    }

    // Process-wide objects (fonts, singletons, the shared processor) are made here, once, so
    // the leak check of the first input does not take them for leaks.
    target->run (nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    target->run (data, size);
    return 0;
}
