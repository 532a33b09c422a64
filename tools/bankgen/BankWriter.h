#pragma once

#include "BankCatalogue.h"

namespace bankgen
{

/** Bumped whenever the factory content changes, so installs regenerate it. */
inline constexpr int generatorVersion = 1;

/** Hidden file in every bank folder we write. The plug-in's scan ignores it (no audio,
    picture or text extension); the generator uses it to tell our banks from the user's. */
inline constexpr const char* stampFileName = ".bankgen-version";

struct WriteOptions
{
    double sampleRate = 48000.0;
    double loopSeconds = 30.0;
    double seamSeconds = 2.0;
    int jobs = 2;                 // layers rendered in parallel
    // WAV rather than FLAC: 40 % larger on disk, but a bank of eight loads about four times
    // faster, which keeps a bank switch under 100 ms on a two-core machine.
    bool wavPayload = true;
};

enum class BankOutcome
{
    written,      // created or regenerated
    upToDate,     // our stamp with the same version and options: left alone
    foreign       // a folder of that name without our stamp: the user's own, never touched
};

/** Encodes a rendered layer as 16-bit FLAC (fast compression level), or 16-bit WAV, inside
    a ".kxw". */
juce::MemoryBlock encodeLayer (const juce::AudioBuffer<float>& layer, double sampleRate, bool asWav = false);

/** "01 Light Rain.kxw": numbered so the scan's natural sort keeps the catalogue's order. */
juce::String layerFileName (int index, const LayerRecipe& recipe);

/** Writes one bank into banksFolder/<bank name>: eight ".kxw" layers, "<name>.jpg" and
    "<name>.txt", then the stamp. Files are replaced atomically; the stamp is written first
    as incomplete and last as done, so an interrupted run is redone next time. */
BankOutcome writeBank (const BankSpec& bank, const juce::File& banksFolder, const WriteOptions& options);

} // namespace bankgen
