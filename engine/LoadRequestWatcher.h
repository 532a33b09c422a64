#pragma once

#include "engine/WakeSignal.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orrin
{

/** Wakes the layers' loader threads for the audio thread, which may not take the mutex
    that a loader sleeps on.

    The audio thread only stores atomic flags (a load request, a sample it has stopped
    reading) and then calls lookSoon(), which is wait-free. One thread per process sleeps
    until then, looks at every registered loader's flags and wakes those that have work.
    An instance that loads nothing so costs nothing: the thread does not run between
    requests. One descriptor serves the whole process, however many layers it plays.

    The watcher exists while some loader holds it (acquire()) and its thread ends with the
    last holder. Registering and looking take a mutex between this thread and the loaders'
    own start and end, never the audio thread's.
*/
class LoadRequestWatcher
{
public:
    /** Something a loader thread waits on. Both calls come from the watcher's thread while
        the object is registered. */
    struct Client
    {
        virtual ~Client() = default;
        virtual bool hasWork() const noexcept = 0;
        virtual void wake() = 0;
    };

    /** The process's watcher, started on first use. */
    static std::shared_ptr<LoadRequestWatcher> acquire();

    ~LoadRequestWatcher();

    void add (Client& client);
    void remove (Client& client);

    /** Has the thread look at every client now. Wait-free: for the audio thread, after it
        has stored what a client's hasWork() reads. */
    void lookSoon() noexcept { wake.signal(); }

private:
    LoadRequestWatcher();
    void run();

    std::mutex mutex;
    bool stopping = false;
    std::vector<Client*> clients;
    WakeSignal wake;
    std::thread thread;
};

} // namespace orrin
