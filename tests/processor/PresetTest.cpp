/*
 * Tests how the processor applies preset files and the Init preset, using the state fixture's
 * processor factory and parameter helpers. A preset counts only when the marker text ends within
 * the file's first 4096 bytes; refused files change only the preset path, while marked files that
 * cannot be read start an output fade and keep all values. Presets skip bypass, locked parameters
 * and list attributes, which a session load still sets. An Init preset in the presets folder sets
 * a new processor's values and defaults, and every shipped preset is checked against the parameter
 * table.
 */
#include "processor/BoundedXml.h"
#include "processor/FactoryNames.h"
#include "StateTestSupport.h"
#include "support/CaseNames.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using murlo::test::StateFixture;

// Built from a pointer and a length, so the marker's full length is kept.
const juce::String marker (murloFactory::presetMarker.data(), murloFactory::presetMarker.size());

/** A preset file whose marker starts at a chosen byte (46 or later): the padding is a comment
    of its own before the marker's comment. */
juce::String presetWithMarkerAt (int offset, const juce::String& attributes)
{
    // The declaration, its newline and the opening of a padding comment are 43 characters.
    const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--");
    // Three more characters close the padding, so offset 46 gives no padding and the marker starts
    // at 43 + (46 - 46) + 3 = 46, the smallest offset this helper can make.
    const auto padding = juce::String::repeatedString ("x", offset - declaration.length() - 3);
    return declaration + padding + "-->" + marker + " test -->\n<Murlo_SETTINGS " + attributes + "/>\n";
}

class PresetTest : public StateFixture
{
protected:
    juce::File writePreset (const juce::String& name, const juce::String& text)
    {
        auto file = scratch.home().getChildFile (name);
        file.getParentDirectory().createDirectory();
        // A null line-ending argument writes newlines as they are; the default would turn each
        // into CR LF and shift the marker's byte offset.
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    // Made through the fixture so the presets folder and files lie inside the scratch home.
    std::unique_ptr<MurloProcessor> processor = makeProcessor();
};

struct MarkerCase { int offset; bool applied; };

std::ostream& operator<< (std::ostream& os, const MarkerCase& c)
{
    return os << "marker at byte " << c.offset << (c.applied ? " applies" : " is ignored");
}

class MarkerWindow : public PresetTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P (MarkerWindow, MarkerMustEndWithinTheFirst4096Bytes)
{
    const auto file = writePreset ("p.kxp", presetWithMarkerAt (GetParam().offset, "Level=\"0.125\""));
    // Checks that the helper really placed the marker at the chosen byte before testing the
    // window.
    ASSERT_EQ (file.loadFileAsString().indexOf (marker), GetParam().offset);

    processor->loadPresetFile (file.getFullPathName());

    // The preset path is taken whether or not the file is applied.
    EXPECT_EQ (processor->presetPath, file.getFullPathName());
    // When refused, the level keeps the value it had before loading, 0.5.
    EXPECT_EQ (get (*processor, ParameterIndex::level), GetParam().applied ? 0.125f : 0.5f);
}

// 4086 is the last start offset that applies and 4087 the first that is ignored.
INSTANTIATE_TEST_SUITE_P (Offsets, MarkerWindow, ::testing::Values (
    MarkerCase { 46, true }, MarkerCase { 4086, true }, MarkerCase { 4087, false }, MarkerCase { 4093, false }), murlo::test::NameFromDescription {});

TEST_F (PresetTest, MarkerAtByteZeroIsAccepted)
{
    const auto file = writePreset ("zero.kxp", marker + " first -->\n<Murlo_SETTINGS Level=\"0.375\"/>");
    ASSERT_EQ (file.loadFileAsString().indexOf (marker), 0);

    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.375f);
}

TEST_F (PresetTest, PresetLeavesBypassAndLockedParametersAlone)
{
    set (*processor, ParameterIndex::bypass, 1.0f);
    set (*processor, ParameterIndex::filterCutoff, 0.3f);
    set (*processor, ParameterIndex::level, 0.3f);
    const auto cutoff = get (*processor, ParameterIndex::filterCutoff);
    // Locks use the parameters' spaced names, while the file's attributes have the spaces removed.
    processor->lockedParameters = { "Filter Cutoff", "Level" };

    const auto file = writePreset ("lock.kxp", presetWithMarkerAt (46, "Bypass=\"0.0\" FilterCutoff=\"0.9\" Level=\"0.9\" Selector=\"0.9\""));
    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (get (*processor, ParameterIndex::bypass), 1.0f);
    EXPECT_EQ (get (*processor, ParameterIndex::filterCutoff), cutoff);
    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.3f);
    // Selector is neither bypass nor locked, so it takes the file's value.
    EXPECT_EQ (get (*processor, ParameterIndex::selector), 0.9f);
}

TEST_F (PresetTest, LockedNameWithoutSpacesLocksNothing)
{
    // A lock spelled like the attribute instead of the spaced name matches no parameter.
    processor->lockedParameters = { "FilterCutoff" };

    const auto file = writePreset ("nolock.kxp", presetWithMarkerAt (46, "FilterCutoff=\"0.25\""));
    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (get (*processor, ParameterIndex::filterCutoff), 0.25f);
}

TEST_F (PresetTest, SessionLoadChangesBypassAndLockedParameters)
{
    processor->lockedParameters = { "Filter Cutoff" };
    // A session state applies bypass and locked parameters, unlike a preset.
    load (*processor, blobOf ("<Murlo_SETTINGS Bypass=\"0.0\" FilterCutoff=\"0.25\" ParameterLock=\"Filter Cutoff\"/>"));

    EXPECT_EQ (get (*processor, ParameterIndex::bypass), 0.0f);
    EXPECT_EQ (get (*processor, ParameterIndex::filterCutoff), 0.25f);
}

TEST_F (PresetTest, PresetTakesFilterTypeTextAndIgnoresItsListAttributes)
{
    processor->lockedParametersText = "Level";
    processor->lockedParameters = { "Level" };

    const auto file = writePreset ("type.kxp", presetWithMarkerAt (46, "FilterType=\"Notch 4-pole\" "
                                                                         "ParameterLock=\"\" Snapshot=\"x|y\" Preset=\"/other\""));
    processor->loadPresetFile (file.getFullPathName());

    // A filter type is read from its text: "Notch 4-pole" is choice index 7.
    EXPECT_EQ (processor->choiceParameter (ParameterIndex::filterType).getIndex(), 7);
    // The file's empty ParameterLock, its Snapshot and its Preset attributes change none of the
    // processor's lists or its path.
    EXPECT_EQ (processor->lockedParameters, juce::StringArray ({ "Level" }));
    EXPECT_EQ (processor->snapshots[0], "0");
    EXPECT_EQ (processor->presetPath, file.getFullPathName());
}

TEST_F (PresetTest, UnknownChoiceTextsGiveTheFirstChoiceAndNoBanksGiveNoiseZero)
{
    set (*processor, ParameterIndex::filterType, 1.0f);
    set (*processor, ParameterIndex::noise, 0.5f);
    processor->noBanks = true;

    const auto file = writePreset ("odd.kxp", presetWithMarkerAt (46, "FilterType=\"lowpass 2-pole\" Noise=\"Whatever\""));
    // A text that matches no choice gives index 0, and with no banks the noise choice is 0
    // whatever the file says.
    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (processor->choiceParameter (ParameterIndex::filterType).getIndex(), 0);
    EXPECT_EQ (processor->choiceParameter (ParameterIndex::noise).getIndex(), 0);
}

//==============================================================================
class RefusedPreset : public PresetTest, public ::testing::WithParamInterface<const char*> {};

juce::File makeRefusedPreset (const juce::String& kind, const juce::File& home)
{
    const auto file = home.getChildFile (kind + ".kxp");

    if (kind == "missing")   return file;
    if (kind == "empty")     { file.create(); return file; }
    // A folder with the marker in a child file is still not a preset file.
    if (kind == "folder")    { file.createDirectory(); file.getChildFile ("x").replaceWithText (marker); return file; }
    // A symbolic link at the preset path pointing at a file that does not exist.
    if (kind == "dangling")  { home.getChildFile ("gone").createSymbolicLink (file, true); return file; }
    // A named pipe at the preset path.
    if (kind == "fifo")      { ::mkfifo (file.getFullPathName().toRawUTF8(), 0600); return file; }
    if (kind == "nomarker")  { file.replaceWithText ("<Murlo_SETTINGS Level=\"0.1\"/>"); return file; }

    // A gigabyte file (sparse) without the marker in its head.
    file.replaceWithText ("<Murlo_SETTINGS Level=\"0.1\"/>");
    ::truncate (file.getFullPathName().toRawUTF8(), (off_t) 1 << 30);
    return file;
}

TEST_P (RefusedPreset, ChangesOnlyThePresetPath)
{
    // Parameters are scrambled first so an unchanged result is not merely the defaults.
    scramble (*processor, 7);
    const auto values = floatAndSwitchValues (*processor);
    const auto file = makeRefusedPreset (GetParam(), scratch.home());

    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (processor->presetPath, file.getFullPathName());
    EXPECT_EQ (floatAndSwitchValues (*processor), values);
    // A refused file does not even start the output fade.
    EXPECT_FALSE (processor->outputFade.isRamping());   // not even muted
}

INSTANTIATE_TEST_SUITE_P (Kinds, RefusedPreset, ::testing::Values (
    "missing", "empty", "folder", "dangling", "fifo", "nomarker", "gigabyte"), murlo::test::NameFromDescription {});

TEST_F (PresetTest, MarkedButUnparsableOrHugePresetOnlyFades)
{
    scramble (*processor, 8);
    const auto values = floatAndSwitchValues (*processor);

    // Dropping the last four characters cuts the closing quote and tag, so the marker is found but
    // the XML does not parse.
    const auto broken = writePreset ("broken.kxp", presetWithMarkerAt (46, "Level=\"0.1\"").dropLastCharacters (4));
    processor->loadPresetFile (broken.getFullPathName());
    // A marked file that fails still starts the fade, even though no value changes.
    EXPECT_TRUE (processor->outputFade.isRamping());

    const auto huge = writePreset ("huge.kxp", presetWithMarkerAt (46, "Level=\"0.1\""));
    // A gigabyte file that carries the marker in its head.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
    processor->loadPresetFile (huge.getFullPathName());

    EXPECT_EQ (floatAndSwitchValues (*processor), values);
}

//==============================================================================
TEST_F (PresetTest, InitPresetSetsValuesAndDefaultsButNotBypass)
{
    // A preset named Init.kxp in the presets folder is read when a processor is constructed.
    const auto init = presetsFolder (*processor).getChildFile ("Init.kxp");
    ASSERT_TRUE (init.replaceWithText (presetWithMarkerAt (46, "Level=\"0.75\" FilterType=\"HighPass 2-pole\" Bypass=\"0.0\"")));

    auto fresh = makeProcessor();

    EXPECT_EQ (fresh->presetPath, init.getFullPathName());
    EXPECT_EQ (get (*fresh, ParameterIndex::level), 0.75f);
    EXPECT_EQ (parameter (*fresh, ParameterIndex::level).getDefaultValue(), 0.75f);
    // "HighPass 2-pole" is choice index 2, whose normalised default is 2/7 because the last
    // choice, index 7, maps to 1.
    EXPECT_EQ (fresh->choiceParameter (ParameterIndex::filterType).getIndex(), 2);
    EXPECT_EQ (parameter (*fresh, ParameterIndex::filterType).getDefaultValue(), 2.0f / 7.0f);
    // Bypass keeps its built-in value 1.0 despite the file's "0.0".
    EXPECT_EQ (get (*fresh, ParameterIndex::bypass), 1.0f);

    // Absent from the file: the built-in default, which stays the default.
    EXPECT_EQ (get (*fresh, ParameterIndex::selector), 0.5f);

    // A missing attribute in a later state now falls back to the Init value.
    load (*fresh, blobOf ("<Murlo_SETTINGS/>"));
    EXPECT_EQ (get (*fresh, ParameterIndex::level), 0.75f);
}

TEST_F (PresetTest, WithoutInitPresetEveryParameterHasItsBuiltInDefault)
{
    // Without an Init file the preset path is the plain word "Init".
    EXPECT_EQ (processor->presetPath, "Init");

    for (auto* p : processor->getParameters())
        EXPECT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (50);
}

//==============================================================================
/** Every preset we ship sets every parameter with a valid value and loads. */
class ShippedPreset : public PresetTest, public ::testing::WithParamInterface<juce::String> {};

std::vector<juce::String> shippedPresets()
{
    std::vector<juce::String> names;
    // The shipped presets are read from the source tree, not from any installed copy.
    const juce::File root (juce::String (MURLO_SOURCE_DIR) + "/resources/presets");

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.kxp"))
        names.push_back (entry.getFile().getRelativePathFrom (root));

    // Sorted so the cases keep one order and one set of names on every run.
    std::sort (names.begin(), names.end());
    return names;
}

TEST (ShippedPresets, ThereAreInitAndAHandfulOfSounds)
{
    const auto names = shippedPresets();
    EXPECT_NE (std::find (names.begin(), names.end(), "Init.kxp"), names.end());
    EXPECT_GE (names.size(), 6u);
}

TEST_P (ShippedPreset, IsValidAgainstTheParameterTable)
{
    const juce::File file (juce::String (MURLO_SOURCE_DIR) + "/resources/presets/" + GetParam());
    // Only the first 4096 bytes are read, the same window the loader searches for the marker.
    const auto head = orrin::BoundedXml::readHead (file, 4096);
    ASSERT_TRUE (head.toString().contains (marker));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Murlo_SETTINGS");

    // The two attributes allowed besides one attribute per parameter.
    juce::StringArray known { "CrossFadeMs", "Version" };

    for (auto* p : processor->getParameters())
    {
        const auto name = p->getName (50);

        // Snapshot has no attribute in a shipped preset.
        if (name == "Snapshot")
            continue;

        const auto attribute = name.removeCharacters (" ");
        known.add (attribute);
        ASSERT_TRUE (xml->hasAttribute (attribute)) << attribute;

        const auto text = xml->getStringAttribute (attribute);

        // Discrete parameters that are not switches are checked only for Filter Type, whose text
        // must read back unchanged; all others must hold a finite number from 0 to 1.
        if (p->isDiscrete() && ! p->isBoolean())
        {
            if (name == "Filter Type")
            {
                EXPECT_EQ (p->getText (p->getValueForText (text), 100), text);
            }
        }
        else
        {
            const auto v = text.getDoubleValue();
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0 && v <= 1.0) << attribute << " " << text;
        }
    }

    // Every attribute in the file must be a parameter's spaceless name or one of the two extra
    // keys.
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        EXPECT_TRUE (known.contains (xml->getAttributeName (i))) << xml->getAttributeName (i);

    processor->loadPresetFile (file.getFullPathName());
    EXPECT_NEAR (get (*processor, ParameterIndex::level), xml->getDoubleAttribute ("Level"), 1.0e-6);
    EXPECT_NEAR (get (*processor, ParameterIndex::filterCutoff), xml->getDoubleAttribute ("FilterCutoff"), 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Files, ShippedPreset, ::testing::ValuesIn (shippedPresets()),
                          [] (const auto& info) { return info.param.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString(); });

TEST_F (PresetTest, ShippedInitMatchesTheBuiltInDefaults)
{
    const juce::File shippedInit (juce::String (MURLO_SOURCE_DIR) + "/resources/presets/Init.kxp");
    // Copied before constructing withInit, which then starts from the shipped Init while processor
    // keeps the built-in defaults.
    ASSERT_TRUE (shippedInit.copyFileTo (presetsFolder (*processor).getChildFile ("Init.kxp")));

    auto withInit = makeProcessor();

    for (int i = 0; i < ParameterIndex::count; ++i)
    {
        // Noise is left out of the comparison.
        if (i != ParameterIndex::noise)
        {
            EXPECT_NEAR (get (*withInit, i), get (*processor, i), 1.0e-6) << i;
        }
    }
}

} // namespace
