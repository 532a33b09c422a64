#pragma once

#include "toolkit/ImageDecoder.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <optional>

/** Reads what the bank information card shows, the bank's photo and description, on a thread
    of its own and hands both to the message thread when they are ready.

    The files come from a bank folder that anybody may have filled: a photo that is large, or
    only claims to be, takes seconds to decode, and a name may lead to a device or a FIFO.
    None of that reaches the message thread, which only starts a load and later takes the
    result. A newer load replaces an older one, whose result is never delivered (a decode
    still running for it ends early); destroying the loader ends a running decode within
    milliseconds.
*/
class BankCardLoader : private juce::Thread,
                       private juce::AsyncUpdater
{
public:
    struct Card
    {
        juce::Image photo;          // null when the file is missing, not a picture or refused
        juce::String description;   // empty when the file is missing or cannot be read
    };

    using Ready = std::function<void (const Card&)>;

    /** The largest photo taken, on either side: the card shows it in a square of 390 points,
        780 pixels at the largest editor scale; larger pictures are refused from their header. */
    static constexpr int maxPhotoSide = 4096;

    /** A larger description is no description anybody wrote. */
    static constexpr int maxDescriptionBytes = 256 * 1024;

    BankCardLoader();
    ~BankCardLoader() override;

    /** Starts reading a bank's files; ready runs on the message thread once both are read,
        unless another load started in the meantime. Message thread only. */
    void load (const juce::File& photoFile, const juce::File& descriptionFile, Ready ready);

    /** The limits a photo is decoded within. */
    static orrin::ImageDecoder::Limits photoLimits (orrin::ImageDecoder::StopQuery shouldStop = {});

private:
    struct Request
    {
        juce::File photoFile, descriptionFile;
        int number = 0;
    };

    void run() override;
    void handleAsyncUpdate() override;
    bool hasNewerRequest (int number);

    std::mutex lock;
    std::optional<Request> pending;               // guarded by lock
    std::optional<std::pair<int, Card>> result;   // guarded by lock: the request's number and its card
    int latestRequest = 0;                        // guarded by lock
    Ready whenReady;                              // message thread
    juce::WaitableEvent wake;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankCardLoader)
};
