#include "toolkit/SharedData.h"

#include "toolkit/AppearanceFormula.h"

#include <cerrno>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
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

    /** One picture to decode: where it goes, its resource and whether it is shown grey. */
    struct DecodeJob
    {
        juce::Image* target;
        juce::String resourceName;
        bool desaturate;
    };

    juce::String layerArtResource (int enabledLayers)
    {
        // Banks with up to two layers on share the first picture; then one picture per count.
        return "knob_" + juce::String (enabledLayers < 3 ? 1 : enabledLayers - 1) + "_png";
    }

    std::vector<DecodeJob> decodeJobsFor (SharedImageSet& set)
    {
        std::vector<DecodeJob> jobs {
            { &set.background, "background_png", false },
            { &set.mainKnob, "main_knob_png", false },
            { &set.bigKnob, "big_knob_png", false },
            { &set.smallKnob, "small_knob_png", false },
            { &set.miniKnob, "mini_knob_png", false },
            { &set.tinyKnob, "tiny_knob_png", false },
        };

        // Every entry is decoded separately, so the two sets never share pixels.
        for (int i = 0; i < SharedImageSet::layerArtCount; ++i)
        {
            jobs.push_back ({ &set.layerArt[(size_t) i], layerArtResource (i), false });
            jobs.push_back ({ &set.layerArtDesaturated[(size_t) i], layerArtResource (i), true });
        }

        return jobs;
    }

    /** Runs the jobs on a few threads: the big filmstrip alone takes most of the time, and the
        others finish beside it. */
    template <typename Job>
    void runInParallel (std::vector<Job>& jobs, const std::function<void (Job&)>& work)
    {
        const auto workers = (size_t) juce::jlimit (1, 4, (int) std::thread::hardware_concurrency());
        std::atomic<size_t> next { 0 };

        auto drain = [&]
        {
            for (auto i = next++; i < jobs.size(); i = next++)
                work (jobs[i]);
        };

        std::vector<std::thread> helpers;
        for (size_t i = 1; i < workers; ++i)
            helpers.emplace_back (drain);

        drain();

        for (auto& helper : helpers)
            helper.join();
    }

    /** The biggest job first, so it starts at once and the small ones fill in around it. */
    void sortLargestFirst (std::vector<DecodeJob>& jobs, const orrin::EmbeddedResources::Reader& reader)
    {
        std::vector<std::pair<int, DecodeJob>> sized;
        for (auto& job : jobs)
        {
            int size = 0;
            if (reader != nullptr)
                reader (job.resourceName.toRawUTF8(), size);
            sized.emplace_back (size, job);
        }

        std::stable_sort (sized.begin(), sized.end(), [] (auto& a, auto& b) { return a.first > b.first; });

        for (size_t i = 0; i < jobs.size(); ++i)
            jobs[i] = sized[i].second;
    }

    void decodeInto (SharedImageSet& set, const orrin::EmbeddedResources::Reader& reader,
                     bool applyAppearance, float brightness, float contrast)
    {
        auto jobs = decodeJobsFor (set);
        sortLargestFirst (jobs, reader);

        runInParallel<DecodeJob> (jobs, [&] (DecodeJob& job)
        {
            auto image = orrin::EmbeddedResources::image (reader, job.resourceName.toRawUTF8());

            // Grey first, then brightness and contrast: the desaturated set stays grey.
            if (job.desaturate && image.isValid())
                image.desaturate();

            if (applyAppearance)
                orrin::AppearanceFormula::applyTo (image, brightness, contrast);

            *job.target = std::move (image);
        });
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
    : juce::Thread ("MurloGraphicUpdate"), reader (std::move (readerToUse))
{
}

SharedData::~SharedData()
{
    loader.stopThread (-1);
    stopThread (-1);
}

//==============================================================================
void SharedData::ensureImagesLoaded()
{
    if (images() != nullptr)
        return;

    const juce::ScopedLock hold (renderLock);

    if (images() == nullptr)
        renderLocked();
}

void SharedData::Loader::run()
{
    // The decode keeps four cores busy for over a second, just as the host paints the editor
    // that asked for it: it yields a little to the host's own threads (its helpers inherit
    // this), which opens the editor measurably sooner and hardly delays the decode.
    const auto self = (id_t) ::syscall (SYS_gettid);
    errno = 0;
    const auto niceness = ::getpriority (PRIO_PROCESS, self);
    if (errno == 0)
        ::setpriority (PRIO_PROCESS, self, juce::jmin (19, niceness + 5));

    store.ensureImagesLoaded();
}

void SharedData::startLoadingImages()
{
    // Starting a loader that is already at work changes nothing: one decode serves every
    // editor that waits for it.
    if (images() == nullptr)
        loader.startThread();
}

std::shared_ptr<const SharedImageSet> SharedData::images() const
{
    return std::atomic_load (&current);
}

SharedImageSet SharedData::loadImages() const
{
    SharedImageSet set;
    decodeInto (set, reader, false, 0.0f, 0.0f);
    return set;
}

void SharedData::renderLocked()
{
    auto set = std::make_shared<SharedImageSet>();

    // The values are read once, for every picture of this render; a change that arrives
    // meanwhile is applied by the render its caller starts next.
    const auto b = brightness.load();
    const auto c = contrast.load();
    decodeInto (*set, reader, b != 0.0f || c != 0.0f, b, c);

    std::atomic_store (&current, std::shared_ptr<const SharedImageSet> (std::move (set)));
    imagesPublished.sendChangeMessage();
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
    {
        const juce::ScopedLock hold (renderLock);
        renderLocked();
    }

    // Held while the callback runs, so clearing it waits for a running one to return.
    const juce::ScopedLock hold (callbackLock);

    if (onImagesUpdated != nullptr)
        onImagesUpdated();
}

void SharedData::applyStoredAppearance (float newBrightness, float newContrast)
{
    brightness = newBrightness;
    contrast = newContrast;
    clearOnImagesUpdated();

    const juce::ScopedLock hold (renderLock);

    if (images() != nullptr)
        renderLocked();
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
