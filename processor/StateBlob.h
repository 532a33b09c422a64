#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orrin
{

/** The host's state blob: "VC2!", a little-endian 32-bit count of XML text bytes, the text and
    one zero byte, the layout the framework's copyXmlToBinary writes.

    The reader accepts exactly what the framework's getXmlFromBinary accepts but parses through
    BoundedXml, so a hostile or damaged blob cannot exhaust the stack or apply half a state.
*/
struct StateBlob
{
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};

} // namespace orrin
