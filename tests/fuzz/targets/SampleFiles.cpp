// Sample files as a bank folder hands them to a playback layer: the first byte picks the
// file's extension (and the host rate and crossfade the layer plays them with), the rest is
// the file. The layer's own loader thread reads it; the audio thread side then plays it.
#include "fuzz/FuzzTarget.h"

#include "engine/Playback.h"

#include <cmath>
#include <thread>

namespace
{
const char* const extensions[] = { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".kxw" };
const double hostRates[] = { 44100.0, 48000.0, 8000.0, 192000.0 };
} // namespace

MURLO_FUZZ_TARGET (sample_files)
{
    murlo::fuzz::InputReader in (data, size);
    const auto selector = in.byte();
    const auto bytes = in.rest();

    const auto file = murlo::fuzz::freshScratchFolder ("samples")
                          .getChildFile (juce::String ("layer") + extensions[selector % std::size (extensions)]);
    murlo::fuzz::writeFile (file, bytes.getData(), bytes.getSize());

    // One layer per process, as the processor keeps its eight for its whole life. Decoded
    // sizes stay small (a few kilobytes of FLAC may claim tens of millions of frames), so the
    // target runs thousands of times a second.
    static auto* layer = []
    {
        auto* created = new orrin::Playback();
        created->setLengthLimit (1 << 16);
        return created;
    }();

    layer->setRandomSeed (1);
    layer->prepare (hostRates[(selector >> 3) % std::size (hostRates)]);
    layer->setCrossfadeTime ((selector & 0x20) != 0 ? 0.0 : 50.0);
    layer->setPitchRatio ((selector & 0x40) != 0 ? 3.7 : 1.0, true);
    layer->requestLoad (file);

    // The audio thread hands the request to the loader and takes the data over once it is
    // decoded (after the previous sound's fade-out); the loader is woken at once.
    const auto started = juce::Time::getMillisecondCounter();

    while (layer->getLoadState() != 0)
    {
        (void) layer->getNextSample (0);
        (void) layer->getNextSample (1);

        if (layer->getLoadState() == 2 && ! layer->hasLoadResult())
        {
            layer->wakeLoader();
            std::this_thread::yield();
        }

        MURLO_FUZZ_CHECK (juce::Time::getMillisecondCounter() - started < 20000);   // a load that never ends is a hang
    }

    if (! layer->isPlaying())
        return;

    MURLO_FUZZ_CHECK (layer->getLength() > 0 && layer->getLoopEnd() <= layer->getLength());
    MURLO_FUZZ_CHECK (layer->getNumChannels() > 0);

    // Play across at least one loop seam; every sample must be a number.
    const auto samples = juce::jmin (4 * layer->getLength() + 64, 20000);
    for (int i = 0; i < samples; ++i)
        for (int channel = 0; channel < 2; ++channel)
            MURLO_FUZZ_CHECK (std::isfinite (layer->getNextSample (channel)));
}
