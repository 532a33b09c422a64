#include "toolkit/SharedData.h"

#include <cstdint>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
    /** The one store of the process, guarded while an instance looks for it or makes it. */
    struct ProcessWideStore
    {
        juce::SpinLock lock;
        std::weak_ptr<SharedData> live;
    };

    ProcessWideStore& processWideStore()
    {
        static ProcessWideStore store;
        return store;
    }

    constexpr size_t mebibytes (size_t n) { return n << 20; }

    // Decoded frames each filmstrip keeps: enough for every knob on it and the frames ahead of
    // a drag, a small share of the whole strip. A single picture keeps its one frame.
    struct Strip
    {
        const char* resource;
        SharedImageSet::Picture SharedImageSet::* member;
        size_t cacheBytes;
    };

    const Strip strips[] = {
        { "main_knob_frames", &SharedImageSet::mainKnob, mebibytes (4) },
        { "big_knob_frames", &SharedImageSet::bigKnob, mebibytes (24) },
        { "small_knob_frames", &SharedImageSet::smallKnob, mebibytes (2) },
        { "mini_knob_frames", &SharedImageSet::miniKnob, mebibytes (1) },
        { "tiny_knob_frames", &SharedImageSet::tinyKnob, mebibytes (1) },
    };

    std::string layerArtResource (int enabledLayers)
    {
        // Banks with up to two layers on share the first picture; then one picture per count.
        return "knob_" + std::to_string (enabledLayers < 3 ? 1 : enabledLayers - 1) + "_png";
    }

    /** Runs the jobs on a few threads, the calling one among them. */
    template <typename Job, typename Work>
    void runInParallel (std::vector<Job>& jobs, Work&& work)
    {
        const auto workers = (size_t) juce::jlimit (1, 4, (int) std::thread::hardware_concurrency());
        std::atomic<size_t> next { 0 };

        auto drain = [&]
        {
            for (auto i = next++; i < jobs.size(); i = next++)
                work (jobs[i]);
        };

        std::vector<std::thread> helpers;
        for (size_t i = 1; i < workers && i < jobs.size(); ++i)
            helpers.emplace_back (drain);

        drain();

        for (auto& helper : helpers)
            helper.join();
    }

    /** Tells the system the pages of the bytes may be reclaimed; their contents stay (pages of
        a file are read from it again, others swapped), only the process no longer holds them. */
    void pageOut (const char* data, int size)
    {
        const auto pageSize = (std::uintptr_t) ::sysconf (_SC_PAGESIZE);
        const auto first = ((std::uintptr_t) data + pageSize - 1) / pageSize * pageSize;
        const auto end = ((std::uintptr_t) data + (std::uintptr_t) size) / pageSize * pageSize;

        if (end > first)
            ::madvise (reinterpret_cast<void*> (first), end - first, MADV_PAGEOUT);
    }

    int decoderThreads()
    {
        return juce::jlimit (1, 3, (int) std::thread::hardware_concurrency() - 1);
    }
}

//==============================================================================
std::shared_ptr<SharedData> SharedData::getInstance()
{
    return getInstance (orrin::EmbeddedResources::compiledIn());
}

std::shared_ptr<SharedData> SharedData::getInstance (const orrin::EmbeddedResources::Reader& readerForNewStore)
{
    auto& store = processWideStore();
    const juce::SpinLock::ScopedLockType hold (store.lock);

    if (auto existing = store.live.lock())
        return existing;

    auto made = std::make_shared<SharedData> (readerForNewStore);
    store.live = made;
    return made;
}

SharedData::SharedData (orrin::EmbeddedResources::Reader readerToUse)
    : juce::Thread ("MurloGraphicUpdate"),
      reader (std::move (readerToUse)),
      decoders (std::make_shared<orrin::PictureDecoders> (decoderThreads()))
{
}

SharedData::~SharedData()
{
    // A re-render stops after the frames it is decoding, the decoder threads after theirs.
    signalThreadShouldExit();
    decoders->stop();
    stopThread (-1);
}

//==============================================================================
std::shared_ptr<const SharedImageSet> SharedData::images()
{
    if (auto set = std::atomic_load (&current))
        return set;

    const juce::ScopedLock hold (setLock);

    if (auto set = std::atomic_load (&current))
        return set;

    std::shared_ptr<const SharedImageSet> made = makeSet (brightness.load(), contrast.load());
    std::atomic_store (&current, made);
    return made;
}

std::shared_ptr<const orrin::CompressedFrames> SharedData::indexOf (const std::string& name)
{
    auto& known = indexes[name];

    if (known == nullptr)
    {
        int size = 0;
        const auto* data = reader != nullptr ? reader (name.c_str(), size) : nullptr;
        known = std::make_shared<const orrin::CompressedFrames> (orrin::CompressedFrames::index (data, (size_t) juce::jmax (0, size)));
    }

    return known;
}

SharedImageSet::Picture SharedData::picture (const std::string& name, float b, float c, bool desaturated, size_t cacheBytes)
{
    return std::make_shared<orrin::OnDemandFrames> (reader, name, indexOf (name), orrin::OnDemandFrames::Look { b, c, desaturated },
                                                    cacheBytes, decoders);
}

std::shared_ptr<SharedImageSet> SharedData::makeSet (float b, float c)
{
    auto set = std::make_shared<SharedImageSet>();
    set->brightness = b;
    set->contrast = c;
    set->background = picture ("background_png", b, c, false, 0);

    for (const auto& strip : strips)
        (*set).*strip.member = picture (strip.resource, b, c, false, strip.cacheBytes);

    // Every entry is a picture of its own, so the grey twin never shares pixels with the other.
    for (size_t i = 0; i < (size_t) SharedImageSet::layerArtCount; ++i)
    {
        set->layerArt[i] = picture (layerArtResource ((int) i), b, c, false, 0);
        set->layerArtDesaturated[i] = picture (layerArtResource ((int) i), b, c, true, 0);
    }

    return set;
}

void SharedData::releaseDecodedPictures()
{
    const auto set = images();
    set->forEachPicture ([&set] (const SharedImageSet::Picture& picture)
    {
        if (picture != set->background)
            picture->releaseDecodedFrames();
    });

    // The allocator keeps freed memory for later (the decoder threads' share in arenas of their
    // own), and the compressed pictures' pages, read while they were indexed and decoded, stay
    // the process's until the system is told they may go.
    ::malloc_trim (0);

    const juce::ScopedLock hold (setLock);

    for (const auto& known : indexes)
    {
        int size = 0;

        if (const auto* data = reader != nullptr ? reader (known.first.c_str(), size) : nullptr; data != nullptr && size > 0)
            pageOut (data, size);
    }
}

//==============================================================================
void SharedData::startRerender (float newBrightness, float newContrast)
{
    brightness = newBrightness;
    contrast = newContrast;
    startThread();
}

void SharedData::run()
{
    for (;;)
    {
        const auto b = brightness.load(), c = contrast.load();
        render (b, c);

        if (threadShouldExit())
            return;

        // Values given while this render ran are rendered too: the last ones asked for stay.
        if (brightness.load() == b && contrast.load() == c)
            break;
    }

    // Held while the callback runs, so clearing it waits for a running one to return.
    const juce::ScopedLock hold (callbackLock);

    if (onImagesUpdated != nullptr)
        onImagesUpdated();
}

void SharedData::render (float b, float c)
{
    const auto previous = images();
    std::shared_ptr<SharedImageSet> next;
    {
        const juce::ScopedLock hold (setLock);
        next = makeSet (b, c);
    }

    // What the panels show now is what was decoded: that is decoded again in the new look,
    // in the re-render's order; the rest follows when it is drawn.
    std::vector<SharedImageSet::Picture> before, after;
    previous->forEachPicture ([&before] (const SharedImageSet::Picture& p) { before.push_back (p); });
    next->forEachPicture ([&after] (const SharedImageSet::Picture& p) { after.push_back (p); });

    std::vector<std::pair<SharedImageSet::Picture, int>> jobs;
    for (size_t i = 0; i < before.size(); ++i)
        for (auto frame : before[i]->decodedFrames())
            jobs.emplace_back (after[i], frame);

    runInParallel (jobs, [this] (std::pair<SharedImageSet::Picture, int>& job)
    {
        if (! threadShouldExit())
            job.first->frame (job.second);
    });

    if (threadShouldExit())
        return;

    const juce::ScopedLock hold (setLock);
    std::atomic_store (&current, std::shared_ptr<const SharedImageSet> (std::move (next)));
}

void SharedData::applyStoredAppearance (float newBrightness, float newContrast)
{
    brightness = newBrightness;
    contrast = newContrast;
    clearOnImagesUpdated();

    const juce::ScopedLock hold (setLock);
    const auto set = std::atomic_load (&current);

    if (set != nullptr && (set->brightness != newBrightness || set->contrast != newContrast))
        std::atomic_store (&current, std::shared_ptr<const SharedImageSet> (makeSet (newBrightness, newContrast)));
}

void SharedData::setOnImagesUpdated (std::function<void()> callback)
{
    const juce::ScopedLock hold (callbackLock);
    onImagesUpdated = std::move (callback);
}

void SharedData::clearOnImagesUpdated()
{
    if (juce::Thread::getCurrentThread() != this)
        signalThreadShouldExit();

    const juce::ScopedLock hold (callbackLock);
    onImagesUpdated = nullptr;
}

bool SharedData::hasOnImagesUpdated() const
{
    const juce::ScopedLock hold (callbackLock);
    return onImagesUpdated != nullptr;
}
