/*
 * Checks the plug-in's state chunks from the host's side: the blob's byte layout and XML element,
 * and exact round trips into fresh instances at several chunk sizes. It also checks that malformed
 * blobs are refused without side effects, that a preset file supplies parameter defaults, and that
 * a snapshot recall automated from the audio thread waits for the main loop. Each test's fixture
 * sets up a scratch home before any instance exists. Comparisons go through hostValues, a
 * name-keyed map of the values the host reads back.
 */
#include <gtest/gtest.h>

#include "support/ScratchHome.h"
#include "MurloPlugInFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <map>
#include <random>
#include <thread>

// Sessions as a DAW keeps them: state saved and loaded through the plug-in file in odd
// chunk sizes, checked from the host's side of the ABI.

using namespace murlo::testhost;
using murlo::test::createMurlo;

namespace
{
// Keyed by parameter name, so a later parameter with the same name would overwrite an earlier one.
// A parameter whose value cannot be read shows as -1.0, so the map comparison still catches it.
std::map<std::string, double> hostValues (const ClapHostSession& session)
{
    std::map<std::string, double> values;

    for (const auto& info : session.params())
        values[info.name] = session.paramValue (info.id).value_or (-1.0);

    return values;
}

/** The element inside a state blob, after checking the blob's layout byte by byte. */
std::unique_ptr<juce::XmlElement> elementOf (const std::vector<uint8_t>& blob)
{
    // Nine bytes is the smallest possible blob: a four-byte magic, a four-byte length and the
    // trailing zero, with empty text.
    EXPECT_GE (blob.size(), 9u);
    if (blob.size() < 9)
        return {};

    EXPECT_EQ (std::memcmp (blob.data(), "VC2!", 4), 0);
    // The length is little-endian. For example, bytes 0x22 0 0 0 give 34.
    const uint32_t length = (uint32_t) blob[4] | ((uint32_t) blob[5] << 8) | ((uint32_t) blob[6] << 16) | ((uint32_t) blob[7] << 24);
    EXPECT_EQ ((size_t) length + 9, blob.size()) << "magic, length, text, one zero byte";
    EXPECT_EQ (blob.back(), 0);

    // Only the counted text is parsed, so the trailing zero is never part of the string.
    return juce::parseXML (juce::String::fromUTF8 ((const char*) blob.data() + 8, (int) length));
}

class MurloStateThroughHost : public ::testing::Test
{
protected:
    murlo::test::ScratchHome home;   // before any instance: settings, presets and banks live here

    // Presets sit under the scratch home, so each test starts with an empty, private folder.
    juce::File presetsFolder() const { return home.makerFolder().getChildFile ("Presets/Murlo"); }
};
} // namespace

TEST_F (MurloStateThroughHost, NewInstanceSavesTheDocumentedElement)
{
    auto session = createMurlo();
    std::vector<uint8_t> blob;
    ASSERT_TRUE (session->saveState (blob, 7));

    const auto xml = elementOf (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Murlo_SETTINGS");

    // Every parameter but "Snapshot" ("Noise" too, unless no bank was found), then the extras.
    const int parameterAttributes = xml->getNumAttributes() - 5;
    // With a bank present, 57 attributes less the five extras leave 52.
    EXPECT_EQ (parameterAttributes, xml->hasAttribute ("Noise") ? 52 : 51);
    EXPECT_EQ (xml->getStringAttribute ("CrossFadeMs"), "5000");
    EXPECT_EQ (xml->getStringAttribute ("Version"), "1.2.2");
    EXPECT_TRUE (xml->hasAttribute ("ParameterLock"));
    EXPECT_EQ (xml->getStringAttribute ("ParameterLock"), "");
    EXPECT_TRUE (xml->hasAttribute ("Snapshot"));
    EXPECT_EQ (xml->getStringAttribute ("Snapshot"), "");
}

TEST_F (MurloStateThroughHost, AnyStateComesBackExactlyInAFreshInstance)
{
    auto original = createMurlo();
    // A fixed seed makes the random parameter values the same on every run.
    std::mt19937 random (1234);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (const auto& info : original->params())
    {
        // These two are skipped: Snapshot is saved as its own attribute rather than as a parameter
        // value, and Noise exists only when a bank was found.
        if (info.name == "Snapshot" || info.name == "Noise")
            continue;

        // Stepped parameters take whole indexes; the rest any value in their range.
        const auto span = info.maxValue - info.minValue;
        // For a stepped span of 3, floor(u × 4) gives 0 to 3 for u in [0, 1). For other
        // parameters, u × span stays below span. The std::min keeps either result inside the
        // range.
        const auto value = (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::floor (unit (random) * (span + 1.0)) : unit (random) * span;
        original->setParam (info.id, info.minValue + std::min (value, span));
    }

    std::vector<uint8_t> saved;
    ASSERT_TRUE (original->saveState (saved, 13));
    const auto expected = hostValues (*original);

    // The chunk sizes go from byte by byte up to one byte past 4096, so the loader must reassemble
    // the blob however the host splits it.
    for (const size_t chunk : { (size_t) 1, (size_t) 3, (size_t) 4096, (size_t) 4097 })
    {
        auto fresh = createMurlo();
        ASSERT_TRUE (fresh->loadState (saved, chunk)) << "chunk " << chunk;
        // The main loop is turned before values are read, so anything the load deferred to the
        // main thread has taken effect.
        fresh->runMainThread();

        EXPECT_EQ (hostValues (*fresh), expected) << "chunk " << chunk;

        std::vector<uint8_t> again;
        ASSERT_TRUE (fresh->saveState (again, 5));
        // Saving the loaded state again must reproduce the original bytes exactly.
        EXPECT_EQ (again, saved) << "chunk " << chunk;
    }
}

TEST_F (MurloStateThroughHost, GarbageIsRefusedAndChangesNothing)
{
    auto session = createMurlo();
    const auto level = session->findParam ("Level");
    ASSERT_TRUE (level.has_value());
    session->setParam (level->id, 0.3);
    const auto before = hostValues (*session);

    std::vector<uint8_t> valid;
    ASSERT_TRUE (session->saveState (valid));

    // Another product's element in a well-formed blob: "VC2!", the text's length, the text.
    const std::string foreignText ("<OtherSynth_SETTINGS Level=\"0.1\"/>");
    std::string foreignBlob ("VC2!");
    // The length's low byte counts the text plus its terminating zero (34 + 1 = 35), and the three
    // zero bytes after it complete the little-endian 32-bit length.
    foreignBlob += (char) (foreignText.size() + 1);
    foreignBlob += std::string (3, '\0') + foreignText + '\0';
    const std::vector<uint8_t> foreign (foreignBlob.begin(), foreignBlob.end());

    std::vector<std::pair<const char*, std::vector<uint8_t>>> garbage {
        { "empty stream", {} },
        { "cut after 4 bytes", std::vector<uint8_t> (valid.begin(), valid.begin() + 4) },
        { "cut in half", std::vector<uint8_t> (valid.begin(), valid.begin() + (long) valid.size() / 2) },
        { "cut 4 bytes before the end", std::vector<uint8_t> (valid.begin(), valid.end() - 4) },
        { "100000 bytes of 0xff", std::vector<uint8_t> (100000, 0xff) },
        { "another product's element", foreign },
    };

    std::mt19937 random (99);
    std::vector<uint8_t> noise (3000);
    for (auto& b : noise)
        b = (uint8_t) random();
    // Seeded with 99, so the random bytes are the same on every run.
    garbage.emplace_back ("random bytes", noise);

    for (const auto& [what, blob] : garbage)
    {
        EXPECT_FALSE (session->loadState (blob, 4096)) << what;
        session->runMainThread();
        // After each refused load, every value the host sees must be as it was before.
        EXPECT_EQ (hostValues (*session), before) << what;
    }

    // The host hears of success only for a blob that was taken.
    session->setParam (level->id, 0.8);
    // The valid blob carries Level at 0.3, so loading it undoes the change to 0.8 and restores
    // every earlier value.
    EXPECT_TRUE (session->loadState (valid, 4096));
    session->runMainThread();
    EXPECT_EQ (hostValues (*session), before);
}

TEST_F (MurloStateThroughHost, InitPresetSetsTheDefaultsTheHostSees)
{
    // The preset is written before the instance is created, so the new instance finds it at
    // creation.
    ASSERT_TRUE (presetsFolder().createDirectory().wasOk());
    ASSERT_TRUE (presetsFolder().getChildFile ("Init.kxp").replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--Murlo: init -->\n"
        "<Murlo_SETTINGS Level=\"0.75\" FilterType=\"Notch 2-pole\" Bypass=\"0.0\"/>\n"));

    auto session = createMurlo();

    const auto level = session->findParam ("Level");
    const auto filterType = session->findParam ("Filter Type");
    const auto bypass = session->findParam ("Bypass");
    const auto cutoff = session->findParam ("Filter Cutoff");
    ASSERT_TRUE (level && filterType && bypass && cutoff);

    EXPECT_DOUBLE_EQ (level->defaultValue, 0.75);
    EXPECT_DOUBLE_EQ (*session->paramValue (level->id), 0.75);
    EXPECT_DOUBLE_EQ (filterType->defaultValue, 6.0) << "\"Notch 2-pole\" is the seventh type";
    EXPECT_DOUBLE_EQ (bypass->defaultValue, 1.0) << "a preset never changes \"Bypass\"";
    // Filter Cutoff is absent from the preset file, so its default stays 1.0.
    EXPECT_DOUBLE_EQ (cutoff->defaultValue, 1.0) << "attributes the preset lacks keep their built-in default";
}

// Host automation of "Snapshot" arrives on the audio thread, where a recall may not run. The
// request wakes the host's main loop through a descriptor the plug-in registered, so the
// recall lands at the loop's next turn; no timer polls for it in the meantime.
TEST_F (MurloStateThroughHost, AnAutomatedSnapshotRecallLandsAtTheHostsNextLoopTurn)
{
    auto session = createMurlo();
    const auto level = session->findParam ("Level");
    const auto snapshot = session->findParam ("Snapshot");
    ASSERT_TRUE (level && snapshot);

    // A session whose snapshot 3 holds the level at 0.75, playing at 0.25.
    session->setParam (level->id, 0.75);
    std::vector<uint8_t> stored;
    ASSERT_TRUE (session->saveState (stored));
    // The slot holds the whole saved element, encoded as Base64.
    const auto slotText = elementOf (stored)->toString();
    const auto slot = juce::Base64::toBase64 (slotText.toRawUTF8(), slotText.getNumBytesAsUTF8());

    session->setParam (level->id, 0.25);
    std::vector<uint8_t> playing;
    ASSERT_TRUE (session->saveState (playing));
    auto xml = elementOf (playing);
    // The encoded slot goes into the third of ten '|'-separated fields, which the automation below
    // selects with the value 2.0.
    xml->setAttribute ("Snapshot", "0|0|" + slot + "|0|0|0|0|0|0|0");
    juce::MemoryBlock blob;
    // JUCE's helper writes the same magic, length, text and zero layout that elementOf checks.
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    ASSERT_TRUE (session->loadState (std::vector<uint8_t> ((const uint8_t*) blob.getData(),
                                                           (const uint8_t*) blob.getData() + blob.getSize())));
    session->runMainThread();
    // Loading the snapshot table by itself recalls nothing, so Level is still the playing value.
    ASSERT_DOUBLE_EQ (*session->paramValue (level->id), 0.25);

    ASSERT_TRUE (session->activate (48000.0, 1, 256));
    ASSERT_TRUE (session->startProcessing());

    // A separate thread keeps process off the main thread. The one event sets Snapshot to 2.0 at
    // sample offset 0.
    std::thread audio ([&]
    {
        InputEventList in;
        in.add (makeParamValue (0, snapshot->id, 2.0));
        OutputEventList out;
        std::vector<std::vector<float>> buffers;
        session->process (256, in, buffers, out);
    });
    audio.join();
    EXPECT_DOUBLE_EQ (*session->paramValue (level->id), 0.25) << "no recall on the audio thread";

    session->runMainThread();
    // A single main-loop turn is enough for the recall to land.
    EXPECT_DOUBLE_EQ (*session->paramValue (level->id), 0.75);

    // Processing is stopped and the instance deactivated before the session is torn down.
    session->stopProcessing();
    session->deactivate();
}
