/*
 * Writes a single WAV layout, a fixed 44-byte header followed by 32-bit float samples. Reads back
 * only files laid out exactly that way, checking each field at its fixed offset. Every multi-byte
 * field is little-endian and built byte by byte, so the host's byte order has no effect.
 */
#include "tools/testhost/WavFile.h"

#include <cstring>
#include <fstream>

namespace murlo::testhost
{
namespace
{
void put16 (std::ostream& out, uint16_t v) { const uint8_t b[] = { (uint8_t) v, (uint8_t) (v >> 8) }; out.write ((const char*) b, 2); }
void put32 (std::ostream& out, uint32_t v) { put16 (out, (uint16_t) v); put16 (out, (uint16_t) (v >> 16)); }

uint32_t get32 (const uint8_t* p) { return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24); }
uint16_t get16 (const uint8_t* p) { return (uint16_t) (p[0] | (p[1] << 8)); }
} // namespace

bool writeFloatWav (const std::string& path, const std::vector<float>& interleaved, uint32_t channels, uint32_t sampleRate)
{
    std::ofstream out (path, std::ios::binary);
    if (! out || channels == 0)
        return false;

    const auto dataBytes = (uint32_t) (interleaved.size() * sizeof (float));
    out.write ("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE", the fmt chunk's header and body (8
    // + 16), the data chunk's header (8) and the samples.
    put32 (out, 4 + 8 + 16 + 8 + dataBytes);
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    put32 (out, 16);
    put16 (out, 3);                           // IEEE float
    put16 (out, (uint16_t) channels);
    put32 (out, sampleRate);
    // For example, 2 channels at 48000 Hz give 384000 bytes a second and a block align of 8.
    put32 (out, sampleRate * channels * 4);   // bytes per second
    put16 (out, (uint16_t) (channels * 4));   // block align
    put16 (out, 32);
    out.write ("data", 4);
    put32 (out, dataBytes);

    for (auto sample : interleaved)
    {
        uint32_t bits;
        // The float's bit pattern is copied out and written as a little-endian 32-bit word.
        std::memcpy (&bits, &sample, 4);
        put32 (out, bits);
    }

    return (bool) out;
}

bool readFloatWav (const std::string& path, std::vector<float>& interleaved, uint32_t& channels, uint32_t& sampleRate)
{
    std::ifstream in (path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so it fails the size check below.
    std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0
        || std::memcmp (bytes.data() + 12, "fmt ", 4) != 0 || get16 (bytes.data() + 20) != 3 || get16 (bytes.data() + 34) != 32
        || std::memcmp (bytes.data() + 36, "data", 4) != 0)
        return false;

    // channels and sampleRate are already set here, even when the next check then returns false.
    channels = get16 (bytes.data() + 22);
    sampleRate = get32 (bytes.data() + 24);
    const auto dataBytes = get32 (bytes.data() + 40);
    // Bytes after the declared data are ignored; declared data that runs past the end of the file
    // is refused.
    if (channels == 0 || dataBytes % 4 != 0 || 44 + (size_t) dataBytes > bytes.size())
        return false;

    interleaved.resize (dataBytes / 4);
    for (size_t i = 0; i < interleaved.size(); ++i)
    {
        const auto bits = get32 (bytes.data() + 44 + i * 4);
        std::memcpy (&interleaved[i], &bits, 4);
    }
    return true;
}

} // namespace murlo::testhost
