#pragma once

#include <juce_core/juce_core.h>

namespace orrin
{

/** Hands a folder or a web address to the desktop's opener ("xdg-open"), the way a file
    manager or a browser is started on Linux.

    The opener is started with an argument vector, never through a shell: folder names come
    from the user's disk and from downloaded bank packs, and a name holding "$(...)", a
    backtick or a quote must reach the opener as one plain argument, not run as a command.
    The opener runs detached (its own session, stdin on /dev/null, none of our other file
    descriptors); the caller waits only for an intermediate process that exits at once, so
    no zombie is left behind and the message thread is never held up by the desktop.
*/
struct DesktopOpener
{
    /** Opens a folder itself; for a file, or a folder that does not exist, its parent folder
        when that exists. False when there is nothing to show or no opener was started. */
    static bool showFolderOf (const juce::File& fileOrFolder);

    /** Opens an http or https address in the desktop's browser. Any other scheme (file:,
        javascript:, a bare path) is refused and false returned. */
    static bool openWebAddress (const juce::URL& address);

    /** True for an address that starts with "http://" or "https://" and names a host. */
    static bool isWebAddress (const juce::String& address);
};

} // namespace orrin
