#pragma once

#include <juce_core/juce_core.h>

namespace murlo::clap
{

/** Keeps the X errors of our editor's connection to ourselves while it lives.

    Xlib has one error handler per process, and it is the host's: one that has none gets
    Xlib's default, which ends the process on the first error. Our requests can fail for
    reasons that are no fault of ours (a parent window id that names nothing, a parent the
    host destroyed before telling us), and their errors arrive whenever JUCE next reads its
    connection. So every entry point where JUCE may read it runs inside a trap: errors on
    JUCE's connection are dropped, errors on any other connection (the host's own) still go to
    the handler that was there before, and that handler is put back when the outermost trap
    ends.

    A trap itself waits for the server only when asked (windowExists). Any wait for a reply,
    JUCE's own too, reads the events sent before it into Xlib's queue, where JUCE, which reads
    its connection when the descriptor becomes readable, would leave them: the outermost trap
    hands those to JUCE before it ends, still trapped.

    Message thread only; elsewhere, and without an X connection, a trap does nothing.
*/
class X11ErrorTrap
{
public:
    /** Whether to open JUCE's connection when no editor has opened it yet (the entry point
        that shows an editor), or to trap only on a connection that is already open. */
    enum class Connection { existing, openIfNeeded };

    explicit X11ErrorTrap (Connection connection = Connection::existing);
    ~X11ErrorTrap();

    /** Asks the server whether a window with this id exists. */
    bool windowExists (unsigned long windowId);

private:
    void handQueuedEventsToJuce();

    void* display = nullptr;   // JUCE's ::Display, or none when this trap does nothing

    JUCE_DECLARE_NON_COPYABLE (X11ErrorTrap)
};

} // namespace murlo::clap
