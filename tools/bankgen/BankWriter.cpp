/*
 * Writes factory banks to disk. writeBank reads a stamp file to decide whether a folder is ours
 * and current, renders and encodes its eight layers across a few threads, then writes the picture
 * and description, and finally the stamp. encodeLayer wraps a FLAC or WAV image in the kxw
 * container, and every file is written through a temporary file so readers never see a
 * half-written one.
 */
#include "BankWriter.h"

#include "BankArt.h"
#include "SeamlessLoop.h"
#include "engine/KxwFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <thread>

namespace bankgen
{
namespace
{
    juce::String stampText (const WriteOptions& options)
    {
        // For the default options this gives "murlo-bankgen 1 48000 Hz 30.00 s wav". seamSeconds
        // and jobs are not part of it, so changing only those leaves existing banks counted as up
        // to date.
        return "murlo-bankgen " + juce::String (generatorVersion) + " "
             + juce::String (options.sampleRate, 0) + " Hz " + juce::String (options.loopSeconds, 2) + " s "
             + (options.wavPayload ? "wav" : "flac") + "\n";
    }

    bool replaceAtomically (const juce::File& target, const void* data, size_t size)
    {
        // The temporary file is made beside the target, so the final swap replaces it in place.
        juce::TemporaryFile temp (target);

        if (! temp.getFile().replaceWithData (data, size))
            return false;

        return temp.overwriteTargetFileWithTemporary();
    }

    /** Runs job(0 .. count-1) on up to `threads` threads. */
    template <typename Job>
    void runInParallel (int count, int threads, Job job)
    {
        std::atomic<int> nextIndex { 0 };
        auto worker = [&] {
            // Each pass claims the next index with an atomic post-increment, so every index from 0
            // to count - 1 runs exactly once, whichever thread takes it.
            for (int i = nextIndex++; i < count; i = nextIndex++)
                job (i);
        };

        std::vector<std::thread> pool;

        // Starts min(threads, count) - 1 extra threads, never fewer than zero, because the calling
        // thread works too: with jobs 2 and eight layers that is one extra thread, and threads of
        // 0 runs everything on the caller.
        for (int t = 1; t < std::max (1, std::min (threads, count)); ++t)
            pool.emplace_back (worker);

        worker();

        // All threads must finish before returning, because worker refers to nextIndex and job on
        // this stack frame.
        for (auto& t : pool)
            t.join();
    }
} // namespace

juce::MemoryBlock encodeLayer (const juce::AudioBuffer<float>& layer, double sampleRate, bool asWav)
{
    juce::MemoryBlock audioFile;
    juce::FlacAudioFormat flac;
    juce::WavAudioFormat wav;
    // Index 1 picks FLAC's fast level; 0 is passed for WAV.
    juce::AudioFormat& format = asWav ? static_cast<juce::AudioFormat&> (wav) : flac;
    auto stream = std::make_unique<juce::MemoryOutputStream> (audioFile, false);

    // For FLAC, quality option 1 is libFLAC's compression level 1: several times faster to
    // encode than the default and within a few percent of its size on noise.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), sampleRate, (unsigned int) layer.getNumChannels(), 16, {}, asWav ? 0 : 1));

    // On failure the stream is still owned by its unique_ptr and is freed here, and the caller
    // gets an empty block.
    if (writer == nullptr)
        return {};

    stream.release();   // the writer owns it now
    writer->writeFromAudioSampleBuffer (layer, 0, layer.getNumSamples());
    // Destroying the writer finishes the file, so audioFile is complete only after this line.
    writer.reset();

    return orrin::kxw::encode (audioFile.getData(), audioFile.getSize(),
                               asWav ? orrin::kxw::PayloadKind::wav : orrin::kxw::PayloadKind::flac);
}

juce::String layerFileName (int index, const LayerRecipe& recipe)
{
    // Index 0 becomes "01"; two digits keep the order for up to 99 layers.
    return juce::String (index + 1).paddedLeft ('0', 2) + " " + recipe.name + ".kxw";
}

BankOutcome writeBank (const BankSpec& bank, const juce::File& banksFolder, const WriteOptions& options)
{
    const auto folder = banksFolder.getChildFile (bank.name);
    const auto stamp = folder.getChildFile (stampFileName);
    const auto wanted = stampText (options);

    // A folder without our stamp is the user's and is left alone; a matching stamp means nothing
    // to do; anything else, including a leftover "incomplete" stamp, is rewritten.
    if (folder.exists())
    {
        if (! stamp.existsAsFile())
            return BankOutcome::foreign;

        if (stamp.loadFileAsString() == wanted)
            return BankOutcome::upToDate;
    }

    folder.createDirectory();
    // The stamp goes in before any layer, so the folder is known as ours but can never match the
    // wanted text until the final stamp is written.
    stamp.replaceWithText ("incomplete\n", false, false, "\n");

    // Each job writes its own file and only reads bank, folder and options, so the jobs share no
    // mutable state.
    runInParallel ((int) bank.layers.size(), options.jobs, [&] (int i) {
        const auto& recipe = bank.layers[(size_t) i];
        const auto layer = renderLoopableLayer (recipe, options.sampleRate, options.loopSeconds, options.seamSeconds);
        const auto image = encodeLayer (layer, options.sampleRate, options.wavPayload);
        replaceAtomically (folder.getChildFile (layerFileName (i, recipe)), image.getData(), image.getSize());
    });

    juce::MemoryOutputStream picture;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.85f);

    // The picture is written only if JPEG encoding succeeds.
    if (jpeg.writeImageToStream (drawBankArt (bank), picture))
        replaceAtomically (folder.getChildFile (bank.name + ".jpg"), picture.getData(), picture.getDataSize());

    const auto text = bank.description + "\n";
    replaceAtomically (folder.getChildFile (bank.name + ".txt"), text.toRawUTF8(), text.getNumBytesAsUTF8());

    stamp.replaceWithText (wanted, false, false, "\n");
    return BankOutcome::written;
}

} // namespace bankgen
