/*
 * Renders a bank's 400 by 300 cover picture: a diagonal gradient from the dark colour part of the
 * way toward the light one, then one of six procedural patterns chosen by the bank's style, each
 * stroke tinted from the light colour. All randomness comes from one juce::Random seeded with
 * artSeed, and each pattern draws its random values in a fixed sequence, so the same spec gives
 * the same picture. Adding, removing or reordering a nextFloat call changes every stroke drawn
 * after it.
 */
#include "BankArt.h"

namespace bankgen
{

juce::Image drawBankArt (const BankSpec& bank)
{
    constexpr int width = 400, height = 300;
    // RGB has no alpha channel, and the image starts cleared before the gradient covers every
    // pixel.
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    juce::Random random ((juce::int64) bank.artSeed);

    // The far corner only reaches a quarter of the way from dark to light, so the background stays
    // dark and the light strokes stand out.
    g.setGradientFill (juce::ColourGradient (bank.dark, 0.0f, 0.0f,
                                             bank.dark.interpolatedWith (bank.light, 0.25f),
                                             (float) width, (float) height, false));
    g.fillAll();

    // Each call draws one random value for a small hue shift of up to 0.04 either way; the alpha
    // argument's own random draw is made before the call runs.
    auto ink = [&] (float alpha) { return bank.light.withAlpha (alpha).withRotatedHue (random.nextFloat() * 0.08f - 0.04f); };
    auto x = [&] { return random.nextFloat() * (float) width; };
    auto y = [&] { return random.nextFloat() * (float) height; };

    switch (bank.style)
    {
        case ArtStyle::streaks:
            for (int i = 0; i < 700; ++i)
            {
                const auto x0 = x(), y0 = y(), len = 6.0f + 30.0f * random.nextFloat();
                g.setColour (ink (0.08f + 0.3f * random.nextFloat()));
                // Each streak slants down and to the left: for len 20 the line runs from (x0, y0)
                // to (x0 - 5, y0 + 20).
                g.drawLine (x0, y0, x0 - 0.25f * len, y0 + len, 0.6f + random.nextFloat());
            }
            break;

        case ArtStyle::reels:
            for (int reel = 0; reel < 2; ++reel)
            {
                // Two reels side by side, centred at x 120 and 280 on the middle row.
                const auto cx = 120.0f + 160.0f * (float) reel, cy = 150.0f;

                for (int ring = 0; ring < 40; ++ring)
                {
                    // Radii step by 2.2 px with up to 1 px of jitter, so ring 0 is about 8 px and
                    // ring 39 about 94 to 95 px.
                    const auto radius = 8.0f + 2.2f * (float) ring + random.nextFloat();
                    g.setColour (ink (0.05f + 0.2f * random.nextFloat()));
                    g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, 1.0f);
                }
            }
            // A film of single-pixel specks with alpha below 0.05, laid over the reels as grain.
            for (int i = 0; i < 3000; ++i)
            {
                g.setColour (ink (0.05f * random.nextFloat()));
                g.fillRect (x(), y(), 1.0f, 1.0f);
            }
            break;

        case ArtStyle::embers:
            for (int i = 0; i < 500; ++i)
            {
                // The product of two uniform values leans toward zero, so sizes run from 1 to 6 px
                // with most embers near 1 px.
                const auto size = 1.0f + 5.0f * random.nextFloat() * random.nextFloat();
                // One minus a product of uniforms leans toward 1, so embers gather near the
                // bottom; a product of 0.2 gives yy = 240.
                const auto yy = (float) height * (1.0f - random.nextFloat() * random.nextFloat());
                // The brightness factor runs from 1.3 at the bottom edge to 0.3 at the top, so
                // embers dim as they rise.
                g.setColour (ink (0.1f + 0.6f * random.nextFloat()).withMultipliedBrightness (yy / (float) height + 0.3f));
                g.fillEllipse (x(), yy, size, size);
            }
            break;

        case ArtStyle::waves:
            for (int line = 0; line < 60; ++line)
            {
                juce::Path wave;
                // Lines are 5.5 px apart, so the 60 baselines run from 0 to 324.5 and the last few
                // start below the picture.
                const auto base = (float) line * 5.5f, amplitude = 4.0f + 14.0f * random.nextFloat();
                const auto frequency = 0.01f + 0.02f * random.nextFloat(), phase = random.nextFloat() * 6.28f;
                wave.startNewSubPath (0.0f, base);

                // One point every 4 px from x = 4 to x = 400, joined by straight segments.
                for (int px = 4; px <= width; px += 4)
                    wave.lineTo ((float) px, base + amplitude * std::sin (frequency * (float) px + phase));

                g.setColour (ink (0.08f + 0.25f * random.nextFloat()));
                g.strokePath (wave, juce::PathStrokeType (1.0f));
            }
            break;

        case ArtStyle::scanlines:
            // A faint line on every other row gives 150 scanlines.
            for (int row = 0; row < height; row += 2)
            {
                g.setColour (ink (0.03f + 0.12f * random.nextFloat()));
                g.fillRect (0.0f, (float) row, (float) width, 1.0f);
            }
            for (int i = 0; i < 160; ++i)
            {
                g.setColour (ink (0.1f + 0.4f * random.nextFloat()));
                g.fillRect (x(), y(), 4.0f + 60.0f * random.nextFloat(), 1.0f + 3.0f * random.nextFloat());
            }
            break;

        case ArtStyle::rays:
            for (int i = 0; i < 240; ++i)
            {
                // Rays start at the picture's centre (200, 150); a reach of up to 320 px lets many
                // run past the edges.
                const auto angle = random.nextFloat() * 6.2831853f, reach = 60.0f + 260.0f * random.nextFloat();
                g.setColour (ink (0.04f + 0.18f * random.nextFloat()));
                g.drawLine (200.0f, 150.0f, 200.0f + reach * std::cos (angle), 150.0f + reach * std::sin (angle),
                            0.5f + 1.5f * random.nextFloat());
            }
            break;
    }

    return image;
}

} // namespace bankgen
