/*
 * Implements the shared shading helpers. A seeded xorshift sequence and hashed lattice noise
 * supply deterministic texture values. The drawing helpers turn paths into blurred shadows and
 * glows, bevelled or inset edges, lathe-lit metal discs and grain. Blurred shapes go through an
 * offscreen single-channel mask: the path is filled white, box-blurred three times each way, then
 * drawn as an alpha mask in the caller's colour. Nothing is kept between calls, so the same
 * arguments and seed give the same pixels.
 */
#include "Shading.h"

#include <cmath>
#include <vector>

namespace artgen
{

juce::Image makeImage (int width, int height)
{
    // Cleared to transparent and kept in software memory, so the pixel loops below can read and
    // write it through BitmapData.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::uint32 Noise::nextInt()
{
    // xorshift32: small, fast and the same on every machine.
    state ^= state << 13;
    // A state of zero would stay zero under the three shifts.
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Noise::nextFloat()
{
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result runs
    // from 0 up to but not including 1 (0xffffffff gives 16777215 / 16777216).
    return (float) (nextInt() >> 8) / 16777216.0f;
}

static float latticeValue (int x, int y, juce::uint32 seed)
{
    // Hashes the integer lattice point with the seed into a value from 0 to 1 inclusive; the
    // unsigned arithmetic wraps, so negative coordinates hash as well.
    auto h = (juce::uint32) x * 374761393u + (juce::uint32) y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float) (h & 0xffffff) / 16777215.0f;
}

float valueNoise (float x, float y, juce::uint32 seed)
{
    // floor rather than a cast, so a negative coordinate picks the cell to its left: x = -0.3
    // gives x0 = -1 and fx = 0.7.
    const auto x0 = std::floor (x), y0 = std::floor (y);
    const auto fx = x - x0, fy = y - y0;
    // Quintic fade: no visible creases along the lattice lines.
    const auto sx = fx * fx * fx * (fx * (fx * 6.0f - 15.0f) + 10.0f);
    const auto sy = fy * fy * fy * (fy * (fy * 6.0f - 15.0f) + 10.0f);
    const auto ix = (int) x0, iy = (int) y0;
    const auto a = latticeValue (ix, iy, seed), b = latticeValue (ix + 1, iy, seed);
    const auto c = latticeValue (ix, iy + 1, seed), d = latticeValue (ix + 1, iy + 1, seed);
    // Bilinear blend of the four corners with the faded weights; at fx = fy = 0.5 the fade gives
    // 0.5 and the result is their plain mean, always within 0..1.
    return juce::jmap (sy, juce::jmap (sx, a, b), juce::jmap (sx, c, d));
}

float fractalNoise (float x, float y, int octaves, juce::uint32 seed)
{
    // Amplitudes halve each octave (0.5, 0.25, ...) and the sum is divided by their total, so the
    // result stays in 0..1 whatever the octave count; at least one octave is needed for norm to be
    // non-zero.
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        // Each octave also gets its own seed, 101 apart.
        sum += amplitude * valueNoise (x, y, seed + (juce::uint32) i * 101u);
        norm += amplitude;
        // Each octave turned against the last, so no lattice direction lines up through them.
        const auto nx = 1.62f * x - 1.18f * y, ny = 1.18f * x + 1.62f * y;
        // The matrix scales by about 2.0 (the square root of 1.62^2 + 1.18^2) and turns by about
        // 36 degrees, so each octave doubles the frequency; the shift moves the origin off the
        // previous lattice.
        x = nx + 17.1f;
        y = ny - 9.7f;
        amplitude *= 0.5f;
    }

    return sum / norm;
}

// Three box blurs in a row come close to a Gaussian of about the same radius.
static void blurMask (juce::Image& mask, int radius)
{
    // A radius below one leaves the mask unchanged.
    if (radius < 1)
        return;

    const int w = mask.getWidth(), h = mask.getHeight();
    // Two float buffers take turns as source and target between passes; the mask's 8-bit values
    // are copied in, so rounding happens once, at the end.
    std::vector<float> a ((size_t) (w * h)), b ((size_t) (w * h));

    {
        juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                a[(size_t) (y * w + x)] = *data.getPixelPointer (x, y);
    }

    auto pass = [&] (const std::vector<float>& src, std::vector<float>& dst, bool horizontal)
    {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        // Each output is the mean of 2 * radius + 1 samples, e.g. 1/5 for radius 2.
        const float scale = 1.0f / (float) (2 * radius + 1);

        for (int line = 0; line < lines; ++line)
        {
            auto at = [&] (int i) -> float
            {
                // Samples beyond either end repeat the edge pixel, so the border does not fade
                // toward zero.
                i = juce::jlimit (0, length - 1, i);
                return horizontal ? src[(size_t) (line * w + i)] : src[(size_t) (i * w + line)];
            };

            // Running sum: it starts as the window around index 0, and each step adds the sample
            // entering on the right and drops the one leaving on the left, so the cost per pixel
            // does not grow with the radius.
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                sum += at (i);

            for (int i = 0; i < length; ++i)
            {
                (horizontal ? dst[(size_t) (line * w + i)] : dst[(size_t) (i * w + line)]) = sum * scale;
                sum += at (i + radius + 1) - at (i - radius);
            }
        }
    };

    // Each round goes from a to b horizontally and from b back to a vertically, so after three
    // rounds the result is in a.
    for (int i = 0; i < 3; ++i)
    {
        pass (a, b, true);
        pass (b, a, false);
    }

    juce::Image::BitmapData data (mask, juce::Image::BitmapData::writeOnly);
    // Rounded and clamped back to 0..255 as it is written into the mask.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *data.getPixelPointer (x, y) = (juce::uint8) juce::jlimit (0, 255, (int) std::lround (a[(size_t) (y * w + x)]));
}

static void drawBlurredShape (juce::Graphics& g, const juce::Path& shape, juce::Point<float> offset,
                              float blurRadius, juce::Colour colour)
{
    // The margin leaves room for the blur to spread past the shape's bounds: blurRadius 3 gives
    // ceil(6) + 2 = 8 pixels on each side.
    const auto margin = (int) std::ceil (blurRadius * 2.0f) + 2;
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (margin);
    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());

    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);
        // Moved so the area's top-left corner lands at the mask's origin.
        mg.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    }

    // Three box passes of radius about 0.58 * blurRadius spread the edge over roughly blurRadius
    // pixels; blurRadius 3 gives a box radius of 2.
    blurMask (mask, juce::roundToInt (blurRadius * 0.58f));

    g.setColour (colour);
    // With the last argument true, the mask's levels act as alpha for the current colour; the
    // translation puts the mask back where the shape was, plus offset.
    g.drawImageTransformed (mask, juce::AffineTransform::translation ((float) area.getX() + offset.x,
                                                                      (float) area.getY() + offset.y), true);
}

void drawSoftShadow (juce::Graphics& g, const juce::Path& shape, juce::Point<float> offset,
                     float blurRadius, juce::Colour colour)
{
    drawBlurredShape (g, shape, offset, blurRadius, colour);
}

void drawGlow (juce::Graphics& g, const juce::Path& shape, float blurRadius, juce::Colour colour)
{
    drawBlurredShape (g, shape, {}, blurRadius, colour);
}

void fillMetalDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour base,
                    float sheen, juce::uint32 seed)
{
    // Pixel area of the disc, one pixel wider on each side to cover the clip's antialiased edge.
    const auto area = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre)
                          .getSmallestIntegerContainer().expanded (1);
    auto disc = makeImage (area.getWidth(), area.getHeight());
    // Angle from the centre toward the upper left in screen coordinates, where y points down: -135
    // degrees.
    const auto lightAngle = std::atan2 (-1.0f, -1.0f);
    const auto baseBrightness = base.getBrightness();

    {
        juce::Image::BitmapData data (disc, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto dx = (float) (x + area.getX()) + 0.5f - centre.x;
                const auto dy = (float) (y + area.getY()) + 0.5f - centre.y;
                const auto r = std::sqrt (dx * dx + dy * dy);
                juce::ignoreUnused (r);
                const auto theta = std::atan2 (dy, dx) - lightAngle;
                // cos(2 theta) brightens the sectors along the light's axis and darkens those
                // across it, and the 4 theta term breaks that symmetry a little. The linear term
                // runs from about +0.35 sheen at the upper-left rim to -0.35 sheen at the lower
                // right. The noise is sampled by radius alone, so it changes only from ring to
                // ring.
                auto b = baseBrightness
                       + sheen * (0.55f * std::cos (2.0f * theta) + 0.2f * std::cos (4.0f * theta + 0.4f))
                       + sheen * 0.35f * (-(dx + dy) / (radius * 1.414f))
                       + 0.015f * (valueNoise (r * 0.06f, 3.5f, seed) - 0.5f);
                data.setPixelColour (x, y, base.withBrightness (juce::jlimit (0.0f, 1.0f, b)));
            }
        }
    }

    juce::Graphics::ScopedSaveState state (g);
    juce::Path circle;
    circle.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    // The square image is cut to the circle by the clip; the saved state restores the caller's
    // clip on return.
    g.reduceClipRegion (circle);
    g.drawImageAt (disc, area.getX(), area.getY());
}

static void strokeEdge (juce::Graphics& g, const juce::Path& shape, float width,
                        juce::Colour upperLeft, juce::Colour lowerRight)
{
    const auto bounds = shape.getBounds();
    juce::Graphics::ScopedSaveState state (g);
    // Clipped to the shape, a stroke twice as wide shows only its inner half: a band of the given
    // width just inside the outline.
    g.reduceClipRegion (shape);
    juce::ColourGradient gradient (upperLeft, bounds.getTopLeft(), lowerRight, bounds.getBottomRight(), false);
    // Fully transparent at the middle of the diagonal, so light and shade fade out along the sides
    // that face neither corner.
    gradient.addColour (0.5, upperLeft.withAlpha (0.0f).interpolatedWith (lowerRight.withAlpha (0.0f), 0.5f));
    g.setGradientFill (gradient);
    g.strokePath (shape, juce::PathStrokeType (width * 2.0f));
}

void drawBevel (juce::Graphics& g, const juce::Path& shape, float width, float lightAlpha, float shadeAlpha)
{
    strokeEdge (g, shape, width, juce::Colours::white.withAlpha (lightAlpha), juce::Colours::black.withAlpha (shadeAlpha));
}

void drawInset (juce::Graphics& g, const juce::Path& shape, float width, float shadeAlpha, float lightAlpha)
{
    strokeEdge (g, shape, width, juce::Colours::black.withAlpha (shadeAlpha), juce::Colours::white.withAlpha (lightAlpha));
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, float amount, juce::uint32 seed)
{
    // Clamped to the image, so the loops never step outside it.
    area = area.getIntersection (image.getBounds());
    Noise noise (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // The sequence advances for every pixel, transparent ones included, so a pixel's grain
            // depends only on its place in the area and on the seed.
            const auto n = noise.nextSigned();
            auto c = data.getPixelColour (x, y);
            if (c.getAlpha() == 0)
                continue;
            // All three channels are scaled alike and alpha is kept: amount 0.05 multiplies by
            // 0.95 to 1.05.
            const auto f = 1.0f + amount * n;
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * f),
                                                                    juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * f),
                                                                    juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * f),
                                                                    c.getFloatAlpha()));
        }
    }
}

} // namespace artgen
