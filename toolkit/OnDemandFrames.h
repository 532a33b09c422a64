#pragma once

#include "toolkit/CompressedFrames.h"
#include "toolkit/EmbeddedResources.h"
#include "toolkit/FrameSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orrin
{

class PictureDecoders;

/** One picture of the image store, or the frames of one knob filmstrip, kept compressed and
    decoded a frame at a time when first drawn: decoded, desaturated when the picture is shown
    grey, then brightness and contrast, the steps a whole picture always went through.

    Decoded frames stay in a small cache bounded in bytes; the least recently drawn go first.
    A paint asks with frameToShow(), which never decodes: a missing frame is handed to the
    decoder threads (the newest request first, and the next frames in the direction the value
    moves before the one it left), and the nearest decoded frame is drawn meanwhile.
*/
class OnDemandFrames : public FrameSource,
                       public std::enable_shared_from_this<OnDemandFrames>
{
public:
    /** How the frames are shown: the same for every frame of the picture. */
    struct Look
    {
        float brightness = 0.0f, contrast = 0.0f;
        bool desaturated = false;
    };

    /** The frames of resource `name` as `index` found them; up to `cacheBytes` of decoded
        frames are kept (at least one frame). */
    OnDemandFrames (EmbeddedResources::Reader reader, std::string name, std::shared_ptr<const CompressedFrames> index,
                    Look look, size_t cacheBytes, std::shared_ptr<PictureDecoders> decoders);

    int getNumFrames() const override       { return index->getNumFrames(); }
    int getFrameWidth() const override      { return index->getFrameWidth(); }
    int getFrameHeight() const override     { return index->getFrameHeight(); }

    Shown frameToShow (int frameIndex, int move) override;
    bool isReady (int frameIndex) const override;
    juce::ChangeBroadcaster* getArrivals() override;

    /** Frame `frameIndex`, decoded on the calling thread when it is not in the cache; null when
        it does not decode. */
    juce::Image frame (int frameIndex);

    /** The frames now in the cache, in no particular order. */
    std::vector<int> decodedFrames() const;

    /** Empties the cache (frames being drawn keep their pixels until they are let go). */
    void releaseDecodedFrames();

    /** A decoder thread's turn: decodes the newest frame asked for; false when none was. */
    bool decodeNewestRequest();

    const Look look;

private:
    juce::Image decode (int frameIndex) const;
    void keep (int frameIndex, const juce::Image& image);
    void ask (int frameIndex);
    void askAhead (int frameIndex, int move);

    const EmbeddedResources::Reader reader;
    const std::string name;
    const std::shared_ptr<const CompressedFrames> index;
    const size_t cacheBytes;
    const std::shared_ptr<PictureDecoders> decoders;

    struct Cached
    {
        juce::Image image;
        std::uint64_t lastUse = 0;
    };

    mutable std::mutex lock;
    std::map<int, Cached> cache;
    size_t bytesCached = 0;
    std::uint64_t useCounter = 0;
    std::vector<int> asked;        // oldest first; served newest first
    std::vector<int> decoding;

    JUCE_DECLARE_NON_COPYABLE (OnDemandFrames)
};

} // namespace orrin
