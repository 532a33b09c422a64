/*
 * Checks how the processor saves its state as a blob and loads it back. The blob wraps one
 * Murlo_SETTINGS element in a magic, a length and a trailing zero. The element holds an attribute
 * per parameter plus crossfade time, version, preset path, lock list and snapshots. Tests pin the
 * attribute order, bit-exact round trips, how choices and bad numbers are restored, and that
 * malformed or foreign input changes nothing. They also check what a load does to the output fade,
 * the host's gesture notifications and the parametersChanged flag.
 */
#include "processor/FactoryNames.h"
#include "StateTestSupport.h"
#include "support/CaseNames.h"

#include <cmath>
#include <map>

namespace
{

using murlo::test::StateFixture;

class StateBlobTest : public StateFixture
{
protected:
    // A fresh instance as installed, with banks: "Noise" is saved only when there are some.
    const bool bankInstalled = installBank ("Rain");
    // Members initialise in declaration order, so the bank is installed before this processor is
    // made.
    std::unique_ptr<MurloProcessor> processor = makeProcessor();
};

TEST_F (StateBlobTest, FreshInstanceSavesTheDocumentedElement)
{
    const auto xml = savedElement (*processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Murlo_SETTINGS");

    // One attribute per parameter in host order, "Snapshot" left out, then the five extras.
    juce::StringArray expected;

    // "Noise" is left out while no bank was found, as it is in this scratch home.
    const bool noBanks = processor->noBanks;

    // Building the expected names from the live parameter list follows any added parameter, while
    // still pinning the order and the total of 56 or 57.
    for (auto* p : processor->getParameters())
        if (p->getName (50) != "Snapshot" && ! (noBanks && p->getName (50) == "Noise"))
            expected.add (p->getName (50).removeCharacters (" "));

    expected.addArray ({ "CrossFadeMs", "Version", "Preset", "ParameterLock", "Snapshot" });

    juce::StringArray actual;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        actual.add (xml->getAttributeName (i));

    EXPECT_EQ (expected.size(), noBanks ? 56 : 57);
    EXPECT_EQ (actual, expected);
    EXPECT_EQ (xml->getStringAttribute ("CrossFadeMs"), "5000");
    EXPECT_EQ (xml->getStringAttribute ("Version"), "1.2.2");
    EXPECT_EQ (xml->getStringAttribute ("Preset"), "Init");
    EXPECT_EQ (xml->getStringAttribute ("ParameterLock"), "");
    EXPECT_EQ (xml->getStringAttribute ("Snapshot"), "");
    // Choices are saved as their text and switches such as Bypass as decimal text.
    EXPECT_EQ (xml->getStringAttribute ("FilterType"), "LowPass 2-pole");
    EXPECT_EQ (xml->getStringAttribute ("Bypass"), "1.0");
}

TEST_F (StateBlobTest, WithoutBanksNoiseIsLeftOut)
{
    // Setting the flag directly is enough for the save to drop Noise.
    processor->noBanks = true;
    const auto xml = savedElement (*processor);

    EXPECT_FALSE (xml->hasAttribute ("Noise"));
    EXPECT_EQ (xml->getNumAttributes(), 56);
}

TEST_F (StateBlobTest, BlobLayoutIsMagicLengthTextAndZero)
{
    const auto blob = save (*processor);
    const auto* bytes = static_cast<const unsigned char*> (blob.getData());

    // More than 9 bytes means at least one byte of text between the 8-byte header and the trailing
    // zero.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");

    // Bytes 4 to 7 hold the text length, lowest byte first. With 4 magic bytes, 4 length bytes and
    // a trailing zero, a 1009-byte blob carries 1000 bytes of text.
    const auto length = (size_t) bytes[4] | ((size_t) bytes[5] << 8) | ((size_t) bytes[6] << 16) | ((size_t) bytes[7] << 24);
    EXPECT_EQ (length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_NE (juce::parseXML (text), nullptr);
}

TEST_F (StateBlobTest, EveryFloatAndSwitchComesBackBitForBit)
{
    scramble (*processor, 1234);
    // 0.7 lies between a switch's two states and must return as 0.7, not rounded to one of them.
    set (*processor, ParameterIndex::layerEnable + 2, 0.7f);   // a host may leave a switch between states
    // A tiny cutoff checks that the saved text keeps enough digits to restore the exact float.
    set (*processor, ParameterIndex::filterCutoff, 1.0e-7f);
    const auto saved = floatAndSwitchValues (*processor);
    const auto blob = save (*processor);

    auto fresh = makeProcessor();
    load (*fresh, blob);

    EXPECT_EQ (floatAndSwitchValues (*fresh), saved);
    // Saving the loaded copy must give the same bytes, so nothing is lost or reformatted on the
    // way.
    EXPECT_EQ (save (*fresh), blob);
}

// A session must come back as it was saved: choices return by their stored text; only a
// bank this machine doesn't have falls back, to the factory bank when there is one.
struct ChoiceRestoreCase
{
    const char* what;
    const char* savedNoise;      // the "Noise" text written into the saved state
    // Whether index 3 of the test's bank list takes the factory bank's name.
    bool factoryBankPresent;
    // The Noise index expected once the state is applied.
    int expectedNoise;
};

std::ostream& operator<< (std::ostream& os, const ChoiceRestoreCase& c)
{
    return os << c.what;
}

class SessionChoices : public StateBlobTest, public ::testing::WithParamInterface<ChoiceRestoreCase> {};

TEST_P (SessionChoices, ComeBackByTheirStoredText)
{
    const auto& c = GetParam();
    auto& noise = processor->choiceParameter (ParameterIndex::noise);
    auto& filterType = processor->choiceParameter (ParameterIndex::filterType);

    juce::StringArray banks;

    for (int i = 0; i < noise.getNumChoices(); ++i)
        banks.add ("Bank " + juce::String (i));

    // Index 3 gets the factory name so a fallback to it differs from the default index 0.
    if (c.factoryBankPresent)
        banks.set (3, juce::String (murloFactory::factoryBankName.data(), murloFactory::factoryBankName.size()));

    noise.setChoices (banks);
    // FilterType has eight choices in steps of 1/7, so 6/7 is index 6. Resetting it to 0 before
    // applying shows it returns from the saved text.
    set (*processor, ParameterIndex::filterType, 6.0f / 7.0f);
    ASSERT_EQ (filterType.getIndex(), 6);

    auto xml = processor->createStateXml();
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("Noise", c.savedNoise);

    set (*processor, ParameterIndex::filterType, 0.0f);
    processor->applyStateXml (xml.get(), false);

    EXPECT_EQ (filterType.getIndex(), 6) << c.what;
    EXPECT_EQ (noise.getIndex(), c.expectedNoise) << c.what;
}

// Matching is exact: lower-case bank 7 counts as a missing bank and falls back like Gone Bank.
INSTANTIATE_TEST_SUITE_P (StateBlobTest, SessionChoices, ::testing::Values (
    ChoiceRestoreCase { "bank present", "Bank 7", true, 7 },
    ChoiceRestoreCase { "bank gone, factory bank present", "Gone Bank", true, 3 },
    ChoiceRestoreCase { "bank gone, no factory bank", "Gone Bank", false, 0 },
    ChoiceRestoreCase { "wrong case is another bank", "bank 7", true, 3 }), murlo::test::NameFromDescription {});

TEST_F (StateBlobTest, MissingFilterTypeTakesItsDefault)
{
    set (*processor, ParameterIndex::filterType, 5.0f / 7.0f);
    auto xml = processor->createStateXml();
    xml->removeAttribute ("FilterType");

    processor->applyStateXml (xml.get(), false);

    EXPECT_EQ (processor->choiceParameter (ParameterIndex::filterType).getIndex(), 0);
}

//==============================================================================
class GarbageBlob : public StateFixture, public ::testing::WithParamInterface<int> {};

juce::MemoryBlock garbageBlob (int which, const juce::MemoryBlock& good)
{
    const auto* goodBytes = static_cast<const char*> (good.getData());
    // Seeding with the case number makes the random bytes the same on every run.
    juce::Random random (which);
    juce::MemoryBlock blob;

    switch (which)
    {
        case 0:  break;                                                           // empty
        case 1:  blob.setSize (4096); random.fillBitsRandomly (blob.getData(), blob.getSize()); break;
        case 2:  blob.append (goodBytes, 8); break;                               // header only
        case 3:  blob.append (goodBytes, good.getSize() / 2); break;              // XML cut in half
        case 4:  blob.append (goodBytes, good.getSize() - 40); break;             // cut near the end
        // The length field claims far more text than the 13 bytes present.
        case 5:  blob.append ("VC2!\xff\xff\xff\xff<a/>", 13); break;             // absurd length
        case 6:  blob.append ("VC2!\x00\x00\x00\x00<a/>", 13); break;             // zero length
        // blobOf wraps 300000 nested open tags in a valid header, so only the nesting is wrong.
        case 7:  blob = StateFixture::blobOf (juce::String::repeatedString ("<a>", 300000)); break;
        case 8:  blob = StateFixture::blobOf ("<Murlo_SETTINGS Level=\"0.1\" Pitch=\"0.2\""); break;
        case 9:  blob.append ("<?xml version=\"1.0\"?><Murlo_SETTINGS Level=\"0.1\"/>", 48); break;   // no header
        // Any other index returns an empty blob, like case 0.
        default: break;
    }

    return blob;
}

TEST_P (GarbageBlob, ChangesNothing)
{
    auto processor = makeProcessor();
    scramble (*processor, 99);
    // Every failed load must leave this saved state unchanged, byte for byte.
    const auto before = save (*processor);

    const auto blob = garbageBlob (GetParam(), before);
    EXPECT_FALSE (processor->loadStateBlob (blob.getData(), (int) blob.getSize()));
    EXPECT_EQ (save (*processor), before);

    // The framework entry point returns nothing, so only the unchanged save shows it refused the
    // blob too.
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (save (*processor), before);
}

// Named after the cases of garbageBlob(), in its order.
std::string garbageBlobName (const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = { "Empty", "RandomBytes", "HeaderOnly", "CutInHalf", "CutNearTheEnd",
                                         "AbsurdLength", "ZeroLength", "DeepNesting", "UnclosedElement", "NoHeader" };
    // Indexes outside the table become Kind followed by the number, keeping test names distinct.
    return info.param >= 0 && info.param < (int) std::size (names) ? names[info.param] : "Kind" + std::to_string (info.param);
}

// Range(0, 10) yields cases 0 to 9, one per name in the table.
INSTANTIATE_TEST_SUITE_P (Kinds, GarbageBlob, ::testing::Range (0, 10), garbageBlobName);

TEST_F (StateBlobTest, NullOrNegativeSizedBlobsChangeNothing)
{
    const auto before = save (*processor);
    const char bytes[] = "VC2!";

    // Both a null pointer with a positive size and a real buffer with a negative size must be
    // refused.
    processor->setStateInformation (nullptr, 100);
    processor->setStateInformation (bytes, -5);
    EXPECT_FALSE (processor->loadStateBlob (nullptr, 100));
    EXPECT_FALSE (processor->loadStateBlob (bytes, -5));

    EXPECT_EQ (save (*processor), before);
}

TEST_F (StateBlobTest, ForeignElementIsRefusedAndChangesNothingAtAll)
{
    scramble (*processor, 5);
    processor->presetPath = "/mine.kxp";
    processor->lockedParameters = { "Level" };
    processor->lockedParametersText = "Level";
    processor->storeSnapshot (2);
    const auto before = save (*processor);

    // The tag is not Murlo_SETTINGS, so its preset, lock and snapshot lists must not replace the
    // current ones either.
    const auto foreign = blobOf ("<Other Preset=\"/x.kxp\" ParameterLock=\"Level||Pitch\" Snapshot=\"a|b\" Level=\"0.1\"/>");

    EXPECT_FALSE (processor->loadStateBlob (foreign.getData(), (int) foreign.getSize()));
    EXPECT_EQ (save (*processor), before);
    EXPECT_EQ (processor->lockedParameters, juce::StringArray ({ "Level" }));

    load (*processor, foreign);   // the framework's entry point behaves the same, silently
    EXPECT_EQ (save (*processor), before);
}

TEST_F (StateBlobTest, OwnElementIsAcceptedAndReplacesTheLists)
{
    const auto blob = blobOf ("<Murlo_SETTINGS Preset=\"/x.kxp\" ParameterLock=\"Level||Pitch\" Snapshot=\"a|b\" Level=\"0.1\"/>");

    EXPECT_TRUE (processor->loadStateBlob (blob.getData(), (int) blob.getSize()));
    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.1f);
    EXPECT_EQ (processor->presetPath, "/x.kxp");
    // The lock text is split on |, keeping the empty entry between the two bars. The snapshot text
    // fills the first two slots, and the rest stay "0" up to ten.
    EXPECT_EQ (processor->lockedParameters, juce::StringArray ({ "Level", "", "Pitch" }));
    EXPECT_EQ (processor->lockedParametersText, "Level||Pitch");
    EXPECT_EQ (processor->snapshotsText, "a|b");
    EXPECT_EQ (processor->snapshots, juce::StringArray ({ "a", "b", "0", "0", "0", "0", "0", "0", "0", "0" }));
}

TEST_F (StateBlobTest, ElementWithoutListsEmptiesThem)
{
    processor->lockedParameters = { "Level" };
    processor->lockedParametersText = "Level";
    processor->storeSnapshot (0);

    // An element without lists still resets them: locks empty, ten empty slots and no preset path.
    load (*processor, blobOf ("<Murlo_SETTINGS/>"));

    EXPECT_TRUE (processor->lockedParameters.isEmpty());
    EXPECT_EQ (processor->snapshots.size(), 10);
    EXPECT_EQ (processor->snapshots[0], "0");
    EXPECT_EQ (processor->presetPath, "");
}

struct FallbackCase { const char* attributeText; bool present; };

std::ostream& operator<< (std::ostream& os, const FallbackCase& c)
{
    return c.present ? os << "attribute '" << c.attributeText << "'" : os << "attribute missing";
}

class MissingOrBadNumber : public StateFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P (MissingOrBadNumber, FallsBackToTheDefault)
{
    auto processor = makeProcessor();
    auto& cutoff = parameter (*processor, ParameterIndex::filterCutoff);
    // Moving the cutoff off its default first makes the fallback visible.
    cutoff.setValueNotifyingHost (0.2f);

    const juce::String attribute = GetParam().present ? juce::String (" FilterCutoff=\"") + GetParam().attributeText + "\"" : juce::String();
    load (*processor, blobOf ("<Murlo_SETTINGS" + attribute + "/>"));

    EXPECT_EQ (cutoff.getValue(), cutoff.getDefaultValue());
}

// Covers an absent attribute, non-finite words and 1e999, which overflows a float; each must fall
// back to the default.
INSTANTIATE_TEST_SUITE_P (Texts, MissingOrBadNumber, ::testing::Values (
    FallbackCase { "", false }, FallbackCase { "nan", true }, FallbackCase { "inf", true },
    FallbackCase { "-inf", true }, FallbackCase { "1e999", true }), murlo::test::NameFromDescription {});

TEST_F (StateBlobTest, TextThatIsNotANumberReadsAsZero)
{
    // Words that are no number at all read as 0, not the default, unlike the non-finite texts
    // above.
    load (*processor, blobOf ("<Murlo_SETTINGS Level=\"loud\" OutGain=\"abc\"/>"));

    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.0f);
    EXPECT_EQ (get (*processor, ParameterIndex::outGain), 0.0f);
}

TEST_F (StateBlobTest, CrossFadeTimeIsTakenAndDefaultsTo5000)
{
    load (*processor, blobOf ("<Murlo_SETTINGS CrossFadeMs=\"800\"/>"));
    EXPECT_EQ (processor->crossFadeMs, 800);

    load (*processor, blobOf ("<Murlo_SETTINGS/>"));
    EXPECT_EQ (processor->crossFadeMs, 5000);

    // A negative time is clamped to 0.
    load (*processor, blobOf ("<Murlo_SETTINGS CrossFadeMs=\"-20\"/>"));
    EXPECT_EQ (processor->crossFadeMs, 0);
}

TEST_F (StateBlobTest, ApplyingMutesAtOnceAndFadesBackIn)
{
    // Even a null element mutes at once and starts fading back in.
    processor->applyStateXml (nullptr, false);

    EXPECT_EQ (processor->outputFade.getCurrent(), 0.0f);
    EXPECT_EQ (processor->outputFade.getTarget(), 1.0f);
    EXPECT_TRUE (processor->outputFade.isRamping());
}

TEST_F (StateBlobTest, TagNameIsComparedIgnoringCase)
{
    // The lower-case tag is accepted, while choice texts must match case.
    load (*processor, blobOf ("<murlo_settings Level=\"0.25\"/>"));
    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.25f);
}

//==============================================================================
/** Counts the gestures the host sees per parameter. */
struct GestureCounter : juce::AudioProcessorListener
{
    // Value and processor changes are ignored; only gesture begins and ends are counted, per
    // parameter index.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { ++ends[index]; }

    std::map<int, int> begins, ends;
};

TEST_F (StateBlobTest, EveryParameterButSnapshotGetsExactlyOneGestureEvenWhenUnchanged)
{
    GestureCounter counter;
    processor->addListener (&counter);
    // Reloading its own state changes no value, yet each parameter except Snapshot must see one
    // begin and one end.
    load (*processor, save (*processor));
    processor->removeListener (&counter);

    for (auto* p : processor->getParameters())
    {
        const auto expected = p->getName (50) == "Snapshot" ? 0 : 1;
        EXPECT_EQ (counter.begins[p->getParameterIndex()], expected) << p->getName (50);
        EXPECT_EQ (counter.ends[p->getParameterIndex()], expected) << p->getName (50);
    }
}

TEST_F (StateBlobTest, EveryAppliedParameterRaisesTheChangedFlag)
{
    processor->parametersChanged.store (false);
    // An element with no parameter attributes still sets the flag.
    load (*processor, blobOf ("<Murlo_SETTINGS/>"));
    EXPECT_TRUE (processor->parametersChanged.load());
}

} // namespace
