#include "toolkit/OnDemandFrames.h"

#include "toolkit/AppearanceFormula.h"
#include "toolkit/ImageDecoder.h"
#include "toolkit/PictureDecoders.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orrin
{

namespace
{
    // A fast drag asks for frames faster than they decode: only the newest requests are worth
    // serving, the older ones are frames the value has already left. Enough for every knob of
    // a panel that shares a strip to ask at once.
    constexpr size_t maxRequests = 16;

    // Frames asked for ahead of a moving value, so a drag finds its next frames decoded.
    constexpr size_t mostFramesAhead = 8;

    size_t bytesOf (const juce::Image& image)
    {
        return (size_t) image.getWidth() * (size_t) image.getHeight() * (image.isARGB() ? 4u : 3u);
    }
}

OnDemandFrames::OnDemandFrames (EmbeddedResources::Reader readerToUse, std::string resourceName,
                                std::shared_ptr<const CompressedFrames> frameIndex, Look lookToApply,
                                size_t maxCacheBytes, std::shared_ptr<PictureDecoders> decodersToUse)
    : look (lookToApply),
      reader (std::move (readerToUse)),
      name (std::move (resourceName)),
      index (std::move (frameIndex)),
      cacheBytes (maxCacheBytes),
      decoders (std::move (decodersToUse))
{
}

FrameSource::Shown OnDemandFrames::frameToShow (int frameIndex, int move)
{
    if (! juce::isPositiveAndBelow (frameIndex, getNumFrames()))
        return {};

    Shown shown;
    size_t newRequests = 0;
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto countBefore = asked.size();
        const auto found = cache.find (frameIndex);

        // A moving value has left its present frame by the time that frame would be decoded:
        // the frames its next moves reach are served first. At rest the present frame is.
        if (found == cache.end() && move != 0)
            ask (frameIndex);

        askAhead (frameIndex, move);

        if (found != cache.end())
        {
            found->second.lastUse = ++useCounter;
            shown = { found->second.image, frameIndex };
        }
        else
        {
            if (move == 0)
                ask (frameIndex);

            // The nearest decoded frame stands in.
            const auto above = cache.lower_bound (frameIndex);
            auto best = above;

            if (above != cache.begin())
            {
                const auto below = std::prev (above);
                if (above == cache.end() || frameIndex - below->first <= above->first - frameIndex)
                    best = below;
            }

            if (best != cache.end())
                shown = { best->second.image, best->first };
        }

        // A request pushed out by a newer one leaves its decoder turn to the newer one.
        newRequests = asked.size() > countBefore ? asked.size() - countBefore : 0;
    }

    for (size_t i = 0; i < newRequests; ++i)
        decoders->serve (weak_from_this());

    return shown;
}

void OnDemandFrames::askAhead (int frameIndex, int move)
{
    // A value does not move by the same number of frames from paint to paint (one moving 2.8
    // frames a paint shows every second or third frame): every frame the next two moves can
    // reach is asked for, the ones nearest the next move's frame served first. A flick
    // across the range gets only the first few.
    const auto length = std::abs (move);
    const auto direction = move > 0 ? 1 : -1;
    std::array<int, mostFramesAhead> nearestFirst {};
    size_t count = 0;

    for (int distance = 0; distance <= length && count < nearestFirst.size(); ++distance)
    {
        if (distance < length)
            nearestFirst[count++] = length - distance;

        if (distance > 0 && count < nearestFirst.size())
            nearestFirst[count++] = length + distance;
    }

    // The newest request is served first.
    while (count > 0)
        ask (frameIndex + direction * nearestFirst[--count]);
}

void OnDemandFrames::ask (int frameIndex)
{
    if (! juce::isPositiveAndBelow (frameIndex, getNumFrames()) || cache.count (frameIndex) > 0
        || std::find (decoding.begin(), decoding.end(), frameIndex) != decoding.end())
        return;

    // Asked again: it becomes the newest request.
    asked.erase (std::remove (asked.begin(), asked.end(), frameIndex), asked.end());
    asked.push_back (frameIndex);

    if (asked.size() > maxRequests)
        asked.erase (asked.begin());
}

bool OnDemandFrames::isReady (int frameIndex) const
{
    const std::lock_guard<std::mutex> hold (lock);
    return cache.count (frameIndex) > 0;
}

juce::ChangeBroadcaster* OnDemandFrames::getArrivals()
{
    return &decoders->arrivals;
}

juce::Image OnDemandFrames::frame (int frameIndex)
{
    if (! juce::isPositiveAndBelow (frameIndex, getNumFrames()))
        return {};

    {
        const std::lock_guard<std::mutex> hold (lock);

        if (const auto found = cache.find (frameIndex); found != cache.end())
            return found->second.image;
    }

    auto image = decode (frameIndex);

    const std::lock_guard<std::mutex> hold (lock);
    keep (frameIndex, image);
    return image;
}

std::vector<int> OnDemandFrames::decodedFrames() const
{
    const std::lock_guard<std::mutex> hold (lock);
    std::vector<int> result;

    for (const auto& entry : cache)
        result.push_back (entry.first);

    return result;
}

void OnDemandFrames::releaseDecodedFrames()
{
    const std::lock_guard<std::mutex> hold (lock);
    cache.clear();
    bytesCached = 0;
}

bool OnDemandFrames::decodeNewestRequest()
{
    int frameIndex = -1;
    {
        const std::lock_guard<std::mutex> hold (lock);

        if (asked.empty())
            return false;

        frameIndex = asked.back();
        asked.pop_back();
        decoding.push_back (frameIndex);
    }

    const auto image = decode (frameIndex);

    const std::lock_guard<std::mutex> hold (lock);
    decoding.erase (std::find (decoding.begin(), decoding.end(), frameIndex));
    keep (frameIndex, image);
    return true;
}

juce::Image OnDemandFrames::decode (int frameIndex) const
{
    int size = 0;
    const auto* data = reader != nullptr ? reader (name.c_str(), size) : nullptr;

    // The bytes must still be the ones indexed.
    if (data == nullptr || size <= 0 || (size_t) size != index->getDataSize())
        return {};

    // The store going ends the decode where it is: a whole background takes a while.
    ImageDecoder::Limits limits;
    limits.shouldStop = [&decoders = *decoders] { return decoders.isStopping(); };

    const auto span = index->span (frameIndex);
    auto image = ImageDecoder::decode (data + span.offset, span.size, limits);

    if (! image.isValid() || image.getWidth() != getFrameWidth() || image.getHeight() != getFrameHeight())
        return {};

    // Grey first, then brightness and contrast: a grey picture stays grey.
    if (look.desaturated)
        image.desaturate();

    if (look.brightness != 0.0f || look.contrast != 0.0f)
        AppearanceFormula::applyTo (image, look.brightness, look.contrast);

    return image;
}

void OnDemandFrames::keep (int frameIndex, const juce::Image& image)
{
    // A decode the store's going cut short says nothing about the frame.
    if (! image.isValid() && decoders->isStopping())
        return;

    // A frame that does not decode is kept as an empty one: nothing waits for it or asks for
    // it again.
    auto& entry = cache[frameIndex];
    bytesCached -= bytesOf (entry.image);
    entry = { image, ++useCounter };
    bytesCached += bytesOf (image);

    while (bytesCached > cacheBytes && cache.size() > 1)
    {
        auto oldest = cache.end();

        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->first != frameIndex && (oldest == cache.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;

        bytesCached -= bytesOf (oldest->second.image);
        cache.erase (oldest);
    }
}

} // namespace orrin
