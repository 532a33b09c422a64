// murlo_artgen OUTPUT_DIR BOLD_FONT NAME...
// Draws the named pictures of the editor into OUTPUT_DIR (a filmstrip's frames as STEM.frames).
// The same inputs give the same bytes.
#include "ArtCatalogue.h"
#include "PngWriter.h"
#include "Preview.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

// Two modes: --preview with exactly four further arguments writes preview images; otherwise each
// NAME is drawn into OUTPUT_DIR. Exit codes are 0 on success, 2 for bad usage or an unknown name,
// and 1 when the directory or a file cannot be written.
int main (int argc, char** argv)
{
    // murlo_artgen --preview DIR BOLD_FONT OUT_PREFIX: a mock panel and a contact sheet of DIR's pictures.
    if (argc == 5 && juce::String (argv[1]) == "--preview")
    {
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto dir = cwd.getChildFile (argv[2]);
        const auto prefix = juce::String (argv[4]);
        // Double scale for the tiles; the panel file below is written at scale 1.
        const auto large = artgen::composePanelPreview (dir, cwd.getChildFile (argv[3]), 2.0f);
        bool ok = artgen::writePng (artgen::composePanelPreview (dir, cwd.getChildFile (argv[3]), 1.0f), cwd.getChildFile (prefix + "-panel.png"))
               && artgen::writePng (artgen::composeContactSheet (dir), cwd.getChildFile (prefix + "-sheet.png"));
        // The panel at full resolution in six tiles, each small enough to look at closely.
        for (int tile = 0; tile < 6; ++tile)
        {
            // The tiles form a 3 by 2 grid of 687 x 600 pixels, covering 2061 x 1200 of the large
            // panel.
            const juce::Rectangle<int> area ((tile % 3) * 687, (tile / 3) * 600, 687, 600);
            // Once a write fails, ok stays false and the remaining tiles are not written.
            ok = ok && artgen::writePng (large.getClippedImage (area), cwd.getChildFile (prefix + "-tile" + juce::String (tile) + ".png"));
        }
        return ok ? 0 : 1;
    }

    if (argc < 4)
    {
        std::cerr << "usage: murlo_artgen OUTPUT_DIR BOLD_FONT NAME...\n";
        return 2;
    }

    const juce::File outputDir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File boldFont (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    auto all = artgen::catalogue (boldFont);

    // One job per picture, drawn once however many of its files were asked for.
    struct Job
    {
        artgen::Picture picture;
        bool png = false, frames = false;
    };

    std::vector<Job> jobs;
    for (int i = 3; i < argc; ++i)
    {
        const juce::String name (argv[i]);
        const auto asFrames = name.endsWith (".frames");
        // dropLastCharacters (7) removes ".frames": lamp.frames looks up lamp.png, and only a
        // picture with more than one frame matches.
        const auto pictureName = asFrames ? name.dropLastCharacters (7) + ".png" : name;
        auto found = std::find_if (all.begin(), all.end(), [&] (const auto& p) { return p.name == pictureName && (! asFrames || p.frames > 1); });
        // An unknown name ends the run before the directory is made or anything is drawn.
        if (found == all.end())
        {
            std::cerr << "murlo_artgen: no picture named " << argv[i] << "\n";
            return 2;
        }

        // A name asked for twice, or both as .png and as .frames, shares one job and is drawn
        // once.
        auto job = std::find_if (jobs.begin(), jobs.end(), [&] (const auto& j) { return j.picture.name == pictureName; });
        if (job == jobs.end())
            job = jobs.insert (jobs.end(), { *found });
        (asFrames ? job->frames : job->png) = true;
    }

    if (! outputDir.createDirectory())
    {
        std::cerr << "murlo_artgen: cannot create " << outputDir.getFullPathName() << "\n";
        return 1;
    }

    // Most costly pictures first, so the long draws start early; the sort is stable, so equal
    // costs keep their command-line order.
    std::stable_sort (jobs.begin(), jobs.end(), [] (const auto& a, const auto& b) { return a.picture.cost > b.picture.cost; });

    // MURLO_ARTGEN_VERBOSE=1 prints where the time goes, picture by picture.
    const auto verbose = juce::SystemStats::getEnvironmentVariable ("MURLO_ARTGEN_VERBOSE", {}).isNotEmpty();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::atomic<size_t> next { 0 };
    std::atomic<bool> failed { false };
    auto worker = [&]
    {
        // next++ is atomic, so each index goes to exactly one worker; a worker stops once the
        // counter passes the last job.
        for (auto i = next++; i < jobs.size(); i = next++)
        {
            const auto& picture = jobs[i].picture;
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            const auto image = picture.draw();
            const auto t1 = juce::Time::getMillisecondCounterHiRes();
            // The .frames file is named after the picture with ".png" cut off.
            const auto framesName = picture.name.dropLastCharacters (4) + ".frames";
            if ((jobs[i].png && ! artgen::writePng (image, outputDir.getChildFile (picture.name)))
                || (jobs[i].frames && ! artgen::writeFrames (image, picture.frames, outputDir.getChildFile (framesName))))
            {
                std::cerr << "murlo_artgen: cannot write " << picture.name << "\n";
                // A failed write marks the run as failed, but the remaining pictures are still
                // drawn.
                failed = true;
            }
            if (verbose)
                std::cout << (juce::String (picture.name).paddedRight (' ', 20) + " draw " + juce::String (juce::roundToInt (t1 - t0))
                              + " ms, encode " + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - t1)) + " ms\n");
        }
    };

    // Between one and four workers; hardware_concurrency may report 0, which the clamp raises to
    // 1.
    const auto threads = (size_t) juce::jlimit (1, 4, (int) std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back (worker);
    for (auto& t : pool)
        t.join();

    std::cout << "murlo_artgen: " << jobs.size() << " pictures in "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - start) << " ms\n";
    return failed ? 1 : 0;
}
