#pragma once

#include "UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace murlo::test
{

/** A scratch folder with a stand-in "xdg-open" first on PATH, for the life of the object.
    Each run of the stand-in appends its arguments to a log, and before that its parent
    process and whether it holds descriptor `probeDescriptor`; the working folder is the
    scratch folder too, so a command smuggled into a name ("$(touch PWNED)") would leave
    its file here. */
class StandInOpener
{
public:
    StandInOpener()
        : previousPath (std::getenv ("PATH") != nullptr ? std::optional<std::string> (std::getenv ("PATH")) : std::nullopt),
          previousWorkingFolder (juce::File::getCurrentWorkingDirectory())
    {
        root = createUniqueTempFolder ("murlo-opener");
        const auto bin = root.getChildFile ("bin");
        bin.createDirectory();

        // Every argument ends in a NUL, every run in "<end>" and a NUL.
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n"
                                "if [ -e /proc/$$/fd/" + juce::String (probeDescriptor) + " ]; then held=held; else held=closed; fi\n"
                                "printf '%s %s\\n' \"$PPID\" \"$held\" >> '" + contextLog().getFullPathName() + "'\n"
                                "printf '%s\\0' \"$@\" '<end>' >> '" + log().getFullPathName() + "'\n",
                                false, false, "\n");   // the framework's default would end "#!/bin/sh" in a CR
        script.setExecutePermission (true);

        ::setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
        root.setAsCurrentWorkingDirectory();
    }

    ~StandInOpener()
    {
        previousWorkingFolder.setAsCurrentWorkingDirectory();

        if (previousPath.has_value())
            ::setenv ("PATH", previousPath->c_str(), 1);
        else
            ::unsetenv ("PATH");

        root.deleteRecursively();
    }

    juce::File folder() const { return root; }

    /** The arguments of each run so far, once `runs` runs have finished (empty when they
        have not within a generous while: the opener starts detached). */
    std::vector<std::vector<std::string>> waitForRuns (size_t runs) const
    {
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            auto logged = recordedRuns();

            if (logged.size() >= runs)
                return logged;

            juce::Thread::sleep (20);
        }

        return {};
    }

    /** Per run: its parent process id and "held" or "closed" for the probe descriptor. */
    juce::StringArray recordedContexts() const
    {
        return juce::StringArray::fromLines (contextLog().loadFileAsString().trimEnd());
    }

    static constexpr int probeDescriptor = 200;

    std::vector<std::vector<std::string>> recordedRuns() const
    {
        juce::MemoryBlock bytes;
        log().loadFileAsData (bytes);

        std::vector<std::vector<std::string>> runs (1);
        std::string current;

        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            if (const auto c = static_cast<const char*> (bytes.getData())[i]; c != '\0')
            {
                current += c;
                continue;
            }

            if (current == "<end>")
                runs.emplace_back();
            else
                runs.back().push_back (current);

            current.clear();
        }

        runs.pop_back();   // the run not (yet) ended
        return runs;
    }

    /** Whether anything but the stand-in's own files appeared in the scratch folder. */
    bool somethingElseRan() const
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root, false, "*", juce::File::findFilesAndDirectories))
            if (entry.getFile().getFileName() != "bin" && entry.getFile() != log() && entry.getFile() != contextLog()
                && ! isFolderMadeByTheTest (entry.getFile()))
                return true;

        return false;
    }

    /** A folder the test made under the scratch folder (its name may be hostile). */
    juce::File makeFolder (const juce::String& name)
    {
        const auto made = root.getChildFile ("made").getChildFile (name);
        made.createDirectory();
        return made;
    }

private:
    juce::File log() const { return root.getChildFile ("opened.log"); }
    juce::File contextLog() const { return root.getChildFile ("context.log"); }
    bool isFolderMadeByTheTest (const juce::File& file) const { return file == root.getChildFile ("made"); }

    juce::File root;
    std::optional<std::string> previousPath;
    juce::File previousWorkingFolder;

    JUCE_DECLARE_NON_COPYABLE (StandInOpener)
};

} // namespace murlo::test
