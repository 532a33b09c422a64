#include <benchmark/benchmark.h>

#include "toolkit/AppearanceFormula.h"
#include "toolkit/EmbeddedResources.h"
#include "toolkit/SharedData.h"
#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/ClapModule.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

// What creating an instance costs a host, and what the image store costs the first editor:
//  - instance construction, first and second in a fresh process, through the built plug-in
//    file, and the resident memory of a process holding one instance without an editor;
//  - decoding the 22 pictures (the first editor opening) and a brightness/contrast
//    re-render on the store's thread.
// The pictures are the embedded ones, or those in MURLO_ARTWORK_DIR when it is set (a folder
// of "main_knob.png" and so on, such as the artwork generator's output folder).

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
    if (void* loaded = dlopen (MURLO_CLAP_PATH, RTLD_NOW | RTLD_NOLOAD))
    {
        dlclose (loaded);
        state.SkipWithError ("the plug-in file is already loaded in this process");
        return;
    }

    InstanceFigures figures;

    for (auto _ : state)
    {
        int channel[2];
        if (pipe (channel) != 0)
        {
            state.SkipWithError ("no pipe");
            return;
        }

        const auto child = fork();
        if (child == 0)
        {
            close (channel[0]);
            const auto measured = measureInstancesInThisProcess();
            (void) ! write (channel[1], &measured, sizeof (measured));
            close (channel[1]);
            _exit (0);
        }

        close (channel[1]);
        const auto got = read (channel[0], &figures, sizeof (figures));
        close (channel[0]);
        int status = 0;
        waitpid (child, &status, 0);

        if (got != (ssize_t) sizeof (figures) || figures.secondMs < 0)
        {
            state.SkipWithError ("the child could not create two instances");
            return;
        }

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
    for (auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.png"))
    {
        const auto name = (file.getFileNameWithoutExtension().removeCharacters ("-") + "_png").toStdString();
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
    if (reader ("big_knob_png", size) != nullptr)
        return true;
    state.SkipWithError ("no artwork: embed it or set MURLO_ARTWORK_DIR");
    return false;
}

/** The first editor of the process: all 22 pictures decoded (and desaturated) at once. */
void imageStoreFirstDecode (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    for (auto _ : state)
    {
        SharedData store (reader);
        const auto start = Clock::now();
        store.ensureImagesLoaded();
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
        state.counters["resident_with_pictures_MiB"] = residentMegabytes();
    }
}
BENCHMARK (imageStoreFirstDecode)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

/** A brightness and contrast change from the options menu: fresh decode of the 22 pictures,
    the formula over every pixel and the hand-over, all on the store's thread. */
void imageStoreReRenderOnItsThread (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    SharedData store (reader);
    store.ensureImagesLoaded();
    int round = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        store.startRerender (0.1f * (float) (++round % 3), 0.25f);
        store.waitForThreadToExit (-1);
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
    }
}
BENCHMARK (imageStoreReRenderOnItsThread)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

/** The formula alone over the biggest filmstrip (about 87 million pixels). */
void appearanceFormulaOnTheBigFilmstrip (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    auto image = orrin::EmbeddedResources::image (reader, "big_knob_png");
    for (auto _ : state)
        orrin::AppearanceFormula::applyTo (image, 0.1f, 0.25f);

    state.counters["pixels_per_s"] = benchmark::Counter ((double) image.getWidth() * image.getHeight() * (double) state.iterations(),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK (appearanceFormulaOnTheBigFilmstrip)->Iterations (3)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The longest single job of the first decode: the biggest filmstrip, through our decoder and,
    for comparison, through the framework's PNG reader (which keeps a second full-size buffer
    while it decodes). */
void bigFilmstripDecode (benchmark::State& state)
{
    const auto reader = artworkReader();
    if (! haveArtwork (state, reader))
        return;

    int size = 0;
    const auto* data = reader ("big_knob_png", size);
    const auto throughFramework = state.range (0) != 0;

    for (auto _ : state)
    {
        auto image = throughFramework ? juce::ImageFileFormat::loadFrom (data, (size_t) size)
                                      : orrin::EmbeddedResources::image (reader, "big_knob_png");
        benchmark::DoNotOptimize (image.getWidth());
    }
}
BENCHMARK (bigFilmstripDecode)->Arg (0)->Arg (1)->ArgName ("framework")->Iterations (2)->Unit (benchmark::kMillisecond);
} // namespace
