/*
 * Builds the per-user data paths: the data home comes from the environment with two fallbacks, the
 * maker folder is appended to it, and the two folder segments are rebuilt from stored bytes on
 * every call. Path texts become files, taken against the working folder when relative, and
 * resolvedAndCreated follows a link before creating a missing folder.
 */
#include "processor/DataFolders.h"
#include "processor/Utf8Text.h"

#include <cstdlib>

namespace orrin
{

namespace
{
    // The two segments are stored XOR-ed with this key; decoding happens on every call, which
    // only ever runs on file paths, never on the audio thread.
    constexpr unsigned char segmentKey = 0x5a;

    // "/Presets/"
    constexpr unsigned char scrambledPresets[] = { 0x75, 0x0a, 0x28, 0x3f, 0x29, 0x3f, 0x2e, 0x29, 0x75 };
    // "/Banks/"
    constexpr unsigned char scrambledBanks[] = { 0x75, 0x18, 0x3b, 0x34, 0x31, 0x29, 0x75 };

    template <size_t size>
    juce::String unscramble (const unsigned char (&bytes)[size])
    {
        std::string text;
        text.reserve (size);

        // Each stored byte is XOR-ed with segmentKey, giving one character per byte, so the
        // reserve above covers the whole result.
        for (auto b : bytes)
            text.push_back ((char) (b ^ segmentKey));

        return juce::String (text);
    }

    juce::String environmentValue (const char* name)
    {
        const auto* value = std::getenv (name);
        return Utf8Text::fromCString (value);
    }
}

juce::String DataFolders::dataHomePath()
{
    const auto xdgDataHome = environmentValue ("XDG_DATA_HOME");

    // A value of only blanks counts as unset, but a set value is returned untrimmed.
    if (xdgDataHome.trim().isNotEmpty())
        return xdgDataHome;

    const auto home = environmentValue ("HOME");

    if (home.trim().isNotEmpty())
        return home + "/.local/share";

    // With neither variable usable the tilde stays literal; nothing here expands it.
    return "~/.local/share";
}

juce::String DataFolders::dataFolderPath (const juce::String& makerName)
{
    return dataHomePath() + "/" + makerName;
}

juce::String DataFolders::presetsSegment() { return unscramble (scrambledPresets); }
juce::String DataFolders::banksSegment()   { return unscramble (scrambledBanks); }

juce::File DataFolders::fileForPath (const juce::String& pathText)
{
    if (pathText.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (pathText))
        return juce::File (pathText);

    return juce::File::getCurrentWorkingDirectory().getChildFile (pathText);
}

juce::File DataFolders::resolvedAndCreated (const juce::String& pathText)
{
    const auto folder = fileForPath (pathText).getLinkedTarget();

    // An empty path text yields the default File, which is skipped so no folder is created for it.
    if (folder != juce::File() && ! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

} // namespace orrin
