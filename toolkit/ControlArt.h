#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orrin
{

/** The small pictures the controls draw for themselves (padlocks, chevrons), read from the
    embedded resources by their original file names ("lock.png", "chevron-left.svg").

    A picture that is not embedded gives a null image or no drawable: a control then simply
    shows no icon, it never fails because of missing artwork.
*/
struct ControlArt
{
    /** The embedded bytes of a file, or an empty block when it is not embedded. */
    static juce::MemoryBlock data (const juce::String& fileName);

    /** The decoded picture at full size; a null image when missing or undecodable. */
    static juce::Image image (const juce::String& fileName);

    /** The picture rescaled to size x size with medium resampling; null when missing. */
    static juce::Image icon (const juce::String& fileName, int size);

    /** The vector drawing with its black replaced by a colour (icons follow the palette);
        nullptr when missing or unparsable. */
    static std::unique_ptr<juce::Drawable> drawable (const juce::String& fileName, juce::Colour replacingBlack);
};

} // namespace orrin
