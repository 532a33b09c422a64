#include "toolkit/PictureDecoders.h"

#include "toolkit/OnDemandFrames.h"

namespace orrin
{

PictureDecoders::PictureDecoders (int numThreads) : threadCount (juce::jmax (1, numThreads)) {}

PictureDecoders::~PictureDecoders()
{
    stop();
}

void PictureDecoders::serve (std::weak_ptr<OnDemandFrames> source)
{
    {
        const std::lock_guard<std::mutex> hold (lock);

        if (stopped)
            return;

        turns.push_back (std::move (source));

        // No thread until a picture is first drawn: a host scanning plug-ins never gets one.
        if (workers.empty())
            for (int i = 0; i < threadCount; ++i)
                workers.emplace_back (std::make_unique<Worker> (*this))->startThread();
    }

    wake.notify_one();
}

void PictureDecoders::stop()
{
    stopping = true;

    {
        const std::lock_guard<std::mutex> hold (lock);
        stopped = true;
        turns.clear();
    }

    wake.notify_all();

    // Each ends when the decode it is in next reads its bytes.
    for (auto& worker : workers)
        worker->stopThread (-1);
}

void PictureDecoders::work()
{
    for (;;)
    {
        std::weak_ptr<OnDemandFrames> turn;
        {
            std::unique_lock<std::mutex> hold (lock);
            wake.wait (hold, [this] { return stopped || ! turns.empty(); });

            if (stopped)
                return;

            turn = std::move (turns.front());
            turns.pop_front();
        }

        if (auto source = turn.lock(); source != nullptr && source->decodeNewestRequest())
            arrivals.sendChangeMessage();
    }
}

} // namespace orrin
