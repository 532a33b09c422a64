#include "engine/Playback.h"

#include "engine/KxwFormat.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace orrin
{
namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    /** Decoding in slices lets a stop request end a long load instead of waiting for the
        destructor's timeout to kill the thread. */
    constexpr int readSliceSamples = 1 << 16;
} // namespace

Playback::Playback()
    : juce::Thread ("FilePlaybackThread")
{
    formatManager.registerBasicFormats();
}

Playback::~Playback()
{
    // Waits up to a second, then JUCE kills the thread; only then are the reader, the
    // formats and the buffer it may be using released (by the member destructors).
    stopThread (1000);
}

//==============================================================================
float Playback::getNextSample (int channel) noexcept
{
    if (channel != 0 && channel != 1)
        return 0.0f;

    driveLoadHandOver();

    if (! playing.load (relaxed))
        return 0.0f;

    if (channel == 0)
    {
        if (crossfadeChanged.load (std::memory_order_acquire))
            retimeCrossfade();

        gainValue = gain.next();
    }

    return readChannel (channel) * gainValue;
}

void Playback::driveLoadHandOver() noexcept
{
    const auto state = loadState.load (relaxed);

    if (state == 1)
    {
        // An earlier loader still running keeps the request waiting; its data is never
        // played because requestLoad() cleared playing and the new loader clears loaded.
        if (isThreadRunning())
            return;

        appliedPitchRatio.store (pitchNotApplied, relaxed);
        loaderPath = requestedPath;
        startThread (juce::Thread::Priority::highest);
        loadState.store (2, relaxed);
    }
    else if (state == 2)
    {
        // isThreadRunning() reads JUCE's atomic thread handle, which the loader clears as
        // the last thing it does: everything it wrote before is visible from here on.
        if (! isThreadRunning())
            takeOverLoad();
    }
}

void Playback::takeOverLoad() noexcept
{
    const auto len = length.load (relaxed);

    if (randomStart)
    {
        if (len > 100)
            heads[0].position = (double) random.nextInt (juce::Range<int> (1, len - 100));

        heads[1].position = heads[0].position;
        heads[0].tailPosition = heads[1].tailPosition = heads[0].position;
        randomStart = false;
    }

    // An empty or channel-less file would leave nothing to read: it stays silent.
    if (loaded.load (relaxed) && len > 0 && numChannels.load (relaxed) > 0
        && buffer.getNumSamples() >= len && buffer.getNumChannels() > 0)
    {
        // prepare() and setPitchRatio() may have raced the loader on these; settle them
        // from the latest inputs now that this thread alone owns the layer again.
        const auto ratio = fileRate.load (relaxed) / hostRate.load (relaxed);
        rateRatio.store (ratio, relaxed);
        speed.store (limitSpeed (ratio * pitchRatio.load (relaxed)), relaxed);
        retimeCrossfade();

        const auto end = (double) loopEnd.load (relaxed);

        for (auto& h : heads)
            if (h.position >= end)
                h.position = h.tailPosition = 0.0;

        playing.store (true, relaxed);
    }

    loadState.store (0, relaxed);
}

Playback::Loop Playback::currentLoop() const noexcept
{
    return { length.load (relaxed), loopEnd.load (relaxed), fadeLength.load (relaxed) > 0,
             fadeStep.load (relaxed), speed.load (relaxed) };
}

template <int numData>
forcedinline void Playback::readHeads (Heads& h, const float* const* data, const Loop& loop, float* out) noexcept
{
    const auto len = loop.length;
    const auto end = loop.loopEnd;

    // Main head.
    const auto p = h.position;
    const auto i = (int) p;
    auto j = i + 1;

    if (j >= end)
        j -= end;

    float s[numData > 0 ? numData : 1];

    if constexpr (numData > 0)
    {
        const auto f = (double) (float) (p - i);

        for (int c = 0; c < numData; ++c)
            s[c] = (float) ((double) data[c][i] * (1.0 - f) + (double) data[c][j] * f);
    }

    auto next = p + loop.speed;
    double t;

    if (next >= end)
    {
        h.tailPosition = next;
        auto wrapped = next - end;

        // A speed above the loop length (tiny file, high pitch) would otherwise leave the
        // head beyond the data.
        if (wrapped >= end)
            wrapped = std::fmod (wrapped, (double) end);

        h.position = wrapped;
        // Without a tail region (0 ms crossfade) the splice plays at full level.
        h.fadeInValue = loop.hasTail ? 0.0f : 1.0f;
        h.fadeOutValue = 1.0f;
        t = next;
    }
    else
    {
        h.position = next;
        t = h.tailPosition;
    }

    if (h.fadeInValue < 1.0f)
    {
        for (int c = 0; c < numData; ++c)
            s[c] *= h.fadeInValue;

        h.fadeInValue = std::min (1.0f, h.fadeInValue + loop.fadeStep);
    }

    // Tail head: carries the end of the data on while the restarted head fades in.
    if (t > 0.0 && t < (double) len)
    {
        const auto w = h.fadeOutValue;
        h.fadeOutValue = std::max (0.0f, h.fadeOutValue - loop.fadeStep);

        const auto nextTail = t + loop.speed;
        h.tailPosition = nextTail >= (double) len ? 0.0 : nextTail;

        if (numData > 0 && w > 0.0f)
        {
            const auto i2 = (int) t;
            auto j2 = i2 + 1;

            if (j2 >= len)
                j2 = (int) h.position;

            const auto f2 = (double) (float) (t - i2);

            for (int c = 0; c < numData; ++c)
                s[c] += w * (float) ((double) data[c][i2] * (1.0 - f2) + (double) data[c][j2] * f2);
        }
    }
    else if (t >= (double) len)
    {
        h.tailPosition = 0.0;
    }

    for (int c = 0; c < numData; ++c)
        out[c] = s[c];
}

float Playback::readChannel (int channel) noexcept
{
    // A mono file feeds both outputs; a file with more channels was read as its first two.
    const float* const data = buffer.getReadPointer (buffer.getNumChannels() > 1 ? channel : 0);
    float s;
    readHeads<1> (heads[channel], &data, currentLoop(), &s);
    return s;
}

void Playback::renderStereo (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    driveLoadHandOver();

    if (! playing.load (relaxed))
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        return;
    }

    renderPlaying<true> (left, right, numSamples);
}

bool Playback::advanceStereo (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return false;

    driveLoadHandOver();

    // A silent layer renders zeros, which any weight leaves at zero.
    if (! playing.load (relaxed))
        return false;

    // samplesBounded belongs to the buffer taken over above, so it is read after the
    // hand-over, like the buffer itself.
    if (! samplesBounded)
    {
        renderPlaying<true> (left, right, numSamples);
        return true;
    }

    renderPlaying<false> (left, right, numSamples);
    return false;
}

template <bool render>
void Playback::renderPlaying (float* left, float* right, int numSamples) noexcept
{
    if (crossfadeChanged.load (std::memory_order_acquire))
        retimeCrossfade();

    // Nothing below can change the loop's shape before the next block: only this thread
    // writes it while the layer plays.
    const auto loop = currentLoop();
    const float* const data[] = { buffer.getReadPointer (0),
                                  buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0) };

    // Local copies stay in registers through the loop; they are written back at the end.
    auto ramp = gain;
    auto g = gainValue;

    if (heads[0] == heads[1])
    {
        // Both channels' heads are set together and move by the same speed, so they stay
        // equal: one set of heads serves both, reading two source channels at the same
        // places, or one when the file is mono and both outputs get the same samples.
        auto h = heads[0];

        if constexpr (! render)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                readHeads<0> (h, data, loop, nullptr);
                g = ramp.next();
            }
        }
        else if (data[0] == data[1])
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float s;
                readHeads<1> (h, data, loop, &s);
                g = ramp.next();
                left[i] = right[i] = s * g;
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float s[2];
                readHeads<2> (h, data, loop, s);
                g = ramp.next();
                left[i] = s[0] * g;
                right[i] = s[1] * g;
            }
        }

        heads[0] = heads[1] = h;
    }
    else
    {
        auto h0 = heads[0], h1 = heads[1];

        for (int i = 0; i < numSamples; ++i)
        {
            if constexpr (render)
            {
                float s0, s1;
                readHeads<1> (h0, data, loop, &s0);
                readHeads<1> (h1, data + 1, loop, &s1);
                g = ramp.next();
                left[i] = s0 * g;
                right[i] = s1 * g;
            }
            else
            {
                readHeads<0> (h0, data, loop, nullptr);
                readHeads<0> (h1, data + 1, loop, nullptr);
                g = ramp.next();
            }
        }

        heads[0] = h0;
        heads[1] = h1;
    }

    gain = ramp;
    gainValue = g;
}

//==============================================================================
void Playback::requestLoad (const juce::File& fileToLoad) noexcept
{
    requestedPath.assign (fileToLoad);
    randomStart = true;
    loadState.store (1, relaxed);
    playing.store (false, relaxed);
    loaded.store (false, relaxed);

    for (auto& h : heads)
        h.position = h.tailPosition = 0.0;
}

void Playback::prepare (double newHostRate) noexcept
{
    if (! (newHostRate > 0.0) || ! std::isfinite (newHostRate))
        return;

    const auto ratio = (double) (float) pitchRatio.load (relaxed);
    pitchRatio.store (ratio, relaxed);
    appliedPitchRatio.store (ratio, relaxed);
    hostRate.store (newHostRate, relaxed);

    const auto newRateRatio = fileRate.load (relaxed) / newHostRate;
    rateRatio.store (newRateRatio, relaxed);
    speed.store (limitSpeed (newRateRatio * ratio), relaxed);

    if (length.load (relaxed) > 0)
        retimeIfPlaying();

    gain.reset (newHostRate, 0.01);
    gainValue = gain.getCurrent();
}

void Playback::setPitchRatio (double ratio, bool force) noexcept
{
    pitchRatio.store (ratio, relaxed);

    if (ratio != appliedPitchRatio.load (relaxed) || force)
    {
        appliedPitchRatio.store (ratio, relaxed);
        speed.store (limitSpeed (rateRatio.load (relaxed) * ratio), relaxed);

        if (length.load (relaxed) > 0)
            retimeIfPlaying();
    }
}

void Playback::setGainTarget (float target) noexcept
{
    gain.setTarget (target);
}

void Playback::setCrossfadeTime (double milliseconds) noexcept
{
    crossfadeMs.store (milliseconds > 0.0 ? milliseconds : 0.0, relaxed);   // NaN counts as 0 too
    crossfadeChanged.store (true, std::memory_order_release);
}

void Playback::restart() noexcept
{
    for (auto& h : heads)
        h.position = h.tailPosition = 0.0;
}

//==============================================================================
double Playback::limitSpeed (double s) noexcept
{
    if (! (s > minimumSpeed))
        return minimumSpeed;

    return std::min (s, maximumSpeed);
}

void Playback::computeCrossfade() noexcept
{
    const auto len = length.load (relaxed);

    if (len <= 0)
        return;

    const auto ms = crossfadeMs.load (relaxed);
    const auto sp = speed.load (relaxed);
    const auto rate = hostRate.load (relaxed);

    // The fade lasts the crossfade time of output, or less when the tail moves faster than
    // real time and crosses the fade region sooner.
    const auto fadeMs = sp > 1.0 ? ms / sp : ms;

    // Compared in double before the cast, so an absurd crossfade time cannot overflow.
    const auto fadeSamples = ms / 1000.0 * rate;
    const auto newFadeLength = fadeSamples >= (double) len ? len / 2 : (int) fadeSamples;

    fadeLength.store (newFadeLength, relaxed);
    loopEnd.store (len - newFadeLength, relaxed);

    // A fade shorter than one output sample completes in one sample; capping the step at 1
    // gives the same output as the unbounded step without carrying infinities around.
    const auto fadeOutputSamples = (float) fadeMs / 1000.0f * (float) rate;
    fadeStep.store (fadeOutputSamples > 1.0f ? 1.0f / fadeOutputSamples : 1.0f, relaxed);
}

void Playback::retimeCrossfade() noexcept
{
    crossfadeChanged.store (false, relaxed);

    if (length.load (relaxed) <= 0)
        return;

    computeCrossfade();

    // The tail keeps running from the main head's place with weight 0 until it leaves the
    // data; a running seam crossfade is cut off.
    for (auto& h : heads)
    {
        h.tailPosition = h.position;
        h.fadeInValue = 1.0f;
        h.fadeOutValue = 0.0f;
    }
}

void Playback::retimeIfPlaying() noexcept
{
    // While a load is pending or running the loader owns the crossfade fields, and the
    // take-over re-times from the latest values anyway.
    if (playing.load (relaxed))
        retimeCrossfade();
}

//==============================================================================
void Playback::run()
{
    playing.store (false, relaxed);
    loaded.store (false, relaxed);

    if (threadShouldExit())
        return;

    const auto file = loaderPath.toFile();

    if (! file.existsAsFile())
    {
        // Keep the previous sound: read the file we already hold once more.
        if (reader != nullptr)
            loadIntoBuffer (false);

        return;
    }

    std::unique_ptr<juce::AudioFormatReader> newReader;

    if (file.getFileExtension() == ".kxw")
    {
        auto stream = kxw::openDecodedStream (file);

        if (threadShouldExit())
            return;

        // A damaged container drops the old reader like any unreadable file, so a later
        // missing file cannot bring back a sound from before this request.
        if (stream != nullptr)
            newReader.reset (formatManager.createReaderFor (std::move (stream)));
    }
    else
    {
        newReader.reset (formatManager.createReaderFor (file));
    }

    reader = std::move (newReader);

    if (threadShouldExit())
    {
        playing.store (false, relaxed);
        loaded.store (false, relaxed);
        return;
    }

    loadIntoBuffer (false);
}

namespace
{
// The most frames a compressed file may decode to per byte it holds. Long digital silence
// packs densest: a FLAC frame of 65535 constant frames still takes a dozen bytes (about 5500
// frames per byte), an Ogg Vorbis packet of silence a byte or two per few thousand frames.
constexpr juce::int64 maximumFramesPerCompressedByte = 16384;

/** The claimed length cut to what the reader's bytes can hold, so a header that claims millions
    of frames over a few bytes of data is not trusted with an allocation that size. Uncompressed
    files hold a whole frame in (bits per sample x channels) bits; compressed ones get a ratio
    no real file reaches. */
juce::int64 lengthTheDataCanHold (juce::AudioFormatReader& reader)
{
    const auto claimed = reader.lengthInSamples;
    const auto bytes = reader.input != nullptr ? reader.input->getTotalLength() : juce::int64 (-1);

    // A stream of unknown size (none of ours) keeps the claim; the length cap still holds.
    if (bytes < 0)
        return claimed;

    const auto format = reader.getFormatName();

    if (format == "WAV file" || format == "AIFF file")
    {
        const auto bitsPerFrame = juce::jmax (juce::int64 (8), (juce::int64) reader.bitsPerSample
                                                                   * (juce::int64) reader.numChannels);
        return juce::jmin (claimed, bytes * 8 / bitsPerFrame);
    }

    return juce::jmin (claimed, bytes * maximumFramesPerCompressedByte);
}
} // namespace

void Playback::loadIntoBuffer (bool playNow)
{
    playing.store (false, relaxed);
    loaded.store (false, relaxed);

    if (reader == nullptr)
        return;

    const auto rate = reader->sampleRate;
    const auto samples = lengthTheDataCanHold (*reader);
    const auto channels = (int) reader->numChannels;

    // A header that claims nonsense (rate, size or channel count) is treated as unreadable
    // rather than trusted with an allocation; so is an empty file, which has nothing to loop.
    if (! (rate > 0.0 && rate <= maximumFileRate) || samples <= 0 || samples > maximumLength
        || channels <= 0)
        return;

    const auto len = (int) samples;
    fileRate.store (rate, relaxed);
    numChannels.store (channels, relaxed);
    const auto newRateRatio = rate / hostRate.load (relaxed);
    rateRatio.store (newRateRatio, relaxed);
    length.store (len, relaxed);
    speed.store (newRateRatio, relaxed);

    // Only the first two channels are ever played, so only they are kept.
    try
    {
        buffer.setSize (std::min (channels, 2), len);
    }
    catch (const std::bad_alloc&)
    {
        length.store (0, relaxed);
        return;
    }

    buffer.clear();

    for (int start = 0; start < len; start += readSliceSamples)
    {
        if (threadShouldExit())
            return;

        const auto n = std::min (readSliceSamples, len - start);
        reader->read (&buffer, start, n, start, true, true);
    }

    // A damaged floating-point file can hold NaN or infinite samples; one of them would
    // poison the filters and the host's mix for good. They are silence instead. This runs on
    // the loader thread, never per output sample.
    // Samples of at most 2^100 in size keep every read finite (two interpolations and a
    // gain, none above 2), which lets the layer skip reads whose weight is zero.
    auto bounded = true;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto* sample = buffer.getWritePointer (channel), *end = sample + len; sample != end; ++sample)
        {
            if (! std::isfinite (*sample))
                *sample = 0.0f;

            bounded = bounded && std::abs (*sample) <= 0x1p100f;
        }

    samplesBounded = bounded;

    const auto ratio = (double) (float) pitchRatio.load (relaxed);
    pitchRatio.store (ratio, relaxed);
    appliedPitchRatio.store (ratio, relaxed);
    speed.store (limitSpeed (newRateRatio * ratio), relaxed);

    computeCrossfade();
    playing.store (playNow, relaxed);
    loaded.store (true, relaxed);
}

} // namespace orrin
