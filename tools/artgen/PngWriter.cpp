/*
 * Turns images into PNG bytes and writes them to disk only when those bytes change. encodePng
 * converts the image to ARGB, reads each row as straight RGBA and picks each row's filter by a
 * cost estimate. It compresses pieces of 2048 rows on separate threads, joins the raw deflate
 * pieces behind one zlib header with an Adler-32 trailer over the filtered bytes, and cuts the
 * result into IDAT chunks between IHDR and IEND. writePng and writeFrames both end in
 * writeIfChanged, which leaves an identical file alone and otherwise writes a sibling file and
 * renames it. writeFrames encodes each frame of a vertical strip as its own PNG on a small pool of
 * threads and concatenates them in frame order.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

namespace artgen
{

namespace
{
// Most significant byte first, as PNG stores every length, dimension and checksum; e.g. 0x00000102
// appends 00 00 01 02.
void appendBigEndian (std::vector<juce::uint8>& out, juce::uint32 v)
{
    out.push_back ((juce::uint8) (v >> 24));
    out.push_back ((juce::uint8) (v >> 16));
    out.push_back ((juce::uint8) (v >> 8));
    out.push_back ((juce::uint8) v);
}

// Lays out one chunk as length, four-byte type, data, then the CRC-32 of type and data only, which
// is why the CRC starts at typeStart rather than at the length. type must point at four
// characters; IEND passes no data and size 0.
void appendChunk (std::vector<juce::uint8>& out, const char* type, const juce::uint8* data, size_t size)
{
    appendBigEndian (out, (juce::uint32) size);
    const auto typeStart = out.size();
    out.insert (out.end(), type, type + 4);
    out.insert (out.end(), data, data + size);
    const auto crc = crc32 (0, out.data() + typeStart, (uInt) (size + 4));
    appendBigEndian (out, (juce::uint32) crc);
}

// The row's pixels as straight (not premultiplied) RGBA.
void readRow (const juce::Image::BitmapData& data, int y, juce::uint8* out)
{
    for (int x = 0; x < data.width; ++x)
    {
        juce::PixelARGB p (*(const juce::PixelARGB*) data.getPixelPointer (x, y));
        // ARGB pixels are stored premultiplied, while PNG stores straight alpha, so each pixel is
        // unpremultiplied before its four bytes go out; out needs width * 4 bytes.
        p.unpremultiply();
        *out++ = p.getRed();
        *out++ = p.getGreen();
        *out++ = p.getBlue();
        *out++ = p.getAlpha();
    }
}

// Returns whichever of left (a), above (b) and upper-left (c) lies closest to a + b - c, with ties
// going to a, then b. E.g. a 10, b 20, c 15: p is 15, the distances are 5, 5 and 0, so c.
int paeth (int a, int b, int c)
{
    const auto p = a + b - c;
    const auto pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Filters one row with each of the five PNG filters and keeps the one whose bytes, read as
// signed, sum smallest: the usual estimate of what deflate will shrink best.
void filterRow (const juce::uint8* row, const juce::uint8* previous, size_t stride, juce::uint8* out)
{
    constexpr size_t bpp = 4;
    std::vector<juce::uint8> candidate (stride);
    long bestCost = -1;

    for (int type = 0; type < 5; ++type)
    {
        long cost = 0;
        for (size_t i = 0; i < stride; ++i)
        {
            // a, b and c are the same channel of the left, upper and upper-left pixels, four bytes
            // back; off the left edge they count as 0. For the image's first row previous must be
            // all zeros.
            const int a = i >= bpp ? row[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
            int predicted = 0;
            switch (type)
            {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth (a, b, c); break;
                default: break;
            }
            // The cast wraps modulo 256, as the filters are defined; the cost then reads the byte
            // as a signed magnitude, so 250 counts as 6 and 3 as 3.
            const auto v = (juce::uint8) (row[i] - predicted);
            candidate[i] = v;
            cost += v < 128 ? v : 256 - v;
        }

        // Strict less-than keeps the earlier type on a tie. out[0] gets the type byte and the
        // filtered bytes follow it, stride + 1 bytes in all.
        if (bestCost < 0 || cost < bestCost)
        {
            bestCost = cost;
            out[0] = (juce::uint8) type;
            std::copy (candidate.begin(), candidate.end(), out + 1);
        }
    }
}

// Raw deflate of one piece; every piece but the last ends on a byte boundary without the final
// block, so the pieces joined form one stream.
std::vector<juce::uint8> deflatePiece (const juce::uint8* data, size_t size, bool last)
{
    z_stream z {};
    // Window bits -15 give raw deflate with no zlib header or checksum, because encodePng writes
    // those around the joined pieces. Each piece starts a fresh compressor, so no match reaches
    // back into an earlier piece.
    deflateInit2 (&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Leaves room for the worst case plus the few bytes a sync flush appends, so that one deflate
    // call can take all the input.
    std::vector<juce::uint8> out (deflateBound (&z, (uLong) size) + 64);
    z.next_in = const_cast<juce::uint8*> (data);
    z.avail_in = (uInt) size;
    z.next_out = out.data();
    z.avail_out = (uInt) out.size();
    // Z_SYNC_FLUSH ends on a byte boundary with an empty stored block and no final-block bit. Only
    // the last piece uses Z_FINISH, which closes the stream.
    deflate (&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize (out.size() - z.avail_out);
    deflateEnd (&z);
    return out;
}
} // namespace

juce::MemoryBlock encodePng (const juce::Image& source)
{
    const auto image = source.convertedToFormat (juce::Image::ARGB);
    const int width = image.getWidth(), height = image.getHeight();
    const auto stride = (size_t) width * 4;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    // Pieces of a fixed number of rows: the output never depends on how many threads ran.
    constexpr int rowsPerPiece = 2048;
    // Rounded up: a height of 5000 gives 3 pieces, covering rows 0 to 2047, 2048 to 4095 and 4096
    // to 4999.
    const int pieces = (height + rowsPerPiece - 1) / rowsPerPiece;
    std::vector<std::vector<juce::uint8>> filtered ((size_t) pieces), packed ((size_t) pieces);

    auto work = [&] (int piece)
    {
        const int y0 = piece * rowsPerPiece, y1 = juce::jmin (height, y0 + rowsPerPiece);
        std::vector<juce::uint8> previous (stride, 0), row (stride);
        // A piece's first row is filtered against the row above it rather than against zeros, so
        // the filtered bytes equal those of one pass over the whole image.
        if (y0 > 0)
            readRow (data, y0 - 1, previous.data());
        auto& out = filtered[(size_t) piece];
        out.resize ((size_t) (y1 - y0) * (stride + 1));
        for (int y = y0; y < y1; ++y)
        {
            readRow (data, y, row.data());
            filterRow (row.data(), previous.data(), stride, out.data() + (size_t) (y - y0) * (stride + 1));
            std::swap (row, previous);
        }
        packed[(size_t) piece] = deflatePiece (out.data(), out.size(), piece == pieces - 1);
    };

    std::vector<std::future<void>> running;
    // One thread per piece. Each one writes only its own slots in filtered and packed, and get()
    // waits for all of them, rethrowing any exception, before the results are read.
    for (int piece = 0; piece < pieces; ++piece)
        running.push_back (std::async (std::launch::async, work, piece));
    for (auto& r : running)
        r.get();

    std::vector<juce::uint8> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<juce::uint8> header;
    appendBigEndian (header, (juce::uint32) width);
    appendBigEndian (header, (juce::uint32) height);
    header.insert (header.end(), { 8, 6, 0, 0, 0 }); // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    appendChunk (png, "IHDR", header.data(), header.size());

    // The two-byte zlib header turns the raw pieces into one zlib stream. Its Adler-32 trailer is
    // taken over the filtered, uncompressed bytes in piece order.
    std::vector<juce::uint8> stream { 0x78, 0xda };
    uLong adler = adler32 (0, nullptr, 0);
    for (int piece = 0; piece < pieces; ++piece)
    {
        const auto& f = filtered[(size_t) piece];
        adler = adler32 (adler, f.data(), (uInt) f.size());
        stream.insert (stream.end(), packed[(size_t) piece].begin(), packed[(size_t) piece].end());
    }
    appendBigEndian (stream, (juce::uint32) adler);

    // The stream goes into IDAT chunks of at most 1 MiB each; decoders join IDAT data back
    // together, so the split leaves the picture unchanged.
    for (size_t offset = 0; offset < stream.size(); offset += (1u << 20))
        appendChunk (png, "IDAT", stream.data() + offset, juce::jmin ((size_t) 1u << 20, stream.size() - offset));
    appendChunk (png, "IEND", nullptr, 0);

    return juce::MemoryBlock (png.data(), png.size());
}

namespace
{
// Returns true without touching a file that already holds exactly these bytes. Comparing the size
// first avoids reading a file that cannot match.
bool writeIfChanged (const juce::MemoryBlock& encoded, const juce::File& file)
{
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.getSize() == (juce::int64) encoded.getSize()
        && file.loadFileAsData (existing) && existing == encoded)
        return true;

    // Written beside the target and renamed over it, so an interrupted build never leaves half a picture.
    const auto temporary = file.getSiblingFile (file.getFileName() + ".partial");
    // moveFileTo replaces the target, so the file ends up with either its old bytes or all of the
    // new ones.
    return temporary.replaceWithData (encoded.getData(), encoded.getSize()) && temporary.moveFileTo (file);
}
} // namespace

bool writePng (const juce::Image& image, const juce::File& file)
{
    return writeIfChanged (encodePng (image), file);
}

bool writeFrames (const juce::Image& strip, int frames, const juce::File& file)
{
    // frames must divide the strip's height exactly; e.g. a 23220-pixel strip of 129 frames gives
    // 180 pixels per frame.
    if (frames < 1 || strip.getHeight() % frames != 0)
        return false;

    // Each frame is a small picture whose encoding runs on one thread: the frames run side by
    // side, and are joined in order.
    const auto height = strip.getHeight() / frames;
    std::vector<juce::MemoryBlock> encoded ((size_t) frames);
    std::atomic<int> next { 0 };
    auto work = [&]
    {
        // Each worker claims the next index through the atomic increment until none are left, so
        // every frame is encoded once. Results land in their own slots, which keeps the joined
        // order independent of scheduling.
        for (auto i = next++; i < frames; i = next++)
            encoded[(size_t) i] = encodePng (strip.getClippedImage ({ 0, i * height, strip.getWidth(), height }));
    };

    std::vector<std::future<void>> running;
    // Between 1 and 8 workers. hardware_concurrency may report 0, and jlimit raises that to 1.
    for (int t = 0; t < juce::jlimit (1, 8, (int) std::thread::hardware_concurrency()); ++t)
        running.push_back (std::async (std::launch::async, work));
    for (auto& r : running)
        r.get();

    juce::MemoryBlock joined;
    for (const auto& frame : encoded)
        joined.append (frame.getData(), frame.getSize());

    return writeIfChanged (joined, file);
}

} // namespace artgen
