#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orrin
{

/** Wakes the layers' loader threads for the audio thread, which may not make the system
    call that waking a sleeping thread takes.

    The audio thread only stores atomic flags (a load request, a sample it has stopped
    reading). One thread per process looks at every registered loader's flags every
    pollIntervalMs and wakes those that have work. That costs a load at most
    pollIntervalMs of delay, small beside the layers' 10 ms fades and the decoding itself.

    The watcher exists while some loader holds it (acquire()) and its thread ends with the
    last holder. Registering and polling take a mutex between this thread and the loaders'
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

    static constexpr int pollIntervalMs = 2;

    /** The process's watcher, started on first use. */
    static std::shared_ptr<LoadRequestWatcher> acquire();

    ~LoadRequestWatcher();

    void add (Client& client);
    void remove (Client& client);

private:
    LoadRequestWatcher();
    void run();

    std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::vector<Client*> clients;
    std::thread thread;
};

} // namespace orrin
