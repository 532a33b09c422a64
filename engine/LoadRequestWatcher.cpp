/*
 * Keeps one watcher per process: acquire() hands out shared holders of it, its thread waits on the
 * wake signal and then asks each registered client under the mutex whether it has work. Teardown
 * sets stopping, signals, and joins.
 */
#include "engine/LoadRequestWatcher.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace orrin
{

std::shared_ptr<LoadRequestWatcher> LoadRequestWatcher::acquire()
{
    static std::mutex instanceMutex;
    // A weak reference, so the watcher ends with its last holder and a later acquire() builds a
    // new one.
    static std::weak_ptr<LoadRequestWatcher> instance;

    std::lock_guard<std::mutex> lock (instanceMutex);

    if (auto existing = instance.lock())
        return existing;

    std::shared_ptr<LoadRequestWatcher> created (new LoadRequestWatcher());
    instance = created;
    return created;
}

LoadRequestWatcher::LoadRequestWatcher()
{
    thread = std::thread ([this] { run(); });
}

LoadRequestWatcher::~LoadRequestWatcher()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Set under the mutex before the signal, so the woken thread sees it and returns.
        stopping = true;
    }

    wake.signal();
    thread.join();
}

void LoadRequestWatcher::add (Client& client)
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        clients.push_back (&client);
    }

    // Work may have been posted before the client got here, and its wake found nobody.
    lookSoon();
}

void LoadRequestWatcher::remove (Client& client)
{
    std::lock_guard<std::mutex> lock (mutex);
    clients.erase (std::remove (clients.begin(), clients.end(), &client), clients.end());
}

void LoadRequestWatcher::run()
{
    juce::Thread::setCurrentThreadName ("MurloLoadWatch");

    for (;;)
    {
        wake.wait();
        wake.take();

        std::lock_guard<std::mutex> lock (mutex);

        if (stopping)
            return;

        // Walked under the mutex, so remove() cannot drop a client mid-call.
        for (auto* client : clients)
            if (client->hasWork())
                client->wake();
    }
}

} // namespace orrin
