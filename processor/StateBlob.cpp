/*
 * Checks the eight-byte header of a host state blob, trims the declared text length to the bytes
 * actually present, and hands that text, made well-formed UTF-8, to the bounded XML parser.
 */
#include "processor/StateBlob.h"

#include "processor/BoundedXml.h"
#include "processor/Utf8Text.h"

#include <limits>

namespace orrin
{

std::unique_ptr<juce::XmlElement> StateBlob::read (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;   // "VC2!" read little-endian
    constexpr int headerBytes = 8;

    // A blob holding only the header, or less, has no text and is refused.
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto declaredLength = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength > (juce::uint32) std::numeric_limits<int>::max())
        return {};

    const auto available = (juce::uint32) (sizeInBytes - headerBytes);
    // A declared length beyond the blob is cut to what is there: 8 + 100 bytes declaring 200 read
    // 100 bytes of text.
    const auto length = juce::jmin (declaredLength, available);

    if (length == 0 || length > (juce::uint32) BoundedXml::maxTextBytes)
        return {};

    return BoundedXml::parse (Utf8Text::fromBytes (bytes + headerBytes, length));
}

} // namespace orrin
