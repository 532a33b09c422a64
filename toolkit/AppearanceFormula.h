#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace orrin
{

/** The brightness and contrast step applied to the artwork.

    Each of red, green and blue of a pixel (not premultiplied) becomes
    v' = (v - 128) x F + 128 + B, clipped to 0..255 and truncated, with
    F = ((255 + 100c) x 259) / (255 x (259 - 100c)) and B = 128b, all in single precision.
    Alpha is never changed. Brightness and contrast both 0 leave every channel as it was.
*/
struct AppearanceFormula
{
    static float contrastFactor (float contrast) noexcept;
    static float brightnessOffset (float brightness) noexcept;

    /** One channel value through the formula. */
    static std::uint8_t apply (std::uint8_t value, float factor, float offset) noexcept;

    /** The formula for all 256 channel values: the same for red, green and blue. */
    static std::array<std::uint8_t, 256> table (float brightness, float contrast) noexcept;

    /** Applies the formula to every pixel of an image in place; an empty image is left alone. */
    static void applyTo (juce::Image& image, float brightness, float contrast);
};

} // namespace orrin
