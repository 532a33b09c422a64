/*
 * Keeps the list of linked fuzz targets and looks them up by name, reports a failed check and
 * aborts, and hands out per-process scratch folders that targets write their files into.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace murlo::fuzz
{
std::vector<Target>& targets()
{
    static std::vector<Target> list;
    return list;
}

const Target* findTarget (const juce::String& name)
{
    // A linear scan returning the first match, so with two targets of one name the one registered
    // first wins.
    for (auto& t : targets())
        if (name == t.name)
            return &t;
    return nullptr;
}

void fail (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    // Flushed before abort so the message is not lost with the buffer.
    std::fflush (stderr);
    std::abort();
}

namespace
{
// One folder per process, removed when the process ends normally, so parallel fuzzers and
// test processes never see each other's files.
struct ProcessScratch
{
    ~ProcessScratch() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("murlo-fuzz-" + juce::String ((int) getpid()));
};
} // namespace

juce::File freshScratchFolder (const juce::String& name)
{
    // Made on first call; its destructor removes the whole process folder at normal exit.
    static ProcessScratch scratch;
    auto base = scratch.folder.getChildFile (name);
    // Clearing first means each call starts from an empty folder, whatever the last input left.
    base.deleteRecursively();
    base.createDirectory();
    return base;
}

void writeFile (const juce::File& file, const void* data, std::size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}
} // namespace murlo::fuzz
