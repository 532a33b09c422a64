/*
 * Builds a 256-entry table from brightness and contrast, then rewrites the red, green and blue of
 * every pixel of an image through it while alpha stays as it was. applyTo picks one of three
 * paths: a pointer walk for packed ARGB, a stride walk for RGB, and per-pixel colour accessors for
 * anything else.
 */
#include "toolkit/AppearanceFormula.h"

namespace orrin
{

float AppearanceFormula::contrastFactor (float contrast) noexcept
{
    const auto c = 100.0f * contrast;
    // Contrast 0 gives c = 0 and a factor of exactly 1; contrast 0.5 gives c = 50, so (305 x 259)
    // / (255 x 209) = 78995 / 53295, about 1.482.
    return ((255.0f + c) * 259.0f) / (255.0f * (259.0f - c));
}

float AppearanceFormula::brightnessOffset (float brightness) noexcept
{
    // Brightness 1 shifts every channel up by 128 and brightness -1 shifts it down by 128, before
    // clipping.
    return 128.0f * brightness;
}

std::uint8_t AppearanceFormula::apply (std::uint8_t value, float factor, float offset) noexcept
{
    // Value 200 with factor 1.482 and offset 0: (200 - 128) x 1.482 + 128 is about 234.7.
    const auto v = ((float) value - 128.0f) * factor + 128.0f + offset;

    // Clipping happens before the cast, so the cast only ever sees values in 0..255.
    if (v <= 0.0f)
        return 0;

    if (v > 255.0f)
        return 255;

    // The cast truncates toward zero, so 234.7 becomes 234.
    return (std::uint8_t) v;
}

std::array<std::uint8_t, 256> AppearanceFormula::table (float brightness, float contrast) noexcept
{
    const auto factor = contrastFactor (contrast);
    const auto offset = brightnessOffset (brightness);

    // Each channel value is worked out once here, so the pixel loops only index the table instead
    // of doing float arithmetic per pixel.
    std::array<std::uint8_t, 256> result {};
    for (int v = 0; v < 256; ++v)
        result[(size_t) v] = apply ((std::uint8_t) v, factor, offset);

    return result;
}

namespace
{
    // The formula works on straight colour: a translucent pixel is taken out of its
    // premultiplied form, changed and put back, as reading and writing its colour would.
    void applyToArgb (const juce::Image::BitmapData& data, const std::array<std::uint8_t, 256>& lut)
    {
        for (int y = 0; y < data.height; ++y)
        {
            // Stepping the pointer one PixelARGB at a time relies on applyTo having checked that
            // pixelStride equals sizeof (PixelARGB).
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));

            for (int x = 0; x < data.width; ++x, ++pixel)
            {
                const auto alpha = pixel->getAlpha();

                if (alpha == 0)
                    continue;   // nothing to see; its straight colour is unknown anyway

                // An opaque pixel's premultiplied and straight colours are the same, so the table
                // is applied directly without the unpremultiply and premultiply round trip.
                if (alpha == 255)
                {
                    pixel->setARGB (255, lut[pixel->getRed()], lut[pixel->getGreen()], lut[pixel->getBlue()]);
                    continue;
                }

                auto straight = *pixel;
                straight.unpremultiply();
                // The original alpha is written back, so only the colour goes through the table.
                straight.setARGB (alpha, lut[straight.getRed()], lut[straight.getGreen()], lut[straight.getBlue()]);
                straight.premultiply();
                *pixel = straight;
            }
        }
    }

    void applyToRgb (const juce::Image::BitmapData& data, const std::array<std::uint8_t, 256>& lut)
    {
        for (int y = 0; y < data.height; ++y)
        {
            auto* line = data.getLinePointer (y);

            for (int x = 0; x < data.width; ++x)
            {
                // Pixels are addressed through pixelStride rather than by stepping a typed
                // pointer, because the row layout may space RGB pixels wider than sizeof
                // (PixelRGB).
                auto* pixel = reinterpret_cast<juce::PixelRGB*> (line + x * data.pixelStride);
                pixel->setARGB (255, lut[pixel->getRed()], lut[pixel->getGreen()], lut[pixel->getBlue()]);
            }
        }
    }
}

void AppearanceFormula::applyTo (juce::Image& image, float brightness, float contrast)
{
    // Returning here means no BitmapData is created for an image with no pixels.
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    const auto lut = table (brightness, contrast);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    // The fast path needs both the ARGB format and a tightly packed stride, because applyToArgb
    // steps one pixel at a time.
    if (image.isARGB() && data.pixelStride == (int) sizeof (juce::PixelARGB))
    {
        applyToArgb (data, lut);
        return;
    }

    if (image.isRGB())
    {
        applyToRgb (data, lut);
        return;
    }

    // Any other layout: through the framework's colour accessors, slower but the same result.
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            data.setPixelColour (x, y, juce::Colour (lut[c.getRed()], lut[c.getGreen()], lut[c.getBlue()], c.getAlpha()));
        }
}

} // namespace orrin
