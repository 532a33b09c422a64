#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orrin
{

/** The fonts, pictures and icons compiled into the plug-in, read by their resource names
    ("main_knob_png", "corner_svg", "OpenSansBold_ttf").

    A name that is not embedded, or data that does not decode, gives a null image or no
    drawable: the editor then draws without that piece instead of failing.
*/
struct EmbeddedResources
{
    /** Finds a resource's bytes by name; null (and size 0) when there is none. */
    using Reader = std::function<const char* (const char* name, int& sizeInBytes)>;

    /** The reader of the resources linked into this binary. */
    static Reader compiledIn();

    /** Decodes a PNG or JPEG resource afresh (no image cache); null when missing or broken. */
    static juce::Image image (const Reader& reader, const char* name);
    static juce::Image image (const char* name) { return image (compiledIn(), name); }

    /** Parses an SVG resource; empty when missing or not a drawing. */
    static std::unique_ptr<juce::Drawable> drawable (const char* name);

    /** Parses an SVG resource and repaints its black parts in another colour. */
    static std::unique_ptr<juce::Drawable> drawableInColour (const char* name, juce::Colour colour);

    /** A typeface made from an embedded font file; null when missing. */
    static juce::Typeface::Ptr typeface (const char* name);
};

} // namespace orrin
