/*
 * Composes two preview images from the PNG files in one folder. composePanelPreview paints
 * background.png, then every button, knob frame, lamp and title plate at fixed positions of the
 * 1030 x 600 point layout, scaled to pixels. It fills them with made-up names and settings and
 * sets the titles in a bold typeface read from a font file. composeContactSheet lays out each knob
 * strip at six values, the big selector frame over three art discs, the other discs, the buttons
 * in both states and the small pictures, all at their own pixel size. Both read strips through
 * drawFrame, which turns a value into a frame.
 */
#include "Preview.h"

namespace artgen
{

namespace
{
// Loads one picture by file name from folder. A missing or unreadable file gives an invalid image,
// which drawFrame skips.
juce::Image load (const juce::File& folder, const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int frames, float value, juce::Rectangle<float> where)
{
    if (! strip.isValid())
        return;
    // Frames are stacked vertically, fh pixels each. The value picks frame (int) (value * (frames
    // - 1)), truncated: with 169 frames, 0.35 gives 58.8 and so frame 58, while 1.0 gives the last
    // frame, 168. Callers pass values in 0..1.
    const auto fh = strip.getHeight() / frames;
    const auto frame = (int) (value * (float) (frames - 1));
    g.drawImage (strip, (int) where.getX(), (int) where.getY(), (int) where.getWidth(), (int) where.getHeight(),
                 0, frame * fh, strip.getWidth(), fh);
}
} // namespace

juce::Image composePanelPreview (const juce::File& folder, const juce::File& boldFont, float scale)
{
    // The image is sized in pixels, e.g. 2060 x 1200 at scale 2; the transform then lets every
    // position below be given in layout points.
    juce::Image panel (juce::Image::ARGB, juce::roundToInt (1030.0f * scale), juce::roundToInt (600.0f * scale), true);
    juce::Graphics g (panel);
    g.addTransform (juce::AffineTransform::scale (scale));
    // This flat base shows wherever background.png is transparent or fails to load.
    g.fillAll (juce::Colour (0xff2c2c2d));
    g.drawImage (load (folder, "background.png"), juce::Rectangle<float> (0, 0, 1030, 600));

    juce::MemoryBlock fontData;
    boldFont.loadFileAsData (fontData);
    // The typeface is built from the font file's bytes. The titles and the name in the top bar use
    // it, while captions use the default font.
    auto bold = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    auto font = [&] (float h) { return juce::Font (bold).withHeight (h); };

    const auto mainKnob = load (folder, "main_knob.png"), smallKnob = load (folder, "small_knob.png");
    const auto miniKnob = load (folder, "mini_knob.png"), tinyKnob = load (folder, "tiny_knob.png");
    const auto bigKnob = load (folder, "big_knob.png"), led = load (folder, "DriveLed.png");

    auto image = [&] (const juce::String& name, float x, float y)
    {
        const auto im = load (folder, name);
        // Every picture placed through this helper is drawn at half its pixel size, so its pixels
        // are twice its points; e.g. a 64 x 28 picture covers 32 x 14 points.
        g.drawImage (im, juce::Rectangle<float> (x, y, (float) (im.getWidth() / 2), (float) (im.getHeight() / 2)));
    };
    auto knob = [&] (const juce::Image& strip, int frames, float value, float x, float y)
    {
        // Knob frames are halved the same way: one frame's width and height are halved and rounded
        // to whole points, so 220 x 220 pixel frames draw as 110 x 110 points.
        const auto w = (float) juce::roundToInt ((float) strip.getWidth() / 2.0f);
        const auto h = (float) juce::roundToInt ((float) (strip.getHeight() / frames) / 2.0f);
        drawFrame (g, strip, frames, value, { x, y, w, h });
    };
    auto title = [&] (const juce::String& text, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colour (0xff466469));
        // The plate is one point taller than r and then inset by a point on every side, while the
        // title text is centred in r itself.
        g.fillRoundedRectangle (r.withHeight (r.getHeight() + 1).reduced (1.0f), 5.0f);
        g.setColour (juce::Colour (0xffdadada));
        g.setFont (font (14.0f));
        g.drawText (text, r, juce::Justification::centred);
    };
    auto caption = [&] (const juce::String& text, juce::Rectangle<float> r, float h = 14.0f)
    {
        g.setColour (juce::Colour (0xff191b1c));
        g.setFont (juce::Font (h));
        g.drawText (text, r, juce::Justification::centred);
    };
    auto box = [&] (juce::Rectangle<float> r, juce::Colour outline)
    {
        g.setColour (juce::Colour (0xff232323));
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (outline.withAlpha (0.7f));
        // The stroke is inset half a point so the 1-point line falls on whole pixels inside the
        // filled box; the outline is drawn at 70% alpha.
        g.drawRoundedRectangle (r.reduced (0.5f), 3.0f, 1.0f);
    };

    // Top bar.
    g.setColour (juce::Colour (0xff191b1c));
    g.setFont (font (27.0f));
    g.drawText ("MURLO", juce::Rectangle<float> (37, 0, 150, 46), juce::Justification::centredLeft);
    box ({ 353, 8, 322, 29 }, juce::Colour (0xff333535));
    box ({ 917, 8, 92, 29 }, juce::Colour (0xff333535));
    image ("prev_off_2x.png", 355, 9); image ("next_on_2x.png", 355, 23);
    image ("save_off_2x.png", 579, 9); image ("delete_off_2x.png", 611, 9); image ("random_on_2x.png", 643, 9);
    image ("bell_off_2x.png", 922, 12); image ("more_off_2x.png", 952, 12); image ("bypass_on_2x.png", 982, 12);
    g.setColour (juce::Colour (0xffd2d2d2));
    g.setFont (juce::Font (15.0f));
    g.drawText ("Init", juce::Rectangle<float> (376, 9, 202, 25), juce::Justification::centred);

    // Centre: bank, artwork, selector, layers.
    title ("BANK", { 454, 69, 120, 24 });
    box ({ 409, 100, 210, 24 }, juce::Colour (0xffa4a2a0));
    g.setColour (juce::Colour (0xffd2d2d2));
    g.drawText ("Noise", juce::Rectangle<float> (409, 99, 210, 25), juce::Justification::centred);
    image ("info_off.png", 623, 102); image ("reload_off.png", 645, 102);
    // The art disc knob_3 and the big selector frame are placed at the same corner, so the frame
    // lies over the art.
    g.drawImage (load (folder, "knob_3.png"), juce::Rectangle<float> (338, 130, 358, 358));
    knob (bigKnob, 169, 0.35f, 338, 130);
    for (int i = 0; i < 8; ++i)
    {
        // Eight layer slots, 50 points apart: x0 runs 332, 382, ... 682.
        const auto x0 = 332.0f + 50.0f * (float) i;
        // The lamps show mixed states: the third fully lit, the fourth at 0.4, the rest dark. The
        // buttons of the first six slots are on.
        knob (led, 41, i < 6 ? (i == 2 ? 1.0f : (i == 3 ? 0.4f : 0.0f)) : 0.0f, x0, 485);
        image (i < 6 ? "button_on.png" : "button_off.png", x0 - 12, 510);
        // The fifth slot (i == 4) gets two mini knobs captioned VOL and PITCH in place of its
        // number, so the number captions read 1 to 4 and 6 to 8.
        if (i == 4)
        {
            knob (miniKnob, 129, 0.7f, x0 - 25, 550);
            knob (miniKnob, 129, 0.5f, x0 + 9, 550);
            caption ("VOL", { x0 - 35, 580, 50, 12 }, 11.0f);
            caption ("PITCH", { x0 - 1, 580, 50, 12 }, 11.0f);
        }
        else
            caption (juce::String (i + 1), { x0 - 22, 554, 60, 12 });
    }

    // Performance.
    title ("PERFORMANCE", { 112, 85, 120, 24 });
    knob (mainKnob, 129, 0.8f, 12, 120); knob (mainKnob, 129, 0.5f, 122, 120); knob (mainKnob, 129, 0.0f, 232, 120);
    caption ("LEVEL", { 2, 216, 120, 12 }); caption ("PITCH", { 112, 216, 120, 12 }); caption ("OUT GAIN", { 222, 216, 120, 12 });
    image ("button_on.png", 27, 255); image ("switch_off.png", 102, 270);
    caption ("TRIGGER", { 7, 299, 80, 12 }); caption ("SYNC", { 92, 300, 59, 12 });
    // FREE is drawn in a light colour rather than the dark caption colour, and so is RND further
    // down.
    g.setColour (juce::Colour (0xffffffa1)); g.setFont (juce::Font (11.0f));
    g.drawText ("FREE", juce::Rectangle<float> (72, 256, 59, 12), juce::Justification::centred);
    caption ("HOST", { 111, 256, 59, 12 }, 11.0f);
    knob (smallKnob, 129, 0.1f, 169, 243); knob (smallKnob, 129, 0.6f, 250, 243);
    caption ("ATTACK", { 159, 308, 87, 12 }); caption ("RELEASE", { 240, 308, 87, 12 });

    // Trip.
    title ("TRIP", { 112, 350, 120, 24 });
    image ("bypass_on.png", 208, 353);
    knob (mainKnob, 129, 0.3f, 12, 385); knob (mainKnob, 129, 1.0f, 122, 385);
    image ("sync_on.png", 10, 366); knob (tinyKnob, 129, 0.25f, 33, 364);
    caption ("PHASE", { 48, 368, 50, 12 }, 11.0f);
    knob (miniKnob, 129, 0.6f, 244, 395); knob (miniKnob, 129, 0.2f, 244, 441);
    caption ("TO CUTOFF", { 224, 425, 70, 12 }, 11.0f); caption ("TO RESONANCE", { 219, 471, 80, 12 }, 11.0f);
    image ("switch_on.png", 302, 425); caption ("MODE", { 292, 455, 59, 12 });
    caption ("PEN", { 272, 411, 59, 12 }, 11.0f);
    g.setColour (juce::Colour (0xffffffa1)); g.setFont (juce::Font (11.0f));
    g.drawText ("RND", juce::Rectangle<float> (311, 411, 59, 12), juce::Justification::centred);
    caption ("SPEED", { 2, 481, 120, 12 }); caption ("FUZZY", { 112, 481, 120, 12 });
    image ("sticker.png", 100, 515);

    // Filter, crusher, routing.
    title ("FILTER", { 795, 85, 120, 24 }); image ("bypass_on.png", 891, 88);
    knob (mainKnob, 129, 0.65f, 805, 120); knob (mainKnob, 129, 0.25f, 915, 120);
    // A dark rectangle fills the place of the filter type's control, above its TYPE caption.
    g.setColour (juce::Colour (0xff18191a)); g.fillRect (juce::Rectangle<float> (703, 145, 82, 47));
    caption ("TYPE", { 705, 197, 80, 12 }); caption ("CUTOFF", { 795, 216, 120, 12 }); caption ("RESONANCE", { 905, 216, 120, 12 });
    title ("CRUSHER", { 795, 275, 120, 24 }); image ("bypass_off.png", 891, 278);
    knob (mainKnob, 129, 1.0f, 695, 310); knob (mainKnob, 129, 0.0f, 805, 310); knob (mainKnob, 129, 0.45f, 915, 310);
    caption ("BITS", { 685, 406, 120, 12 }); caption ("DOWNSAMPLE", { 795, 406, 120, 12 }); caption ("MIX", { 905, 406, 120, 12 });
    title ("ROUTING", { 760, 468, 202, 24 });
    g.setColour (juce::Colour (0xff191b1c));
    g.drawRoundedRectangle (juce::Rectangle<float> (775, 517, 55, 25), 3.0f, 1.0f);
    g.drawRoundedRectangle (juce::Rectangle<float> (842, 517, 55, 25), 3.0f, 1.0f);
    image ("soft_clip_on.png", 922, 510);

    // Lock markers on two controls.
    g.drawImage (load (folder, "lock.png"), juce::Rectangle<float> (124, 122, 13, 13));
    // Lock markers over the top-left corners of the second performance knob and the third crusher
    // knob.
    g.drawImage (load (folder, "lock.png"), juce::Rectangle<float> (917, 312, 13, 13));
    return panel;
}

// Drawn on a fixed 1520 x 1100 pixel sheet, with every picture at its own pixel size and no
// scaling.
juce::Image composeContactSheet (const juce::File& folder)
{
    juce::Image sheet (juce::Image::ARGB, 1520, 1100, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff8e9190));

    struct Strip { const char* name; int frames; };
    float y = 10.0f;
    // Each strip shows six frames side by side at values 0, 0.2, ... 1.0, and y then moves down by
    // one frame's height plus 10 pixels. E.g. 0.2 on a 129-frame strip gives 25.6, so frame 25.
    for (auto [name, frames] : { Strip { "main_knob.png", 129 }, { "small_knob.png", 129 }, { "mini_knob.png", 129 },
                                 { "tiny_knob.png", 129 }, { "DriveLed.png", 41 } })
    {
        const auto strip = load (folder, name);
        const auto fw = (float) strip.getWidth(), fh = (float) (strip.getHeight() / frames);
        for (int i = 0; i < 6; ++i)
            drawFrame (g, strip, frames, (float) i / 5.0f, { 10.0f + (float) i * (fw + 10.0f), y, fw, fh });
        y += fh + 10.0f;
    }

    const auto big = load (folder, "big_knob.png");
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> where (10.0f + (float) i * 370.0f, y, 358.0f, 358.0f);
        // The three art discs knob_1, knob_3 and knob_5 each sit under the big selector frame at
        // value 0, 0.5 and 1, which are frames 0, 84 and 168 of 169.
        g.drawImage (load (folder, "knob_" + juce::String (2 * i + 1) + ".png"), where);
        drawFrame (g, big, 169, (float) i / 2.0f, where);
    }
    y += 370.0f;

    float x = 10.0f;
    for (auto stem : { "bell", "bypass", "delete", "more", "next", "prev", "random", "save" })
    {
        for (auto state : { "_off_2x.png", "_on_2x.png" })
        {
            const auto im = load (folder, juce::String (stem) + state);
            g.setColour (juce::Colour (0xff232323));
            // Each 2x button sits on a dark backing 2 pixels larger all round, and x runs on
            // through all sixteen pictures in one row.
            g.fillRect (juce::Rectangle<float> (x - 2, y - 2, (float) im.getWidth() + 4, (float) im.getHeight() + 4));
            g.drawImageAt (im, (int) x, (int) y);
            x += (float) im.getWidth() + 10.0f;
        }
    }
    x = 1400.0f;
    // The discs knob_2 to knob_7 form a column near the right edge, each 110 pixels square and
    // spaced 120 apart from y 10, so knob_3 and knob_5 appear twice on the sheet.
    for (int n = 2; n <= 7; n += 1)
    {
        g.drawImage (load (folder, "knob_" + juce::String (n) + ".png"), juce::Rectangle<float> (x, 10.0f + (float) (n - 2) * 120.0f, 110.0f, 110.0f));
    }
    y += 70.0f;
    x = 10.0f;
    // The 1x buttons, off then on, go in a row 70 pixels below the 2x row.
    for (auto stem : { "reload", "bypass", "button", "soft_clip", "sync", "switch", "info" })
        for (auto state : { "_off.png", "_on.png" })
        {
            const auto im = load (folder, juce::String (stem) + state);
            g.drawImageAt (im, (int) x, (int) y);
            x += (float) im.getWidth() + 10.0f;
        }
    y += 100.0f;
    x = 10.0f;
    // The sticker and the lock pictures go 100 pixels further down, 20 pixels apart.
    for (auto name : { "sticker.png", "lock.png", "unlock.png", "lock_on_2x.png" })
    {
        const auto im = load (folder, name);
        g.drawImageAt (im, (int) x, (int) y);
        x += (float) im.getWidth() + 20.0f;
    }
    return sheet;
}

} // namespace artgen
