// Writes the seed corpus of every fuzz target: small inputs made by the product's own code, or
// written byte by byte where the shape of a header matters (CraftedFiles.h), in the input
// layout each target reads (tests/fuzz/targets/). Run it through
// scripts/fuzz-seeds.sh; the corpus is checked in, so the output must not change between runs.
#include "CraftedFiles.h"
#include "editor/BankCardLoader.h"
#include "engine/BankDatabase.h"
#include "engine/BankFolderScanner.h"
#include "engine/KxwFormat.h"
#include "processor/MurloProcessor.h"
#include "processor/PluginSettings.h"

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
    const auto wavBytes = encodeAudio (wavFormat, 2, 44100, 16, 64);
    const auto flacBytes = encodeAudio (flacFormat, 1, 48000, 16, 128);
    writeSeed ("sample_files", "kxw-wav", prefixed (kxw, orrin::kxw::encode (wavBytes.getData(), wavBytes.getSize(), orrin::kxw::PayloadKind::wav)));
    writeSeed ("sample_files", "kxw-flac", prefixed (kxw, orrin::kxw::encode (flacBytes.getData(), flacBytes.getSize(), orrin::kxw::PayloadKind::flac)));
    writeSeed ("sample_files", "ogg-stereo", prefixed (ogg, withFixedOggSerial (encodeAudio (oggFormat, 2, 44100, 16, 512))));
}

// AIFF files put together chunk by chunk: the chunk orders, sample sizes and compression types
// the framework's writer never produces, one mutation away from headers it must not trust.
void aiffStructureSeeds()
{
    using murlo::crafted::AiffFile;
    using murlo::crafted::rampBytes;

    writeSeed ("sample_files", "aiff-data-before-header-8", prefixed (aif, AiffFile().ssnd (rampBytes (64)).comm (1, 64, 8, 44100).bytes()));
    writeSeed ("sample_files", "aiff-data-before-header-stereo-16", prefixed (aiff, AiffFile().ssnd (rampBytes (64)).comm (2, 16, 16, 48000).bytes()));
    writeSeed ("sample_files", "aiff-data-before-header-24", prefixed (aif, AiffFile().ssnd (rampBytes (60)).comm (1, 20, 24, 22050).bytes()));
    writeSeed ("sample_files", "aiff-12-bit", prefixed (aif, AiffFile().comm (1, 32, 12, 44100).ssnd (rampBytes (64)).bytes()));
    writeSeed ("sample_files", "aifc-little-endian-16", prefixed (aif, AiffFile().comm (2, 16, 16, 44100, "sowt").ssnd (rampBytes (64)).bytes ("AIFC")));
    writeSeed ("sample_files", "aifc-float-32", prefixed (aiff, AiffFile().comm (1, 16, 32, 96000, "fl32").ssnd (rampBytes (64)).bytes ("AIFC")));

    juce::MemoryOutputStream marker;   // one cue point named "a"
    marker.writeShortBigEndian (1);
    marker.writeShortBigEndian (1);
    marker.writeIntBigEndian (8);
    marker.writeByte (1);
    marker.writeByte ('a');
    writeSeed ("sample_files", "aiff-with-markers",
               prefixed (aif, AiffFile().comm (1, 32, 16, 44100).chunk ("MARK", marker.getMemoryBlock()).ssnd (rampBytes (64)).bytes()));
}
//==============================================================================
// Parameter texts: [parameter index] [flags] [4-byte value, big-endian float bits] [text].
juce::MemoryBlock parameterTextInput (int index, int flags, float value, const juce::String& text)
{
    juce::MemoryBlock out;
    const std::uint8_t head[] = { (std::uint8_t) index, (std::uint8_t) flags };
    out.append (head, sizeof (head));
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto b = (std::uint8_t) (bits >> shift);
        out.append (&b, 1);
    }
    out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return out;
}

void parameterTextSeeds (MurloProcessor& processor)
{
    // Every parameter's own texts at a few values, under both pitch units and both
    // "Trip Sync" states, so each text rule starts from the words it really writes.
    const auto& parameters = processor.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];
        for (int flags = 0; flags < 4; ++flags)
        {
            processor.pitchUnit = flags & 1;
            processor.parameters[ParameterIndex::tripSync]->setValue ((flags & 2) != 0 ? 1.0f : 0.0f);
            const auto name = parameter->getName (50);
            const bool textDependsOnFlags = name == "Noise 1 Pitch" || name == "Pitch" || name == "Trip Speed";
            if (flags > 0 && ! textDependsOnFlags)
                break;

            // Layers 2 to 8 share layer 1's rules.
            if (name.startsWith ("Noise ") && ! name.startsWith ("Noise 1 "))
                break;

            for (auto value : { 0.0f, 0.5f, 1.0f })
            {
                const auto text = parameter->getText (value, 1024);
                writeSeed ("param_texts",
                           juce::String::formatted ("p%02d-f%d-v%03d", index, flags, (int) (value * 100)),
                           parameterTextInput (index, flags, value, text));
            }
        }
    }
}
//==============================================================================
// Session blobs, clipboard texts, snapshot slots and preset files, as the processor writes or
// ships them.
juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

void stateSeeds (MurloProcessor& processor, const juce::File& sourceRoot)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    writeSeed ("state_blob", "fresh-instance", blob);

    // A session with locks, snapshots, a preset path and non-default values.
    processor.parameters[ParameterIndex::filterType]->setValueNotifyingHost (4.0f / 7.0f);
    processor.parameters[ParameterIndex::filterCutoff]->setValueNotifyingHost (0.3f);
    processor.storeSnapshot (0);
    processor.parameters[ParameterIndex::level]->setValueNotifyingHost (0.8f);
    processor.storeSnapshot (3);
    processor.lockedParameters = juce::StringArray { "Filter Cutoff", "Level" };
    processor.lockedParametersText = processor.lockedParameters.joinIntoString ("|");
    processor.presetPath = "/home/user/.local/share/Korvex/Presets/Murlo/Pads/Slow Tide.kxp";
    processor.getStateInformation (blob);
    writeSeed ("state_blob", "locks-and-snapshots", blob);

    // Clipboard text (selector 0) and snapshot slots (selector 1 + slot << 1).
    writeSeed ("state_text", "clipboard-state", prefixed (0, textBytes (processor.createStateXml()->toString())));
    writeSeed ("state_text", "snapshot-slot-0", prefixed (1, textBytes (processor.snapshots[0])));
    writeSeed ("state_text", "snapshot-slot-3", prefixed (1 | (3 << 1), textBytes (processor.snapshots[3])));
    writeSeed ("state_text", "snapshot-empty-slot", prefixed (1 | (5 << 1), textBytes ("0")));

    // Preset files (selector 0) and the Init preset (selector 1): the factory presets we ship.
    juce::MemoryBlock preset;
    sourceRoot.getChildFile ("resources/presets/Init.kxp").loadFileAsData (preset);
    writeSeed ("preset_files", "init-as-preset", prefixed (0, preset));
    writeSeed ("preset_files", "init-as-init", prefixed (1, preset));
    sourceRoot.getChildFile ("resources/presets/Pads/Slow Tide.kxp").loadFileAsData (preset);
    writeSeed ("preset_files", "slow-tide", prefixed (0, preset));
}

//==============================================================================
// Settings files: [2-byte length n, little-endian] [n bytes product file] [maker-wide file],
// both written by the settings store itself.
void settingsSeeds (MurloProcessor& processor)
{
    orrin::PluginSettings store (processor.productName, processor.makerName);
    const juce::File productFile (store.getProductSettingsFile());
    const juce::File globalFile (store.getGlobalSettingsFile());

    auto seedFromFiles = [&] (const juce::String& name)
    {
        juce::MemoryBlock product, global;
        productFile.loadFileAsData (product);
        globalFile.loadFileAsData (global);
        const std::uint8_t length[] = { (std::uint8_t) (product.getSize() & 0xff), (std::uint8_t) (product.getSize() >> 8) };
        juce::MemoryBlock out (length, sizeof (length));
        out.append (product.getData(), product.getSize());
        out.append (global.getData(), global.getSize());
        writeSeed ("settings_files", name, out);
    };

    store.loadProductSettings (true);
    store.loadGlobalSettings (true);
    store.setDouble ("WindowSize", 1.0, false);
    store.setDouble ("Brightness", 0.0, false);
    store.setDouble ("Contrast", 0.0, false);
    store.setInt ("PitchUnit", 1, false);
    store.setInt ("MIDItoPitch", 1, false);
    store.setInt ("MIDItoCutoff", 0, false);
    store.setInt ("MIDItoSelector", 0, false);
    store.setDouble ("PitchBendAmount", 2.0, false);
    store.setInt ("RestartSampleOnTrigger", 0, false);
    store.setString ("CustomSamplesPath", "", false);
    store.saveProductSettings();
    store.setGlobalInt ("KX-AccelerateGUI", 0, false);
    store.setGlobalInt ("KX-LHMouse", 0, false);
    store.setGlobalInt ("KX-pn1", 1, false);
    store.saveGlobalSettings();
    seedFromFiles ("defaults");

    store.setDouble ("WindowSize", 1.5, false);
    store.setInt ("PitchUnit", 0, false);
    store.setInt ("MIDItoCutoff", 1, false);
    store.setDouble ("PitchBendAmount", 12.0, false);
    store.setString ("CustomSamplesPath", "/home/user/Samples/Murlo Banks||/old/banks", false);
    store.saveProductSettings();
    store.setGlobalInt ("KX-LHMouse", 1, true);
    seedFromFiles ("custom-folder-and-options");

    productFile.deleteFile();
    globalFile.deleteFile();
}
//==============================================================================
// Bank folders: [kind] [name] 0 ... (0 bank folder, 1 file in it, 2 file in the banks folder,
// 3 link in the bank to the banks folder, 4 bank folder linking to the current bank).
juce::MemoryBlock folderEntries (std::initializer_list<std::pair<int, const char*>> entries)
{
    juce::MemoryBlock out;
    for (const auto& [kind, name] : entries)
    {
        const auto k = (std::uint8_t) kind;
        out.append (&k, 1);
        out.append (name, std::strlen (name) + 1);
    }
    return out;
}

void bankSeeds()
{
    writeSeed ("bank_folders", "three-banks", folderEntries ({
        { 0, "Rain" }, { 1, "rain 1.wav" }, { 1, "rain 10.flac" }, { 1, "rain 2.ogg" }, { 1, "Rain.jpg" }, { 1, "Rain.txt" },
        { 0, "Vellor" }, { 1, "a.kxw" }, { 1, "b.aif" }, { 1, "c.aiff" }, { 1, ".hidden.wav" }, { 1, "cover.png" },
        { 0, "bank10" }, { 1, "x.WAV" }, { 2, "loose.wav" } }));
    writeSeed ("bank_folders", "links-and-pictures", folderEntries ({
        { 0, "Pads" }, { 1, "Pads.jpg" }, { 1, "cover.png" }, { 1, "notes.txt" }, { 1, "pad.wav" }, { 3, "up" },
        { 4, "Pads Link" }, { 0, "Empty" } }));
    writeSeed ("bank_folders", "no-banks", folderEntries ({ { 2, "stray.wav" } }));

    // The database our scan writes for three banks, with the folder's path as "%BANKS%".
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("murlo-seed-banks");
    folder.deleteRecursively();
    for (auto* bank : { "Rain", "Vellor", "Wind" })
        for (auto* file : { "1.wav", "2.flac", "3.kxw", "cover.jpg", "about.txt" })
            folder.getChildFile (bank).getChildFile (file).create();

    const auto list = BankFolderScanner::scanBanksFolder (folder);
    BankDatabase::write (folder, list);
    const auto text = BankDatabase::fileFor (folder).loadFileAsString().replace (folder.getFullPathName(), "%BANKS%");
    writeSeed ("bank_database", "three-banks", prefixed (3, textBytes (text)));
    writeSeed ("bank_database", "stale-folder-count", prefixed (5, textBytes (text)));
    folder.deleteRecursively();
}

//==============================================================================
// Picture files: small PNGs with and without alpha and a JPEG, as our encoders write them.
void pictureSeeds()
{
    auto encode = [] (juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return out.getMemoryBlock();
    };

    juce::Image picture (juce::Image::ARGB, 6, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 60), 90, (juce::uint8) (255 - x * 30)));

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    writeSeed ("picture_files", "png-alpha", encode (png, picture));
    writeSeed ("picture_files", "png-opaque", encode (png, picture.convertedToFormat (juce::Image::RGB)));
    writeSeed ("picture_files", "jpeg", encode (jpeg, picture.convertedToFormat (juce::Image::RGB)));
}

// Small pictures whose headers declare sizes at, just past and far past what a bank photo may
// have, and a progressive JPEG, whose decode cost grows with the declared size alone.
void pictureHeaderSeeds()
{
    using namespace murlo::crafted;
    const auto side = (juce::uint32) BankCardLoader::maxPhotoSide;
    const auto smallPng = png (8, 8, false);
    const auto smallProgressive = jpeg (8, 8, true);

    writeSeed ("picture_files", "png-declaring-the-largest-photo", pngDeclaring (side, side, smallPng));
    writeSeed ("picture_files", "png-declaring-one-column-more", pngDeclaring (side + 1, 8, smallPng));
    writeSeed ("picture_files", "png-declaring-12000x13000", pngDeclaring (12000, 13000, smallPng));
    writeSeed ("picture_files", "jpeg-progressive", smallProgressive);
    writeSeed ("picture_files", "jpeg-progressive-declaring-the-widest-photo", jpegDeclaring ((juce::uint16) side, 64, smallProgressive));
    writeSeed ("picture_files", "jpeg-progressive-declaring-12000x13000", jpegDeclaring (12000, 13000, smallProgressive));
    writeSeed ("picture_files", "jpeg-declaring-one-row-more", jpegDeclaring (8, (juce::uint16) (side + 1), jpeg (8, 8, false)));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: murlo_fuzzseeds <source root>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceLifetime;
    const auto sourceRoot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    corpusRoot = sourceRoot.getChildFile ("tests/fuzz/corpus");

    sampleFileSeeds();
    aiffStructureSeeds();

    bankSeeds();
    pictureSeeds();
    pictureHeaderSeeds();
    {
        MurloProcessor processor;
        settingsSeeds (processor);
    }
    {
        MurloProcessor processor;
        parameterTextSeeds (processor);
    }
    {
        MurloProcessor processor;
        stateSeeds (processor, sourceRoot);
    }
    return 0;
}
