/*
 * Tests that BoundedXml::parse refuses XML text that is cut short, nested too deep, too long, or
 * loaded with attribute names or character references past its limits. It also refuses processing
 * instructions or comments inside elements, and start tags that break midway. The file helpers
 * isRegularFile, readHead and readText are checked against folders, dangling links and size
 * limits. Each test stands alone, and the file tests work in a throwaway ScratchHome folder. The
 * parameterised ParserCost cases build their text through a std::function, so a large document is
 * made only when its case runs.
 */
#include "processor/BoundedXml.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using orrin::BoundedXml;

// A small but complete document that parses; every proper prefix of it must not.
const juce::String completeState = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                                   "<Murlo_SETTINGS Level=\"0.5\" Pitch=\"0.25\" CrossFadeMs=\"5000\"/>";

TEST (BoundedXml, EveryCutOfACompleteStateIsRefused)
{
    ASSERT_NE (BoundedXml::parse (completeState), nullptr);

    // The loop covers lengths 0 up to one short of the whole. It therefore includes the empty text
    // and the text missing only its final '>'; the full text is checked by the assertion above.
    for (int length = 0; length < completeState.length(); ++length)
        EXPECT_EQ (BoundedXml::parse (completeState.substring (0, length)), nullptr) << length;
}

TEST (BoundedXml, DeepNestingIsRefusedWithoutRecursingIntoIt)
{
    // Half a million open tags must be refused. The ten-level case uses the same tags and parses,
    // so the refusal comes from the depth alone.
    const auto deep = juce::String::repeatedString ("<a>", 500000) + juce::String::repeatedString ("</a>", 500000);
    EXPECT_EQ (BoundedXml::parse (deep), nullptr);

    const auto shallow = juce::String::repeatedString ("<a>", 10) + juce::String::repeatedString ("</a>", 10);
    EXPECT_NE (BoundedXml::parse (shallow), nullptr);
}

TEST (BoundedXml, ClosingMarksInsideQuotesDoNotHideNesting)
{
    // Each repetition opens an element whose quoted value holds "/>" twice. A scan that took those
    // as self-closing marks would count no nesting, but 1000 levels must still exceed the limit.
    const auto disguised = juce::String::repeatedString ("<a x=\"/>/>\">", 1000);
    EXPECT_FALSE (BoundedXml::nestingWithinLimit (disguised));
}

TEST (BoundedXml, OversizedTextIsRefused)
{
    // The value alone is maxTextBytes long; with the 6 characters before it and the 3 after, the
    // text is 9 bytes over the limit.
    const auto huge = "<a b=\"" + juce::String::repeatedString ("x", BoundedXml::maxTextBytes) + "\"/>";
    EXPECT_EQ (BoundedXml::parse (huge), nullptr);
}

TEST (BoundedXml, FoldersAndDanglingLinksAreNotRegularFiles)
{
    murlo::test::ScratchHome scratch;
    const auto link = scratch.home().getChildFile ("dangling");
    // The link "dangling" points at "gone", which is never created, so the link has no target.
    ASSERT_TRUE (scratch.home().getChildFile ("gone").createSymbolicLink (link, true));

    EXPECT_FALSE (BoundedXml::isRegularFile (scratch.home()));
    EXPECT_FALSE (BoundedXml::isRegularFile (link));
    // Reading a dangling link yields an empty block rather than an error.
    EXPECT_EQ (BoundedXml::readHead (link, 4096).getSize(), 0u);

    juce::String text;
    // A folder is refused by readText as well.
    EXPECT_FALSE (BoundedXml::readText (scratch.home(), 100, text));
}

TEST (BoundedXml, ReadHeadStopsAtTheLimit)
{
    murlo::test::ScratchHome scratch;
    const auto file = scratch.home().getChildFile ("big.kxp");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("y", 10000)));

    // readHead returns only the first limit bytes of a 10000-byte file.
    EXPECT_EQ (BoundedXml::readHead (file, 4096).getSize(), 4096u);

    juce::String text;
    // readText refuses a file longer than its limit instead of truncating it. A limit equal to the
    // size is enough, so the bound is inclusive.
    EXPECT_FALSE (BoundedXml::readText (file, 9999, text));
    EXPECT_TRUE (BoundedXml::readText (file, 10000, text));
    EXPECT_EQ (text.length(), 10000);
}

// Shapes the framework's parser takes quadratic time over: many attribute names (each new one
// is inserted into a sorted pool) and many character references in values (each one copies
// the value). Within the limits every real document parses; past them the text is refused.
struct ParserCostCase
{
    // Printed in failure messages and used as the instance name.
    const char* name;
    // Builds the document only when the case runs.
    std::function<juce::String()> text;
    // Whether parse is expected to return an element.
    bool parses;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<< (std::ostream& os, const ParserCostCase& c) { return os << c.name; }

// Builds one self-closing element with count attributes named prefix plus an index, each set to
// "1". For example, count 2 with prefix "a" gives <r a0="1" a1="1"/>.
juce::String elementWithAttributes (int count, const juce::String& prefix)
{
    juce::MemoryOutputStream out;
    out << "<r";
    for (int i = 0; i < count; ++i)
        out << " " << prefix << i << "=\"1\"";
    out << "/>";
    return out.toUTF8();
}

// Builds one attribute per entry, named v0, v1 and so on, each holding that many "&#10;"
// references. For example, { 2 } gives <r v0="&#10;&#10;"/>.
juce::String valuesOfNewlineReferences (std::initializer_list<int> counts)
{
    juce::String text ("<r");
    int i = 0;
    for (const auto count : counts)
        text << " v" << i++ << "=\"" << juce::String::repeatedString ("&#10;", count) << "\"";
    return text + "/>";
}

class ParserCost : public ::testing::TestWithParam<ParserCostCase> {};

TEST_P (ParserCost, IsBoundedBeforeTheParserRuns)
{
    EXPECT_EQ (BoundedXml::parse (GetParam().text()) != nullptr, GetParam().parses);
}

// The limit cases sit on either side of a bound. maxAttributesPerElement attributes parse and one
// more does not; 7327 references parse and 7328 do not. Two values of 5200 each are below the
// bound alone, but their 10400 together is refused, so references are counted across values. The
// last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P (BoundedXml, ParserCost, ::testing::Values (
    ParserCostCase { "attributesAtTheLimit", [] { return elementWithAttributes (BoundedXml::maxAttributesPerElement, "a"); }, true },
    ParserCostCase { "attributesPastTheLimit", [] { return elementWithAttributes (BoundedXml::maxAttributesPerElement + 1, "a"); }, false },
    ParserCostCase { "namesRepeatedOnManyElements", [] {
        juce::String text ("<db>");
        // 3000 elements reuse the same three names and still parse, so repeated names do not add
        // up toward the limit.
        for (int bank = 0; bank < 3000; ++bank)
            text << "<bank name=\"b" << bank << "\" id=\"" << bank << "\" photo=\"\"/>";
        return text + "</db>"; }, true },
    ParserCostCase { "namesPastTheLimitAcrossElements", [] {
        // 1200 distinct names split over two elements are refused.
        return "<db>" + elementWithAttributes (600, "a") + elementWithAttributes (600, "b") + "</db>"; }, false },
    ParserCostCase { "referencesAtTheLimit", [] { return valuesOfNewlineReferences ({ 7327 }); }, true },
    ParserCostCase { "referencesPastTheLimit", [] { return valuesOfNewlineReferences ({ 7328 }); }, false },
    ParserCostCase { "referencesPastTheLimitInTwoValues", [] { return valuesOfNewlineReferences ({ 5200, 5200 }); }, false },
    ParserCostCase { "longValueWithoutReferences", [] {
        // Room is left for the 9 bytes of markup, so a long value with no references stays within
        // the text limit and parses.
        return "<r v=\"" + juce::String::repeatedString ("x", BoundedXml::maxTextBytes - 16) + "\"/>"; }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace

// A declaration, or a comment before the root, is accepted. A processing instruction or comment
// inside an element, including one inside a start tag after an unreadable byte, is refused. "<?"
// inside a quoted value is plain text.
TEST (BoundedXml, ProcessingInstructionsInsideElementsAreRefused)
{
    struct Case { const char* text; bool parses; };
    const Case cases[] = {
        { "<?xml version=\"1.0\"?>\n<a b=\"1\"/>", true },                  // the declaration stays fine
        { "<?xml version=\"1.0\"?><!-- MurloPatch --><a/>", true },
        { "<a><?pi x?>text</a>", false },                                  // hung the framework's parser
        { "<a><b/><?pi?>M</a>", false },
        { "<a><!-- c -->text</a>", false },
        { "<a c=\"<?\"/>", true },                                         // inside quotes it is text
        { "<a><b d\x05<?x?>M/></a>", false },                               // inside a start tag
    };

    // The failing text is printed with the result.
    for (const auto& c : cases)
        EXPECT_EQ (orrin::BoundedXml::parse (c.text) != nullptr, c.parses) << c.text;
}

TEST (BoundedXml, StartTagsThatFailMidwayAreRefused)
{
    // The framework's parser gives up on a start tag at its first unreadable character and
    // reads the rest as the element's text, where a quoted "<?...?>" becomes markup again.
    struct Case { const char* text; bool parses; };
    // Most refused cases hide "<?x?>" where a broken name, an unquoted value, a stray '/', an
    // unknown entity or a broken reference could let the framework's parser reach it as markup.
    // Two others start with an end tag, or with a space after '<'. The last three show that single
    // quotes, attributes with no space between them, standard entities and references, and a '>'
    // inside a leading comment are all accepted.
    const Case cases[] = {
        { "<r><b n=\"V\" %x\" p=<?x?>t\"/></r>", false },                  // hung the framework's parser
        { "<r><b n=\"V\" x\"<?x?>t\"/></r>", false },                       // name without '='
        { "<r><b n=x\"<?x?>t\"/></r>", false },                            // value without quotes
        { "<r><b n=\"1\" / p=\"<?x?>t\"/></r>", false },
        { "<r><b n=\"&x\" ;\">\"\"<?x?>t\"/></r>", false },                  // unknown entity skips a quote
        { "<r><b n=\"&#1\" ;\">\"\"<?x?>t\"/></r>", false },                 // broken numeric reference
        { "<r>&x<c d=\";<?x?>t\"/></r>", false },
        { "<!DOCTYPE r [<!ENTITY e \"</a></a>\">]><r><?x?>t</r>", false },
        { "<!-- > <b c=\"--><r><?x?>t</r>\"/>", false },
        { "</a><r/>", false },
        { "< r/>", false },
        { "<r a = 'x' b=\"y\"c=\"z\" >t</r>", true },
        { "<r a=\"&amp;&quot;&apos;&lt;&gt;&#10;&#x1F;\">&amp;x&#9;</r>", true },
        { "<?xml version=\"1.0\"?>\n<!-- a > b --><r/>\n", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orrin::BoundedXml::parse (c.text) != nullptr, c.parses) << c.text;
}
