/*
 * Supplies the two kind texts the notification bell and panel compare against, each decoded from a
 * scrambled byte table on every call.
 */
#include "toolkit/NotificationKinds.h"

#include "toolkit/ScrambledText.h"

namespace orrin
{

namespace
{
    constexpr unsigned char scrambledUpdate[] = { 0x2f, 0x2a, 0x3e, 0x3b, 0x2e, 0x3f };
    constexpr unsigned char scrambledPlaceholder[] = { 0x38, 0x36, 0x3b, 0x34, 0x31 };
}

juce::String NotificationKinds::update()      { return ScrambledText::decode (scrambledUpdate); }
juce::String NotificationKinds::placeholder() { return ScrambledText::decode (scrambledPlaceholder); }

} // namespace orrin
