#include "processor/BoundedXml.h"
#include "processor/SessionTexts.h"
#include "processor/StateLists.h"
#include "StateTestSupport.h"

#include <functional>

// Session blobs at the size the load accepts: they load in linear time, and whatever one of
// them brings in, the state saved afterwards loads again and gives the same session.

namespace
{

using murlo::test::StateFixture;

/** The largest attribute text that still leaves room for the element around it. */
constexpr int fullListChars = orrin::BoundedXml::maxTextBytes - 200;

juce::String stateWith (const juce::String& attributeName, const juce::String& value)
{
    juce::XmlElement element ("Murlo_SETTINGS");
    element.setAttribute ("Level", 0.875);
    element.setAttribute (attributeName, value);
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

//==============================================================================
// Each of these took from seconds to minutes while the list split searched the text from its
// start for every separator. The bound only catches that class of fault, not a slow machine:
// the load itself takes milliseconds (bench/StateLoadBench.cpp).
struct FullSizeCase
{
    const char* name;
    std::function<juce::String()> text;
    bool taken;
};

std::ostream& operator<< (std::ostream& os, const FullSizeCase& c) { return os << c.name; }

/** Attributes " a0=\"\" a1=\"\" ..." up to the given size, with as many different names as fit. */
juce::String manyAttributes (int bytes)
{
    juce::MemoryOutputStream out;
    out << "<Murlo_SETTINGS";
    for (int i = 0; (int) out.getDataSize() < bytes; ++i)
        out << " a" << i << "=\"\"";
    out << "/>";
    return out.toUTF8();
}

const FullSizeCase fullSizeCases[] {
    { "lockListOfSeparators", [] { return stateWith ("ParameterLock", juce::String::repeatedString ("|", fullListChars)); }, true },
    { "lockListOfNames",      [] { return stateWith ("ParameterLock", juce::String::repeatedString ("Level|", fullListChars / 6)); }, true },
    { "snapshotSlots",        [] { return stateWith ("Snapshot", juce::String::repeatedString ("QUJD|", fullListChars / 5)); }, true },
    { "longPresetPath",       [] { return stateWith ("Preset", "/" + juce::String::repeatedString ("p", fullListChars)); }, true },
    // The framework's parser pools each new attribute name in a sorted array and copies a
    // value for each character reference in it: these two are refused before it sees them.
    { "manyAttributeNames",   [] { return manyAttributes (fullListChars); }, false },
    { "presetOfReferences",   [] { return stateWith ("Preset", juce::String::repeatedString ("\n", fullListChars / 5)); }, false },
};

class FullSizeState : public StateFixture, public ::testing::WithParamInterface<FullSizeCase> {};

TEST_P (FullSizeState, LoadsOrIsRefusedInLinearTime)
{
    auto processor = makeProcessor();
    const auto blob = blobOf (GetParam().text());
    ASSERT_LE (blob.getSize(), (size_t) orrin::BoundedXml::maxTextBytes + 9);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto taken = processor->loadStateBlob (blob.getData(), (int) blob.getSize());
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_EQ (taken, GetParam().taken);
    EXPECT_LT (elapsedMs, 5000.0);
}

INSTANTIATE_TEST_SUITE_P (StateBounds, FullSizeState, ::testing::ValuesIn (fullSizeCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (StateListsSplit, FullSizeListInOnePass)
{
    const auto text = juce::String::repeatedString ("ab|", fullListChars / 3);

    const auto items = orrin::StateLists::split (text);

    ASSERT_EQ (items.size(), fullListChars / 3 + 1);
    EXPECT_EQ (items[0], "ab");
    EXPECT_EQ (items[items.size() - 2], "ab");
    EXPECT_EQ (items[items.size() - 1], "");
}

struct SplitCase { const char* name; const char* text; int maxItems; std::vector<const char*> expected; };

std::ostream& operator<< (std::ostream& os, const SplitCase& c) { return os << c.name; }

class StateListsSplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P (StateListsSplitCases, SplitsAtEveryBarUpToTheLimit)
{
    juce::StringArray expected;
    for (const auto* item : GetParam().expected)
        expected.add (juce::String::fromUTF8 (item));

    EXPECT_EQ (orrin::StateLists::split (juce::String::fromUTF8 (GetParam().text), GetParam().maxItems), expected);
}

INSTANTIATE_TEST_SUITE_P (StateBounds, StateListsSplitCases, ::testing::Values (
    SplitCase { "emptyTextNoEntry", "", 10, {} },
    SplitCase { "oneEntry", "a", 10, { "a" } },
    SplitCase { "loneBarTwoEmptyEntries", "|", 10, { "", "" } },
    SplitCase { "adjacentAndTrailingBars", "Filter Cutoff||Level|", 10, { "Filter Cutoff", "", "Level", "" } },
    SplitCase { "multiByteCharacters", "\xc3\xa9t\xc3\xa9|\xe2\x82\xac", 10, { "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac" } },
    SplitCase { "cutAtTheLimit", "a|b|c|d", 2, { "a", "b" } },
    SplitCase { "limitZero", "a|b", 0, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Texts no real session holds are cut or dropped on load, with the rest of the state taken.
struct SessionTextCase
{
    const char* name;
    const char* attribute;
    std::function<juce::String()> loaded;   // the attribute's text, or the whole element when raw
    std::function<juce::String()> kept;     // the text the processor holds and saves afterwards
    bool raw = false;
};

std::ostream& operator<< (std::ostream& os, const SessionTextCase& c) { return os << c.name; }

juce::String joined (const juce::String& item, int count)
{
    juce::StringArray items;
    for (int i = 0; i < count; ++i)
        items.add (item);
    return items.joinIntoString ("|");
}

const SessionTextCase sessionTextCases[] {
    { "presetPathAsLongAsAPath", "Preset",
      [] { return "/" + juce::String::repeatedString ("p", 4094); },
      [] { return "/" + juce::String::repeatedString ("p", 4094); } },
    { "presetPathLongerThanAPath", "Preset",
      [] { return "/" + juce::String::repeatedString ("p", 4095); },
      [] { return juce::String(); } },
    // Written unescaped, as another writer may: each newline comes out of the save as "&#10;".
    { "presetPathOfRawNewlines", "Preset",
      [] { return "<Murlo_SETTINGS Level=\"0.875\" Preset=\"/x" + juce::String::repeatedString ("\n", 900000) + "\"/>"; },
      [] { return juce::String(); }, true },
    { "presetPathOfQuotesAtTheLimit", "Preset",
      [] { return juce::String::repeatedString ("\"", 4095); },
      [] { return juce::String::repeatedString ("\"", 4095); } },
    { "moreLockedNamesThanParameters", "ParameterLock",
      [] { return joined ("Level", 200); },
      [] { return joined ("Level", ParameterIndex::count); } },
    { "lockedNameCutTo48Characters", "ParameterLock",
      [] { return "Level|" + juce::String::repeatedString ("\xe2\x82\xac", 1000); },
      [] { return "Level|" + juce::String::repeatedString ("\xe2\x82\xac", 48); } },
    { "moreSlotsThanSnapshots", "Snapshot",
      [] { return joined ("QUJD", 100000); },
      [] { return joined ("QUJD", 10); } },
    { "slotPast32KiBReadsAsEmpty", "Snapshot",
      [] { return "QUJD|" + juce::String::repeatedString ("Q", 32 * 1024 + 1) + "|QUJD"; },
      [] { return juce::String ("QUJD|0|QUJD"); } },
    { "slotsAtTheLimit", "Snapshot",
      [] { return joined (juce::String::repeatedString ("Q", 32 * 1024), 10); },
      [] { return joined (juce::String::repeatedString ("Q", 32 * 1024), 10); } },
    { "slotThatIsNotBase64ReadsAsEmpty", "Snapshot",
      [] { return juce::String ("QUJD|<a b=\"&amp;\"/>|QUJD"); },
      [] { return juce::String ("QUJD|0|QUJD"); } },
    { "lockedNamesOfQuotesAtTheLimit", "ParameterLock",
      [] { return joined (juce::String::repeatedString ("\"", 48), ParameterIndex::count); },
      [] { return joined (juce::String::repeatedString ("\"", 48), ParameterIndex::count); } },
};

class SessionTextBounds : public StateFixture, public ::testing::WithParamInterface<SessionTextCase>
{
protected:
    static juce::String textOf (MurloProcessor& p, const juce::String& attribute)
    {
        if (attribute == "Preset")        return p.presetPath;
        if (attribute == "ParameterLock") return p.lockedParametersText;
        return p.snapshotsText;
    }
};

TEST_P (SessionTextBounds, KeepWhatTheSavedStateCanBringBack)
{
    const auto& c = GetParam();
    const auto loaded = blobOf (c.raw ? c.loaded() : stateWith (c.attribute, c.loaded()));
    ASSERT_LE (loaded.getSize(), (size_t) orrin::BoundedXml::maxTextBytes + 9);

    auto processor = makeProcessor();
    ASSERT_TRUE (processor->loadStateBlob (loaded.getData(), (int) loaded.getSize()));
    EXPECT_EQ (get (*processor, ParameterIndex::level), 0.875f) << "the rest of the state is taken";
    EXPECT_EQ (textOf (*processor, c.attribute), c.kept());
    EXPECT_EQ (processor->snapshots.size(), 10);

    // Reopening the session: the saved form is within the load limit and comes back whole.
    const auto saved = save (*processor);
    EXPECT_LE (saved.getSize(), (size_t) orrin::BoundedXml::maxTextBytes);

    auto reopened = makeProcessor();
    scramble (*reopened, 7);
    ASSERT_TRUE (reopened->loadStateBlob (saved.getData(), (int) saved.getSize()));
    EXPECT_EQ (floatAndSwitchValues (*reopened), floatAndSwitchValues (*processor));
    EXPECT_EQ (textOf (*reopened, c.attribute), c.kept());
    EXPECT_EQ (save (*reopened), saved);
}

INSTANTIATE_TEST_SUITE_P (StateBounds, SessionTextBounds, ::testing::ValuesIn (sessionTextCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (SessionTexts, AllThreeAtTheirBoundsSaveWithinTheParserLimits)
{
    // Every byte a quote, the character the framework writes longest ("&quot;"), where
    // a text may hold one; slots are Base64.
    const auto quotes = [] (int n) { return juce::String::repeatedString ("\"", n); };

    juce::XmlElement element ("Murlo_SETTINGS");
    element.setAttribute ("Preset", quotes (orrin::SessionTexts::maxPresetPathBytes));
    element.setAttribute ("ParameterLock", joined (quotes (orrin::SessionTexts::maxLockedNameChars), orrin::SessionTexts::maxLockedNames));
    element.setAttribute ("Snapshot", joined (juce::String::repeatedString ("Q", orrin::SessionTexts::maxSnapshotSlotBytes),
                                              orrin::StateLists::numSnapshotSlots));

    const auto texts = orrin::SessionTexts::read (element, orrin::SessionTexts::maxLockedNames);
    EXPECT_EQ (texts.presetPath, element.getStringAttribute ("Preset"));
    EXPECT_EQ (texts.lockedParametersText, element.getStringAttribute ("ParameterLock"));
    EXPECT_EQ (texts.snapshotsText, element.getStringAttribute ("Snapshot"));

    juce::XmlElement saved ("Murlo_SETTINGS");
    saved.setAttribute ("Preset", texts.presetPath);
    saved.setAttribute ("ParameterLock", texts.lockedParametersText);
    saved.setAttribute ("Snapshot", texts.snapshotsText);
    const auto savedText = saved.toString();

    EXPECT_LT (savedText.getNumBytesAsUTF8(), (size_t) orrin::BoundedXml::maxTextBytes);
    EXPECT_TRUE (orrin::BoundedXml::nestingWithinLimit (savedText));
    EXPECT_NE (orrin::BoundedXml::parse (savedText), nullptr);
}

} // namespace
