/*
 * Runs the bank card's file reading on a worker thread that starts on the first load, and passes
 * requests and results through fields guarded by one mutex. Each load gets a rising number. The
 * worker abandons a decode once a newer number exists, and the message thread drops any result
 * whose number is no longer the latest.
 */
#include "editor/BankCardLoader.h"

#include "processor/BoundedXml.h"

BankCardLoader::BankCardLoader() : juce::Thread ("MurloBankCard")
{
}

BankCardLoader::~BankCardLoader()
{
    // The running decode asks threadShouldExit between rows and slices, so this returns soon.
    signalThreadShouldExit();
    // The wake comes after the exit signal so that a worker waiting for work sees the signal and
    // leaves its loop. cancelPendingUpdate keeps a result posted just before from reaching a
    // destroyed loader.
    wake.signal();
    stopThread (-1);
    cancelPendingUpdate();
}

orrin::ImageDecoder::Limits BankCardLoader::photoLimits (orrin::ImageDecoder::StopQuery shouldStop)
{
    orrin::ImageDecoder::Limits limits;
    limits.longestSide = maxPhotoSide;
    // 4096 x 4096 is 16,777,216 pixels, a full square at the longest side.
    limits.mostPixels = (long long) maxPhotoSide * maxPhotoSide;
    limits.shouldStop = std::move (shouldStop);
    return limits;
}

void BankCardLoader::load (const juce::File& photoFile, const juce::File& descriptionFile, Ready ready)
{
    whenReady = std::move (ready);

    {
        const std::lock_guard<std::mutex> guard (lock);
        pending = Request { photoFile, descriptionFile, ++latestRequest };
        // Drops a card that finished for an older load but was not yet handed over.
        result.reset();
    }

    // Started on first use: most editors never show the card.
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);

    wake.signal();
}

bool BankCardLoader::hasNewerRequest (int number)
{
    const std::lock_guard<std::mutex> guard (lock);
    return latestRequest != number;
}

void BankCardLoader::run()
{
    while (! threadShouldExit())
    {
        std::optional<Request> request;

        {
            const std::lock_guard<std::mutex> guard (lock);
            request.swap (pending);
        }

        if (! request.has_value())
        {
            // A signal sent while the worker was busy stays set, so this wait returns at once.
            wake.wait (-1);
            continue;
        }

        const auto number = request->number;
        const auto shouldStop = [this, number] { return threadShouldExit() || hasNewerRequest (number); };

        Card card;
        card.photo = orrin::ImageDecoder::decodeFile (request->photoFile, photoLimits (shouldStop));

        if (! orrin::BoundedXml::readText (request->descriptionFile, maxDescriptionBytes, card.description))
            card.description.clear();

        // Checked again after both reads: a newer load, or destruction, during the description
        // read drops the card.
        if (shouldStop())
            continue;

        {
            const std::lock_guard<std::mutex> guard (lock);
            result = std::make_pair (number, std::move (card));
        }

        triggerAsyncUpdate();
    }
}

void BankCardLoader::handleAsyncUpdate()
{
    std::optional<std::pair<int, Card>> finished;

    {
        const std::lock_guard<std::mutex> guard (lock);
        finished.swap (result);

        // A load started after this card was stored has a higher number, so the card is dropped
        // here.
        if (! finished.has_value() || finished->first != latestRequest)
            return;
    }

    // Called outside the lock, so the callback may start another load.
    if (whenReady != nullptr)
        whenReady (finished->second);
}
