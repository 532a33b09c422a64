// Writes the seed corpus of every fuzz target: small, valid inputs made by the product's own
// code, in the input layout each target reads (tests/fuzz/targets/). Run it through
// scripts/fuzz-seeds.sh; the corpus is checked in, so the output must not change between runs.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace
{
juce::File corpusRoot;

void writeSeed (const juce::String& target, const juce::String& name, const juce::MemoryBlock& bytes)
{
    auto file = corpusRoot.getChildFile (target).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock prefixed (std::uint8_t selector, const juce::MemoryBlock& body)
{
    juce::MemoryBlock out (&selector, 1);
    out.append (body.getData(), body.getSize());
    return out;
}

//==============================================================================
// Sample files: a selector byte for the extension (.wav .aif .aiff .flac .ogg .kxw), then the file.
enum SampleExtension : std::uint8_t { wav, aif, aiff, flac, ogg, kxw };

juce::MemoryBlock encodeAudio (juce::AudioFormat& format, int channels, double rate, int bits, int samples)
{
    juce::MemoryBlock bytes;
    {
        auto* stream = new juce::MemoryOutputStream (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream, rate, (unsigned int) channels, bits, {}, format.getQualityOptions().size() > 1 ? 1 : 0));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }

        // A short noise-like ramp: deterministic, so the checked-in seeds never churn.
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.37f * (float) (i * (c + 1))));
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    }
    return bytes;
}

// The Ogg writer draws a random stream serial number; pin it (and re-sum every page) so the
// checked-in seed stays byte-identical from run to run.
juce::MemoryBlock withFixedOggSerial (juce::MemoryBlock bytes)
{
    auto crc = [] (const std::uint8_t* p, size_t n)
    {
        std::uint32_t c = 0;
        for (size_t i = 0; i < n; ++i)
        {
            c ^= (std::uint32_t) p[i] << 24;
            for (int b = 0; b < 8; ++b)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : (c << 1);
        }
        return c;
    };

    auto* d = static_cast<std::uint8_t*> (bytes.getData());
    size_t pos = 0;
    while (pos + 27 <= bytes.getSize() && std::memcmp (d + pos, "OggS", 4) == 0)
    {
        const size_t segments = d[pos + 26];
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments && pos + 27 + i < bytes.getSize(); ++i)
            length += d[pos + 27 + i];
        if (pos + length > bytes.getSize())
            break;

        const std::uint8_t serial[] = { 'M', 'u', 'r', 'l' };
        std::memcpy (d + pos + 14, serial, 4);
        std::memset (d + pos + 22, 0, 4);
        const auto sum = crc (d + pos, length);
        for (int i = 0; i < 4; ++i)
            d[pos + 22 + (size_t) i] = (std::uint8_t) (sum >> (8 * i));
        pos += length;
    }
    return bytes;
}

void sampleFileSeeds()
{
    juce::WavAudioFormat wavFormat;
    juce::AiffAudioFormat aiffFormat;
    juce::FlacAudioFormat flacFormat;
    juce::OggVorbisAudioFormat oggFormat;

    writeSeed ("sample_files", "wav-mono-16", prefixed (wav, encodeAudio (wavFormat, 1, 44100, 16, 64)));
    writeSeed ("sample_files", "wav-stereo-24", prefixed (wav, encodeAudio (wavFormat, 2, 48000, 24, 48)));
    writeSeed ("sample_files", "wav-stereo-float", prefixed (wav, encodeAudio (wavFormat, 2, 44100, 32, 40)));
    writeSeed ("sample_files", "aiff-mono-16", prefixed (aiff, encodeAudio (aiffFormat, 1, 44100, 16, 64)));
    writeSeed ("sample_files", "aif-stereo-24", prefixed (aif, encodeAudio (aiffFormat, 2, 22050, 24, 32)));
    writeSeed ("sample_files", "flac-stereo-16", prefixed (flac, encodeAudio (flacFormat, 2, 44100, 16, 256)));
    writeSeed ("sample_files", "flac-mono-24", prefixed (flac, encodeAudio (flacFormat, 1, 96000, 24, 128)));
    writeSeed ("sample_files", "ogg-stereo", prefixed (ogg, withFixedOggSerial (encodeAudio (oggFormat, 2, 44100, 16, 512))));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: murlo_fuzzseeds <tests/fuzz/corpus>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceLifetime;
    corpusRoot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    sampleFileSeeds();
    return 0;
}
