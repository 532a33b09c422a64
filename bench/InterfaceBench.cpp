#include <benchmark/benchmark.h>

#include "FreshProcess.h"

#include "toolkit/AppearanceFormula.h"
#include "toolkit/EmbeddedResources.h"
#include "toolkit/OrrinKnob.h"
#include "toolkit/SharedData.h"
#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/ClapModule.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <vector>
#include <unistd.h>

// What creating an instance costs a host, and what the image store costs the first editor:
//  - instance construction, first and second in a fresh process, through the built plug-in
//    file, and the resident memory of a process holding one instance without an editor;
//  - decoding the pictures a panel shows first, one frame of the selector, a brightness and
//    contrast re-render on the store's thread, a drag of the selector at 60 frames a second,
//    and the last instance going while pictures are being decoded.
// The pictures are the embedded ones, or those in MURLO_ARTWORK_DIR when it is set (a folder
// of "background.png", "main_knob.frames" and so on, such as the artwork generator's output).

namespace
{
using Clock = std::chrono::steady_clock;

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

//==============================================================================
struct InstanceFigures
{
    double openModuleMs = -1, firstMs = -1, secondMs = -1, residentAfterFirstMiB = -1;
};

/** Runs in a forked child, so the plug-in file is loaded into a process for the first time
    (a host scanning plug-ins does exactly this). */
InstanceFigures measureInstancesInThisProcess()
{
    InstanceFigures figures;

    const auto home = juce::File::createTempFile ("murlo-bench-instance-home");
    const juce::ScopeGuard removeHome { [&home] { home.deleteRecursively(); } };
    home.getChildFile (".local/share").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    std::string error;
    auto start = Clock::now();
    murlo::testhost::ClapModule module;
    if (! module.open (MURLO_CLAP_PATH, error))
        return figures;
    figures.openModuleMs = millisecondsSince (start);

    {
        murlo::testhost::ClapHostSession first, second;

        start = Clock::now();
        if (! first.create (*module.factory(), "com.Korvex.Murlo", error))
            return figures;
        figures.firstMs = millisecondsSince (start);
        figures.residentAfterFirstMiB = residentMegabytes();

        start = Clock::now();
        if (! second.create (*module.factory(), "com.Korvex.Murlo", error))
            return figures;
        figures.secondMs = millisecondsSince (start);
    }

    return figures;
}

void instanceConstructionInAFreshProcess (benchmark::State& state)
{
    if (murlo::bench::pluginFileAlreadyLoaded (MURLO_CLAP_PATH))
    {
        state.SkipWithError ("the plug-in file is already loaded in this process");
        return;
    }

    InstanceFigures figures;

    for (auto _ : state)
    {
        const auto measured = murlo::bench::measureInAFreshProcess<InstanceFigures> (measureInstancesInThisProcess);
        if (! measured.has_value() || measured->secondMs < 0)
        {
            state.SkipWithError ("the child could not create two instances");
            return;
        }

        figures = *measured;
        state.SetIterationTime (figures.firstMs / 1000.0);
    }

    state.counters["open_module_ms"] = figures.openModuleMs;
    state.counters["first_instance_ms"] = figures.firstMs;
    state.counters["second_instance_ms"] = figures.secondMs;
    state.counters["resident_one_instance_MiB"] = figures.residentAfterFirstMiB;
}
BENCHMARK (instanceConstructionInAFreshProcess)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

//==============================================================================
/** The artwork's bytes by resource name, from MURLO_ARTWORK_DIR or the embedded data. */
orrin::EmbeddedResources::Reader artworkReader()
{
    const auto* folder = std::getenv ("MURLO_ARTWORK_DIR");
    if (folder == nullptr || *folder == 0)
        return orrin::EmbeddedResources::compiledIn();

    static std::map<std::string, juce::MemoryBlock> files;
    const juce::File dir (juce::String::fromUTF8 (folder));
    for (auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.png;*.frames"))
    {
        const auto name = (file.getFileNameWithoutExtension().removeCharacters ("-") + "_"
                           + file.getFileExtension().substring (1)).toStdString();
        file.loadFileAsData (files[name]);
    }

    return [] (const char* name, int& size) -> const char*
    {
        const auto found = files.find (name);
        size = found != files.end() ? (int) found->second.getSize() : 0;
        return found != files.end() ? static_cast<const char*> (found->second.getData()) : nullptr;
    };
}

bool haveArtwork (benchmark::State& state, const orrin::EmbeddedResources::Reader& reader)
{
    int size = 0;
    if (reader ("big_knob_frames", size) != nullptr)
        return true;
    state.SkipWithError ("no artwork: embed it or set MURLO_ARTWORK_DIR");
    return false;
}

/** What an opening panel asks the store for: the background, the bank picture, and one frame
    for each of its visible knobs (their values spread over the strips). */
std::vector<std::pair<SharedImageSet::Picture, int>> picturesOfAPanel (const SharedImageSet& set)
{
    std::vector<std::pair<SharedImageSet::Picture, int>> asked { { set.background, 0 }, { set.layerArtDesaturated[2], 0 },
                                                                 { set.bigKnob, 84 } };
    for (auto [picture, knobs] : { std::pair { set.mainKnob, 8 }, { set.smallKnob, 5 }, { set.tinyKnob, 2 } })
        for (int i = 0; i < knobs; ++i)
            asked.emplace_back (picture, i * 128 / knobs);
    return asked;
}

/** Asks for the pictures as a paint does, without waiting; true once every one is decoded. */
bool askFor (const std::vector<std::pair<SharedImageSet::Picture, int>>& pictures)
{
    auto allThere = true;
    for (const auto& [picture, frame] : pictures)
        allThere = picture->frameToShow (frame, 0).index == frame && allThere;
    return allThere;
}

/** The first editor of the process: the pictures its panel shows, decoded on the store's
    decoder threads from the moment the panel asks until the last one is there. */
void imageStoreFirstDecode (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    for (auto _ : state)
    {
        SharedData store (reader);
        const auto start = Clock::now();
        const auto pictures = picturesOfAPanel (*store.images());
        while (! askFor (pictures))
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
        state.counters["resident_with_pictures_MiB"] = residentMegabytes();
    }
}
BENCHMARK (imageStoreFirstDecode)->Iterations (1)->Repetitions (5)->UseManualTime()->Unit (benchmark::kMillisecond);

/** One frame of the selector's strip, 716 x 716, from its compressed form. */
void bigKnobFrameDecode (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    SharedData store (reader);
    const auto strip = store.images()->bigKnob;
    int frame = 0;

    for (auto _ : state)
    {
        // A fresh set each time: a frame already decoded would come from the cache.
        state.PauseTiming();
        strip->releaseDecodedFrames();
        frame = (frame + 37) % strip->getNumFrames();
        state.ResumeTiming();
        benchmark::DoNotOptimize (strip->frame (frame).getWidth());
    }
}
BENCHMARK (bigKnobFrameDecode)->Iterations (50)->Repetitions (3)->Unit (benchmark::kMillisecond);

/** A brightness and contrast change from the options menu while a panel shows its pictures:
    the re-render of what it shows and the hand-over, on the store's thread. */
void imageStoreReRenderOnItsThread (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    SharedData store (reader);
    int round = 0;

    for (auto _ : state)
    {
        const auto pictures = picturesOfAPanel (*store.images());
        for (const auto& [picture, frame] : pictures)
            picture->frame (frame);

        const auto start = Clock::now();
        store.startRerender (0.1f * (float) (++round % 3), 0.25f);
        store.waitForThreadToExit (-1);
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
    }
}
BENCHMARK (imageStoreReRenderOnItsThread)->Iterations (1)->Repetitions (5)->UseManualTime()->Unit (benchmark::kMillisecond);

/** The formula alone over the background (about 2.5 million pixels). */
void appearanceFormulaOnTheBackground (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    auto image = orrin::EmbeddedResources::image (reader, "background_png");
    for (auto _ : state)
        orrin::AppearanceFormula::applyTo (image, 0.1f, 0.25f);

    state.counters["pixels_per_s"] = benchmark::Counter ((double) image.getWidth() * image.getHeight() * (double) state.iterations(),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK (appearanceFormulaOnTheBackground)->Iterations (3)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The selector dragged over its whole range in one second, one paint per 60 Hz tick, as a
    hand moves it: how long each paint takes, how many ticks miss their 16.7 ms, and how many
    show a neighbouring frame because their own was not decoded in time. */
void selectorDragAt60Fps (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    const juce::ScopedJuceInitialiser_GUI framework;
    SharedData store (reader);
    const auto strip = store.images()->bigKnob;

    orrin::OrrinKnob knob ("Selector");
    knob.attachToParameter (nullptr, strip, 0, 0);
    knob.setImageDivisor (2);
    knob.setKnobBounds (0, 0);

    const auto scale = (float) state.range (0);
    juce::Image canvas (juce::Image::ARGB, juce::roundToInt ((float) knob.getWidth() * scale),
                        juce::roundToInt ((float) knob.getHeight() * scale), true);
    constexpr int ticks = 60;
    const auto tick = std::chrono::microseconds (16667);
    std::vector<double> paintMs;
    int lateTicks = 0, standIns = 0;

    for (auto _ : state)
    {
        // The hand takes the knob at rest: its frame is on screen.
        strip->releaseDecodedFrames();
        strip->frame (0);

        for (int i = 0; i <= ticks; ++i)
        {
            const auto due = Clock::now() + tick;
            knob.setValue ((double) i / ticks, juce::dontSendNotification);
            standIns += strip->isReady ((int) (knob.getValue() * (strip->getNumFrames() - 1))) ? 0 : 1;

            const auto start = Clock::now();
            {
                juce::Graphics g (canvas);
                g.addTransform (juce::AffineTransform::scale (scale));
                knob.paintEntireComponent (g, false);
            }
            paintMs.push_back (millisecondsSince (start));
            lateTicks += Clock::now() > due ? 1 : 0;
            std::this_thread::sleep_until (due);
        }
    }

    std::sort (paintMs.begin(), paintMs.end());
    state.counters["paint_ms_median"] = paintMs[paintMs.size() / 2];
    state.counters["paint_ms_max"] = paintMs.back();
    state.counters["late_ticks"] = lateTicks;
    state.counters["stand_in_ticks"] = standIns;
}
BENCHMARK (selectorDragAt60Fps)->Arg (1)->Arg (2)->ArgName ("scale")->Iterations (1)->Repetitions (5)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The last instance going soon after its editor opened: how long the store's destruction
    waits for the picture work under way. */
void imageStoreClosedDuringPictureWork (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    for (auto _ : state)
    {
        auto store = std::make_unique<SharedData> (reader);
        askFor (picturesOfAPanel (*store->images()));
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

        const auto start = Clock::now();
        store.reset();
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
    }
}
BENCHMARK (imageStoreClosedDuringPictureWork)->Iterations (1)->Repetitions (5)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
