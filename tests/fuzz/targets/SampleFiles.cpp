// Sample files as a bank folder hands them to a playback layer: the first byte picks the
// file's extension, the rest is the file.
#include "fuzz/FuzzTarget.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
const char* const extensions[] = { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".kxw" };
}

MURLO_FUZZ_TARGET (sample_files)
{
    murlo::fuzz::InputReader in (data, size);
    const auto extension = juce::String (extensions[in.byte() % std::size (extensions)]);
    auto bytes = in.rest();

    static auto& formats = *[] { auto* m = new juce::AudioFormatManager(); m->registerBasicFormats(); return m; }();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (bytes, false)));
    if (reader == nullptr)
        return;

    juce::AudioBuffer<float> buffer ((int) juce::jmin (reader->numChannels, 2u),
                                     (int) juce::jlimit<juce::int64> (0, 1 << 16, reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
}
