#include "processor/BoundedXml.h"
#include "processor/RegularFile.h"
#include "processor/Utf8Text.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_set>

namespace orrin
{

std::unique_ptr<juce::XmlElement> BoundedXml::parse (const juce::String& text, int maxBytes)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxBytes || ! nestingWithinLimit (text))
        return {};

    // The framework's parser returns the attributes read so far when the text ends inside a
    // start tag, so a state cut short would be applied half. A complete document always
    // ends its top element with '>'.
    if (! text.trimEnd().endsWithChar ('>'))
        return {};

    return juce::parseXML (text);
}

bool BoundedXml::isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
}

juce::MemoryBlock BoundedXml::readHead (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock head;

    if (! isRegularFile (file))
        return head;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return head;

    head.setSize (maxBytes);
    const auto bytesRead = in.read (head.getData(), (int) maxBytes);
    head.setSize ((size_t) juce::jmax (0, bytesRead));
    return head;
}

bool BoundedXml::readText (const juce::File& file, int maxBytes, juce::String& text)
{
    // Opened without waiting and checked on the open descriptor: a name swapped for a FIFO or
    // a device after a look at it cannot hold the reader.
    const auto bytes = RegularFile::read (file, (size_t) juce::jmax (0, maxBytes));

    if (! bytes.has_value())
        return false;

    // The framework reads the byte-order marks; the UTF-8 it takes on trust is checked here.
    text = Utf8Text::repaired (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));
    return true;
}

namespace
{
// The characters the framework's parser takes in element and attribute names, restricted to
// ASCII: every name the instrument writes is plain ASCII, and being narrower only refuses more.
bool isNameChar (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** With p on an '&', moves p onto the ';' closing a predefined or numeric character reference
    and returns true; false for anything else. The framework's parser looks any other name up
    as an external entity, searching ahead for a ';' past quotes and tags, and it steps over one
    character after a broken numeric reference, so after either its idea of where quotes and
    tags stand no longer matches this scan's. */
bool skipReference (juce::String::CharPointerType& p)
{
    auto q = p + 1;

    for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const auto nameLength = (int) std::strlen (name);

        if (q.compareUpTo (juce::CharPointer_ASCII (name), nameLength) == 0)
        {
            p = q + (nameLength - 1);
            return true;
        }
    }

    if (*q != '#')
        return false;

    ++q;
    const auto hex = *q == 'x' || *q == 'X';

    if (hex)
        ++q;

    int digits = 0;

    for (; *q != ';'; ++q)
    {
        const auto isDigit = hex ? juce::CharacterFunctions::getHexDigitValue (*q) >= 0
                                 : (*q >= '0' && *q <= '9');

        if (! isDigit || ++digits > (hex ? 8 : 10))
            return false;
    }

    if (digits == 0)
        return false;

    p = q;
    return true;
}
} // namespace

bool BoundedXml::nestingWithinLimit (const juce::String& text)
{
    // The framework's parser records an error at the first thing it cannot read in a start tag
    // but keeps reading what follows as the element's text, so a scan that guessed the tag
    // went on would disagree with it about where quotes and markup are. This scan therefore
    // follows every start tag exactly as the parser reads a well-formed one (name, then
    // name="value" pairs, then '>' or "/>") and refuses the text at the first departure; such
    // a text would fail to parse anyway.
    enum class Where { content, elementName, tag, attributeName, beforeEquals, beforeValue, value,
                       closingTag, comment, instruction };

    auto where = Where::content;
    juce::juce_wchar quote = 0;
    int depth = 0;

    // The framework's parser pools every attribute name in a sorted array, inserting each
    // new one in place, and grows an attribute value by a few bytes per character reference,
    // copying the value each time; both are quadratic, and a 4 MB text of either shape kept
    // the host busy for minutes. The names seen and each value's references are counted.
    std::unordered_set<std::string_view> attributeNames;
    int attributesInElement = 0;
    auto nameStart = text.getCharPointer();
    auto valueStart = nameStart;
    long long referencesInValue = 0;
    long long referenceCost = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        switch (where)
        {
            case Where::content:
                if (c == '<')
                {
                    const auto next = p[1];

                    if (next == '/')
                    {
                        if (--depth < 0)
                            return false;

                        ++p;
                        where = Where::closingTag;
                    }
                    else if ((next == '?' || next == '!') && depth > 0)
                    {
                        // The framework's parser loops forever on a processing instruction or
                        // a comment followed by text inside an element; we never write either
                        // there (the preset marker comment stands before the root element).
                        return false;
                    }
                    else if (next == '?')
                    {
                        ++p;
                        where = Where::instruction;
                    }
                    else if (next == '!')
                    {
                        // Outside the root only comments; a document type could define
                        // entities that expand into markup.
                        if (p[2] != '-' || p[3] != '-')
                            return false;

                        p += 3;
                        where = Where::comment;
                    }
                    else if (isNameChar (next))
                    {
                        if (++depth > maxNestingDepth)
                            return false;

                        attributesInElement = 0;
                        where = Where::elementName;
                    }
                    else
                    {
                        return false;
                    }
                }
                else if (c == '&' && depth > 0 && ! skipReference (p))
                {
                    return false;
                }
                break;

            case Where::elementName:
            case Where::tag:
                if (isNameChar (c))
                {
                    if (where == Where::tag)
                    {
                        if (++attributesInElement > maxAttributesPerElement)
                            return false;

                        nameStart = p;
                        where = Where::attributeName;
                    }
                }
                else if (isSpace (c))
                {
                    where = Where::tag;
                }
                else if (c == '/' && p[1] == '>')
                {
                    --depth;
                    ++p;
                    where = Where::content;
                }
                else if (c == '>')
                {
                    where = Where::content;
                }
                else
                {
                    // Includes a '<': the framework's parser treats a "<?" or "<!--" here as
                    // markup to skip, then loops forever on what follows.
                    return false;
                }
                break;

            case Where::attributeName:
                if (isSpace (c) || c == '=')
                {
                    const std::string_view name (nameStart.getAddress(), (size_t) (p.getAddress() - nameStart.getAddress()));

                    if (attributeNames.insert (name).second && (int) attributeNames.size() > maxAttributeNames)
                        return false;

                    where = c == '=' ? Where::beforeValue : Where::beforeEquals;
                }
                else if (! isNameChar (c))
                {
                    return false;
                }
                break;

            case Where::beforeEquals:
                if (c == '=')
                    where = Where::beforeValue;
                else if (! isSpace (c))
                    return false;
                break;

            case Where::beforeValue:
                if (c == '"' || c == '\'')
                {
                    quote = c;
                    valueStart = p;
                    referencesInValue = 0;
                    where = Where::value;
                }
                else if (! isSpace (c))
                {
                    return false;
                }
                break;

            case Where::value:
                if (c == quote)
                {
                    referenceCost += referencesInValue * (long long) (p.getAddress() - valueStart.getAddress());

                    if (referenceCost > maxReferenceCost)
                        return false;

                    where = Where::tag;
                }
                else if (c == '&')
                {
                    if (! skipReference (p))
                        return false;

                    ++referencesInValue;
                }
                break;

            case Where::closingTag:
                if (c == '>')
                    where = Where::content;
                break;

            case Where::comment:
                if (c == '-' && p[1] == '-' && p[2] == '>')
                {
                    p += 2;
                    where = Where::content;
                }
                break;

            case Where::instruction:
                if (c == '?' && p[1] == '>')
                {
                    ++p;
                    where = Where::content;
                }
                break;
        }
    }

    return true;
}

} // namespace orrin
