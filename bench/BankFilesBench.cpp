#include <benchmark/benchmark.h>

#include "editor/BankCardLoader.h"
#include "engine/BankDatabase.h"
#include "tests/support/UniqueTempFolder.h"
#include "tools/fuzzseeds/CraftedFiles.h"

// What a bank folder's files cost the host's main thread: closing the editor while the bank
// card decodes the largest photo it takes (the decode itself runs off the message thread),
// and reading the bank database of a large library at every instance's start.

namespace
{

/** A temporary folder holding one file, removed with the object. */
struct FileInTemp
{
    FileInTemp (const juce::String& name, const juce::MemoryBlock& bytes) : file (folder.getChildFile (name))
    {
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    ~FileInTemp() { folder.deleteRecursively(); }

    juce::File folder = murlo::test::createUniqueTempFolder ("murlo-bench-bank-files");
    const juce::File file;
};

const juce::MemoryBlock& largestProgressivePhoto()
{
    static const auto bytes = murlo::crafted::jpeg (BankCardLoader::maxPhotoSide, BankCardLoader::maxPhotoSide, true, 100);
    return bytes;
}

// The decode of the worst photo the card accepts, on the loader's thread.
void bankPhotoLargestDecode (benchmark::State& state)
{
    const FileInTemp photo ("photo.jpg", largestProgressivePhoto());

    for (auto _ : state)
        benchmark::DoNotOptimize (orrin::ImageDecoder::decodeFile (photo.file, BankCardLoader::photoLimits()));
}

BENCHMARK (bankPhotoLargestDecode)->Unit (benchmark::kMillisecond)->Iterations (3);

// Closing the editor 30 ms into that decode: the time the loader's destructor takes.
void bankCardLoaderGoneMidDecode (benchmark::State& state)
{
    const FileInTemp photo ("photo.jpg", largestProgressivePhoto());

    for (auto _ : state)
    {
        state.PauseTiming();
        auto loader = std::make_unique<BankCardLoader>();
        loader->load (photo.file, {}, [] (const BankCardLoader::Card&) {});
        juce::Thread::sleep (30);
        state.ResumeTiming();

        loader.reset();
    }
}

BENCHMARK (bankCardLoaderGoneMidDecode)->Unit (benchmark::kMillisecond)->Iterations (10);

// Reading the database of a library of state.range (0) banks of eight layers.
void bankDatabaseRead (benchmark::State& state)
{
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-bench-bank-database");
    BankList list;

    for (int i = 0; i < (int) state.range (0); ++i)
    {
        const auto bankFolder = folder.getChildFile ("Field Recordings " + juce::String (i));
        bankFolder.createDirectory();

        SampleBank bank;
        bank.name = bankFolder.getFileName();
        bank.id = i + 1;
        for (int s = 0; s < SampleBank::maxSamples; ++s)
            bank.samples[(size_t) s] = bankFolder.getChildFile ("Layer " + juce::String (s + 1) + " - morning rain on a tin roof.wav");

        list.banks.add (bank);
        list.bankNames.add (bank.name);
    }

    list.bankCount = list.bankNames.size();
    list.foldersFound = list.bankCount;
    BankDatabase::write (folder, list);

    for (auto _ : state)
    {
        const auto read = BankDatabase::read (folder);

        if (! read.has_value())
            state.SkipWithError ("the database was not trusted");
    }

    state.counters["MiB"] = (double) BankDatabase::fileFor (folder).getSize() / (1024.0 * 1024.0);
    folder.deleteRecursively();
}

BENCHMARK (bankDatabaseRead)->Arg (8000)->Unit (benchmark::kMillisecond);

} // namespace
