#include "processor/BoundedXml.h"
#include "processor/Utf8Text.h"

#include <filesystem>
#include <system_error>

namespace orrin
{

std::unique_ptr<juce::XmlElement> BoundedXml::parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes || ! nestingWithinLimit (text))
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
    if (! isRegularFile (file) || file.getSize() > (juce::int64) maxBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // Read one byte past the limit so a file that grew after the size check is still refused.
    juce::MemoryBlock bytes;
    const auto bytesRead = in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);

    if (bytesRead > (size_t) maxBytes)
        return false;

    // The framework reads the byte-order marks; the UTF-8 it takes on trust is checked here.
    text = Utf8Text::repaired (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
    return true;
}

bool BoundedXml::nestingWithinLimit (const juce::String& text)
{
    enum class Where { content, tag, markup };

    auto where = Where::content;
    juce::juce_wchar quote = 0;
    int depth = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        switch (where)
        {
            case Where::content:
                if (c == '<')
                {
                    const auto next = *(p + 1);

                    if (next == '/')
                    {
                        --depth;
                        where = Where::markup;
                    }
                    else if (next == '?' && depth > 0)
                    {
                        // The framework's parser loops forever on a processing instruction
                        // followed by text inside an element; we never write one there.
                        return false;
                    }
                    else if (next == '?' || next == '!')
                    {
                        where = Where::markup;
                    }
                    else
                    {
                        if (++depth > maxNestingDepth)
                            return false;

                        where = Where::tag;
                    }
                }
                break;

            case Where::tag:
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '<')
                {
                    // Never well-formed, and the framework's parser treats a "<?" or "<!--"
                    // here as markup to skip, then loops forever on what follows.
                    return false;
                }
                else if (c == '/' && *(p + 1) == '>')
                {
                    --depth;
                }
                else if (c == '>')
                {
                    where = Where::content;
                }
                break;

            case Where::markup:
                if (c == '>')
                    where = Where::content;
                break;
        }
    }

    return true;
}

} // namespace orrin
