// Replays the seed corpus and every regression input of each fuzz target: the crashes the
// fuzzers once found stay fixed in the normal build and in the sanitizer builds.
#include <gtest/gtest.h>

#include "fuzz/FuzzTarget.h"

namespace
{
juce::Array<juce::File> inputsOf (const juce::String& targetName)
{
    juce::Array<juce::File> files;
    const juce::File root (MURLO_SOURCE_DIR "/tests/fuzz");
    for (auto* kind : { "regressions", "corpus" })
        files.addArray (root.getChildFile (kind).getChildFile (targetName)
                            .findChildFiles (juce::File::findFiles, false, "*"));
    files.sort();
    return files;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (auto& t : murlo::fuzz::targets())
        names.emplace_back (t.name);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};
} // namespace

TEST_P (FuzzReplay, CheckedInInputsRunClean)
{
    const auto* target = murlo::fuzz::findTarget (GetParam());
    ASSERT_NE (target, nullptr);

    target->run (nullptr, 0);
    for (auto& file : inputsOf (GetParam()))
    {
        SCOPED_TRACE (file.getFullPathName().toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        target->run (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    }
}

INSTANTIATE_TEST_SUITE_P (Fuzz, FuzzReplay, ::testing::ValuesIn (targetNames()),
                          [] (const auto& info) { return info.param; });
