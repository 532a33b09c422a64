#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace murlo::bench
{

/** A home of the benchmark's own with one bank, so an editor opens without the no-banks
    message (a window of its own per opening). HOME and XDG_DATA_HOME point into it from its
    construction on, so make it before an instance reads its settings; it is removed with the
    object. */
struct BenchScratchHome
{
    explicit BenchScratchHome (const juce::String& name)
        : folder (juce::File::createTempFile (name))
    {
        const auto banks = folder.getChildFile ("banks");
        banks.getChildFile ("Bank").createDirectory();
        banks.getChildFile ("Bank/a.wav").create();

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

        juce::XmlElement settings ("Murlo_GLOBAL_SETTINGS");
        settings.setAttribute ("CustomSamplesPath", banks.getFullPathName());
        settings.setAttribute ("WindowSize", 1.0);
        const auto file = folder.getChildFile (".local/share/Korvex/Settings/Murlo.kxs");
        file.getParentDirectory().createDirectory();
        settings.writeTo (file);
    }

    ~BenchScratchHome() { folder.deleteRecursively(); }

    BenchScratchHome (const BenchScratchHome&) = delete;
    BenchScratchHome& operator= (const BenchScratchHome&) = delete;

    const juce::File folder;
};

} // namespace murlo::bench
