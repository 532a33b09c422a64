#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** Where the maker's per-user data lives, following the desktop's data-home rule.

    The presets and default-banks folders are reached through two short path segments that
    are kept scrambled in the binary, so a plain string search of the plug-in does not point
    straight at the factory content.
*/
struct DataFolders
{
    /** The user's data home: XDG_DATA_HOME when set and not blank, else HOME + "/.local/share",
        else "~/.local/share". */
    static juce::String dataHomePath();

    /** The data home + "/" + maker. */
    static juce::String dataFolderPath (const juce::String& makerName);

    /** The segment between the data folder and the product name for the presets folder. */
    static juce::String presetsSegment();

    /** The segment between the data folder and the product name for the default banks folder. */
    static juce::String banksSegment();

    /** A file for a path text; a relative text is taken against the working folder (as the
        framework would) without tripping its debug assertion. */
    static juce::File fileForPath (const juce::String& pathText);

    /** Follows a symbolic link to its target and creates the folder when it is missing.
        A failure to create is not reported: later file operations then fail quietly. */
    static juce::File resolvedAndCreated (const juce::String& pathText);
};

} // namespace orrin
