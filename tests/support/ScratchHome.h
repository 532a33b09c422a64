#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include "UniqueTempFolder.h"

namespace murlo::test
{

/** Points HOME and XDG_DATA_HOME at a fresh scratch folder for the life of the object, so no
    test ever reads or writes the real user's settings, presets or banks. */
class ScratchHome
{
public:
    ScratchHome()
        : previousHome (read ("HOME")), previousXdg (read ("XDG_DATA_HOME"))
    {
        root = murlo::test::createUniqueTempFolder ("murlo-test-home");
        root.createDirectory();
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", dataHome().getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome()
    {
        restore ("HOME", previousHome);
        restore ("XDG_DATA_HOME", previousXdg);
        root.deleteRecursively();
    }

    juce::File home() const      { return root; }
    juce::File dataHome() const  { return root.getChildFile (".local/share"); }
    juce::File makerFolder() const { return dataHome().getChildFile ("Korvex"); }

private:
    static std::optional<std::string> read (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);

        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }

    std::optional<std::string> previousHome, previousXdg;
    juce::File root;

    JUCE_DECLARE_NON_COPYABLE (ScratchHome)
};

} // namespace murlo::test
