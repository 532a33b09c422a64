/*
 * Tests the kxw container. encode puts a kxw::headerSize-byte header before a scrambled payload,
 * decode and decodeInPlace recover the payload, and openDecodedStream reads it from a file. Round
 * trips cover sizes 7, 8 and 9, plus large and odd sizes. Damage cases alter header bytes, the
 * declared length, payload bytes or the image size, and every entry point must then yield nothing.
 */
#include <gtest/gtest.h>

#include "engine/KxwFormat.h"

#include <juce_core/juce_core.h>
#include "support/UniqueTempFolder.h"

namespace
{
using namespace orrin;

juce::MemoryBlock somePayload (size_t size)
{
    // Seed 42 makes every payload the same from run to run, so failures reproduce; each byte is
    // nextInt(256), in 0..255.
    juce::MemoryBlock block (size);
    juce::Random random (42);

    for (size_t i = 0; i < size; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) random.nextInt (256);

    return block;
}

TEST (KxwFormat, RoundTripsPayloadsOfAnyLength)
{
    for (size_t size : { (size_t) 1, (size_t) 7, (size_t) 8, (size_t) 9, (size_t) 4096, (size_t) 100003 })
    {
        const auto payload = somePayload (size);
        const auto image = kxw::encode (payload.getData(), size, kxw::PayloadKind::flac);
        // The image is exactly header plus payload; for example, size 9 gives 9 + headerSize
        // bytes.
        ASSERT_EQ (image.getSize(), size + (size_t) kxw::headerSize);

        EXPECT_EQ (kxw::decode (image.getData(), image.getSize()), payload) << size;

        // decodeInPlace works on a copy of the image. On success, payloadBytes holds the length
        // and the payload sits right after the header in that same buffer.
        auto inPlace = image;
        size_t payloadBytes = 0;
        ASSERT_TRUE (kxw::decodeInPlace (inPlace.getData(), inPlace.getSize(), payloadBytes)) << size;
        EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (inPlace.getData()) + kxw::headerSize, payloadBytes), payload) << size;
    }
}

TEST (KxwFormat, PayloadIsScrambledOnDisk)
{
    const juce::String text ("fLaC and a recognisable RIFF WAVE header");
    // The text holds "fLaC" and "RIFF" so the test can check that neither marker survives in the
    // stored bytes after the header.
    const auto image = kxw::encode (text.toRawUTF8(), text.getNumBytesAsUTF8(), kxw::PayloadKind::wav);
    const auto stored = juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + kxw::headerSize,
                                                (int) text.getNumBytesAsUTF8());
    EXPECT_FALSE (stored.contains ("fLaC"));
    EXPECT_FALSE (stored.contains ("RIFF"));
}

TEST (KxwFormat, EncodeRefusesEmptyPayload)
{
    // An empty payload gives an empty image, the same result the decoders give for damage.
    EXPECT_TRUE (kxw::encode (nullptr, 0, kxw::PayloadKind::flac).isEmpty());
}

// Pairs a label, printed on failure, with an edit applied to a fresh copy of the good image.
struct Damage
{
    const char* what;
    std::function<void (juce::MemoryBlock&)> apply;
};

// Writes v little-endian at offset at, lowest byte first; for example, 6000 (0x1770) becomes 0x70,
// 0x17, 0, 0.
void putU32 (juce::MemoryBlock& b, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (char) (v >> (8 * i));
}

TEST (KxwFormat, DamagedImagesDecodeToNothing)
{
    const auto payload = somePayload (5000);
    const auto good = kxw::encode (payload.getData(), payload.getSize(), kxw::PayloadKind::flac);

    // Each edit changes one header offset named by its label, a payload byte, or the image size. A
    // declared length of 6000 exceeds the 5000-byte payload, and 0 declares nothing.
    const Damage cases[] = {
        { "flipped payload byte", [] (auto& b) { b[2000] ^= 0x10; } },
        { "flipped last byte",    [] (auto& b) { b[b.getSize() - 1] ^= 0x01; } },
        { "flipped checksum",     [] (auto& b) { b[12] ^= 0x01; } },
        { "wrong magic",          [] (auto& b) { b[0] = 'R'; } },
        { "other version",        [] (auto& b) { b[4] = 2; } },
        { "truncated by one",     [] (auto& b) { b.setSize (b.getSize() - 1); } },
        { "header only",          [] (auto& b) { b.setSize ((size_t) kxw::headerSize); } },
        { "short header",         [] (auto& b) { b.setSize (10); } },
        { "empty",                [] (auto& b) { b.setSize (0); } },
        { "junk appended",        [] (auto& b) { b.append ("xx", 2); } },
        { "huge declared length", [] (auto& b) { putU32 (b, 8, 0xffffffffu); } },
        { "length beyond data",   [] (auto& b) { putU32 (b, 8, 6000); } },
        { "zero length",          [] (auto& b) { putU32 (b, 8, 0); } },
    };

    // A per-run folder keeps the file checks apart from other runs and is deleted at the end.
    const auto folder = murlo::test::createUniqueTempFolder ("murlo-kxw-test");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto& damage : cases)
    {
        auto image = good;
        damage.apply (image);

        // A copy of exactly the damaged size, so a read past the end shows under ASan.
        std::vector<char> exact (static_cast<const char*> (image.getData()),
                                 static_cast<const char*> (image.getData()) + image.getSize());
        EXPECT_TRUE (kxw::decode (exact.data(), exact.size()).isEmpty()) << damage.what;
        size_t payloadBytes = 0;
        EXPECT_FALSE (kxw::decodeInPlace (image.getData(), image.getSize(), payloadBytes)) << damage.what;

        const auto file = folder.getChildFile ("damaged.kxw");
        // The same file is overwritten on each pass, so openDecodedStream sees only the current
        // damage.
        file.replaceWithData (exact.data(), exact.size());
        EXPECT_EQ (kxw::openDecodedStream (file), nullptr) << damage.what;
    }

    // A file that does not exist must also give nullptr.
    EXPECT_EQ (kxw::openDecodedStream (folder.getChildFile ("missing.kxw")), nullptr);
    folder.deleteRecursively();
}

TEST (KxwFormat, DecodedStreamYieldsThePayload)
{
    const auto payload = somePayload (777);
    const auto image = kxw::encode (payload.getData(), payload.getSize(), kxw::PayloadKind::wav);
    // The temp file gets the .kxw suffix and is deleted after reading.
    const auto file = juce::File::createTempFile (".kxw");
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));

    auto stream = kxw::openDecodedStream (file);
    ASSERT_NE (stream, nullptr);
    juce::MemoryBlock read;
    // Reading the whole stream must give back the 777 original bytes, with no header.
    stream->readIntoMemoryBlock (read);
    EXPECT_EQ (read, payload);
    file.deleteFile();
}

} // namespace
