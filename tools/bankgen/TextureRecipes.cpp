/*
 * Synthesises one stereo texture layer sample by sample. Two ChannelVoice objects give each
 * channel its own noise and filter state, seeded differently so left and right are uncorrelated.
 * One shared Controls set of three SmoothRandom signals is read once per sample, so gusts, swells
 * and flutter move together on both sides. A first switch sets cutoffs and impulse clouds per
 * texture, a second combines them in the sample loop, and every output passes a final 20 Hz
 * high-pass. Each recipe's tone, density and motion choose positions between fixed ranges through
 * lerp.
 */
#include "TextureRecipes.h"

#include "NoiseToolkit.h"

namespace bankgen
{
namespace
{
    float lerp (float a, float b, float t) noexcept { return a + (b - a) * t; }

    /** Per-channel noise state; the slow controls live outside so both channels follow them. */
    struct ChannelVoice
    {
        // The default impulse cloud is replaced during setup for rain, vinyl and fire; the other
        // textures never read it.
        ChannelVoice (std::uint32_t seed, float sr)
            : white (seed), events (seed ^ 0x5bd1e995u, 30.0f, 0.002f, sr)
        {
        }

        NoiseSource white;
        PinkFilter pink;
        BrownFilter brown;
        OnePole lowA, lowB, highA, highB;
        StateVariable band;
        ImpulseCloud events;
        // Oscillator phase in cycles, kept in [0, 1), for tape hum and the radio whistle.
        float phase = 0.0f;
    };

    struct Controls
    {
        // Motion 0 to 1 sets the rates: slow 0.08 to 0.33 Hz, medium 0.5 to 2.5 Hz and fast 6 to
        // 16 Hz. Each control XORs the seed with its own constant, so the three follow different
        // random streams.
        Controls (std::uint32_t seed, float motion, float sr)
            : slow (seed ^ 0x1234567u, 0.08f + 0.25f * motion, sr),
              medium (seed ^ 0x7654321u, 0.5f + 2.0f * motion, sr),
              fast (seed ^ 0x0badf00du, 6.0f + 10.0f * motion, sr)
        {
        }

        SmoothRandom slow, medium, fast;
    };
} // namespace

juce::AudioBuffer<float> renderTexture (const LayerRecipe& r, double sampleRate, int numSamples)
{
    const auto sr = (float) sampleRate;
    juce::AudioBuffer<float> out (2, numSamples);

    // Different multipliers and offsets give the two channels different seeds from one recipe
    // seed, even when that seed is 0.
    ChannelVoice voices[2] { { r.seed * 2654435761u + 1u, sr }, { r.seed * 2246822519u + 7u, sr } };
    Controls controls (r.seed, r.motion, sr);

    for (auto& v : voices)
    {
        v.highB.setCutoff (20.0f, sr);   // every texture: no DC, no subsonic drift

        switch (r.texture)
        {
            case Texture::rain:
                v.highA.setCutoff (lerp (300.0f, 1500.0f, r.tone), sr);
                v.lowA.setCutoff (lerp (4000.0f, 12000.0f, r.tone), sr);
                // Seeding the cloud from white.nextBits() moves that channel's white-noise stream
                // on by one value, so reordering these setup calls changes the rendered audio.
                v.events = ImpulseCloud (v.white.nextBits(), lerp (40.0f, 600.0f, r.density), 0.0015f, sr);
                break;
            case Texture::vinylCrackle:
                v.lowA.setCutoff (lerp (3000.0f, 9000.0f, r.tone), sr);
                v.lowB.setCutoff (120.0f, sr);
                v.events = ImpulseCloud (v.white.nextBits(), lerp (4.0f, 60.0f, r.density), 0.00015f, sr);
                break;
            case Texture::tapeHiss:
                v.highA.setCutoff (250.0f, sr);
                v.lowA.setCutoff (lerp (3500.0f, 14000.0f, r.tone), sr);
                break;
            case Texture::wind:
            case Texture::surf:
                v.lowA.setCutoff (lerp (600.0f, 3000.0f, r.tone), sr);
                break;
            case Texture::fireCrackle:
                v.lowA.setCutoff (lerp (120.0f, 400.0f, r.tone), sr);
                v.events = ImpulseCloud (v.white.nextBits(), lerp (8.0f, 90.0f, r.density), 0.0006f, sr);
                break;
            case Texture::radioStatic:
                v.highA.setCutoff (lerp (400.0f, 1200.0f, r.tone), sr);
                v.lowA.setCutoff (lerp (2500.0f, 6000.0f, r.tone), sr);
                break;
            case Texture::roomTone:
                v.lowA.setCutoff (lerp (120.0f, 400.0f, r.tone), sr);
                v.lowB.setCutoff (lerp (1500.0f, 4000.0f, r.tone), sr);
                break;
            case Texture::pinkBed:
            case Texture::brownBed:
                v.lowA.setCutoff (lerp (800.0f, 16000.0f, r.tone), sr);
                break;
        }
    }

    for (int k = 0; k < numSamples; ++k)
    {
        // All three controls move one step per sample, before either channel, so both channels
        // read the same values.
        const auto slow = controls.slow.next();
        const auto medium = controls.medium.next();
        const auto fast = controls.fast.next();

        for (int c = 0; c < 2; ++c)
        {
            auto& v = voices[c];
            const auto w = v.white.white();
            float x = 0.0f;

            switch (r.texture)
            {
                case Texture::rain:
                {
                    // A wash of fine drops with distinct nearer ones on top.
                    const auto wash = v.highA.highPass (v.pink.process (w));
                    const auto drops = v.events.next();
                    // slow times motion lifts the wash between 0.8 and 1.0, so the rain's body
                    // breathes only when motion is above 0.
                    x = v.lowA.lowPass (wash * (0.8f + 0.2f * slow * r.motion) + 2.5f * drops);
                    break;
                }
                case Texture::vinylCrackle:
                {
                    const auto hiss = v.lowA.lowPass (w) * 0.05f;
                    const auto rumble = v.lowB.lowPass (v.brown.process (w)) * 0.6f;
                    x = hiss + rumble + 4.0f * v.events.next();
                    break;
                }
                case Texture::tapeHiss:
                {
                    const auto hiss = v.lowA.lowPass (v.highA.highPass (w));
                    // Gain 1 ± 0.075 × motion around medium's midpoint: motion 1 with medium at 1
                    // gives 1.075.
                    const auto wow = 1.0f + 0.15f * r.motion * (medium - 0.5f);
                    // A 50 Hz hum with a third harmonic at 150 Hz, mixed in at 0.05 × density, so
                    // a density of 0 gives pure hiss.
                    v.phase += 50.0f / sr;
                    v.phase -= std::floor (v.phase);
                    const auto hum = std::sin (6.2831853f * v.phase) + 0.3f * std::sin (3.0f * 6.2831853f * v.phase);
                    x = hiss * wow + 0.05f * r.density * hum;
                    break;
                }
                case Texture::wind:
                {
                    // A moving resonance over pink noise, swelling with the gusts.
                    const auto centre = lerp (150.0f, 700.0f + 900.0f * r.tone, slow * 0.7f + medium * 0.3f);
                    // The centre sweeps from 150 Hz up to 700 + 900 × tone (1600 Hz at tone 1 with
                    // both controls at 1); density raises q from 1 to 4, making the gusts more
                    // whistling.
                    const auto body = v.band.bandPass (v.pink.process (w), centre, lerp (1.0f, 4.0f, r.density), sr);
                    const auto gust = 0.25f + 0.75f * slow * slow;
                    x = v.lowA.lowPass (body) * gust * 2.0f;
                    break;
                }
                case Texture::surf:
                {
                    const auto swell = slow * slow;
                    // The cutoff is recomputed every sample from the squared swell, which keeps it
                    // low most of the time and lets it open briefly on each swell.
                    v.lowA.setCutoff (lerp (250.0f, 1200.0f + 3000.0f * r.tone, swell), sr);
                    const auto bed = 0.6f * v.pink.process (w) + 0.4f * v.brown.process (w);
                    x = v.lowA.lowPass (bed) * (0.15f + 0.85f * swell);
                    break;
                }
                case Texture::fireCrackle:
                {
                    // Pops come in clusters: the density follows a fast random control.
                    v.events.setDensity (lerp (8.0f, 90.0f, r.density) * (0.2f + 1.6f * fast * fast));
                    const auto roar = v.lowA.lowPass (v.brown.process (w)) * (0.6f + 0.4f * medium);
                    x = roar + 3.0f * v.events.next();
                    break;
                }
                case Texture::radioStatic:
                {
                    const auto band = v.lowA.lowPass (v.highA.highPass (w));
                    const auto flutter = 0.35f + 0.65f * fast;
                    // The whistle's pitch drifts between 700 and 2200 Hz with slow; its level
                    // follows density.
                    v.phase += lerp (700.0f, 2200.0f, slow) / sr;
                    v.phase -= std::floor (v.phase);
                    const auto whistle = 0.04f * r.density * std::sin (6.2831853f * v.phase);
                    x = band * flutter + whistle;
                    break;
                }
                case Texture::roomTone:
                {
                    const auto air = v.lowA.lowPass (v.brown.process (w));
                    const auto detail = v.lowB.lowPass (v.pink.process (w)) * 0.08f;
                    x = air + detail * (0.8f + 0.2f * slow);
                    break;
                }
                case Texture::pinkBed:
                    // motion sways the bed's level by up to ±0.1 around 1.
                    x = v.lowA.lowPass (v.pink.process (w)) * (1.0f + 0.2f * r.motion * (slow - 0.5f));
                    break;
                case Texture::brownBed:
                    x = v.lowA.lowPass (v.brown.process (w)) * (1.0f + 0.2f * r.motion * (slow - 0.5f));
                    break;
            }

            // The 20 Hz high-pass removes any DC or subsonic drift, including the brown filter's
            // slow wander, before the sample is stored.
            out.setSample (c, k, v.highB.highPass (x));
        }
    }

    return out;
}

} // namespace bankgen
