/*
 * Builds the list of every picture the art generator draws. Each entry pairs an output file name
 * and an integer with a drawing callback that is not called here, and filmstrips also carry their
 * frame count. The four knob looks below fix each strip's geometry. The loops after the fixed list
 * add the bank artwork, then the top-bar icons, round buttons and push buttons, each in an off and
 * an on state.
 */
#include "ArtCatalogue.h"
#include "ButtonArt.h"
#include "KnobArt.h"
#include "PanelArt.h"
#include "SelectorArt.h"
#include "SmallArt.h"

namespace artgen
{

namespace
{
// Knobs at twice their size on the panel. The main knob's frame is wider than high: its value
// arc opens at the bottom, so it needs less height.
KnobLook mainKnob()
{
    // The arc's outer edge lies 76 + 3 from the centre, spanning x 21..179 of 200 and y 11..169 of
    // 184, which leaves 15 pixels under it.
    KnobLook k;
    k.frameWidth = 200; k.frameHeight = 184; k.frames = 129;
    k.centre = { 100.0f, 90.0f };
    k.bodyRadius = 58.0f; k.capRadius = 44.0f;
    k.arcRadius = 76.0f; k.arcThickness = 6.0f;
    k.ridges = 18; k.shadowDistance = 9.0f; k.shadowBlur = 12.0f; k.seed = 11;
    return k;
}

KnobLook smallKnob()
{
    KnobLook k;
    k.frameWidth = 134; k.frameHeight = 135; k.frames = 129;
    k.centre = { 67.0f, 65.0f };
    k.bodyRadius = 40.0f; k.capRadius = 30.0f;
    k.arcRadius = 53.0f; k.arcThickness = 5.0f;
    k.ridges = 16; k.shadowDistance = 6.0f; k.shadowBlur = 8.0f; k.seed = 12;
    return k;
}

KnobLook miniKnob()
{
    KnobLook k;
    k.frameWidth = 60; k.frameHeight = 60; k.frames = 129;
    // The centre sits half a pixel above the frame's middle (30), as the tiny knob's does.
    k.centre = { 30.0f, 29.5f };
    k.bodyRadius = 18.0f; k.capRadius = 13.5f;
    k.arcRadius = 25.0f; k.arcThickness = 3.0f;
    k.ridges = 10; k.shadowDistance = 2.5f; k.shadowBlur = 3.0f; k.seed = 13;
    return k;
}

KnobLook tinyKnob()
{
    KnobLook k;
    k.frameWidth = 44; k.frameHeight = 44; k.frames = 129;
    k.centre = { 22.0f, 21.5f };
    k.bodyRadius = 13.0f; k.capRadius = 10.0f;
    k.arcRadius = 18.5f; k.arcThickness = 2.6f;
    // The arc's outer edge reaches 18.5 + 1.3 = 19.8 from the centre, inside the 22-pixel half
    // width.
    k.ridges = 0; k.shadowDistance = 2.0f; k.shadowBlur = 2.5f; k.seed = 14;
    return k;
}
} // namespace

std::vector<Picture> catalogue (const juce::File& boldFont)
{
    // Entries with no trailing count are single pictures. The knob strips take their count from
    // the same look that draws them, so the strip and its count cannot disagree.
    std::vector<Picture> pictures {
        { "big_knob.png", 100, [] { return drawSelectorStrip (716, 169); }, 169 },
        { "background.png", 40, [] { return drawBackground (2060, 1200); } },
        { "main_knob.png", 30, [] { return drawKnobStrip (mainKnob()); }, mainKnob().frames },
        { "small_knob.png", 15, [] { return drawKnobStrip (smallKnob()); }, smallKnob().frames },
        { "mini_knob.png", 3, [] { return drawKnobStrip (miniKnob()); }, miniKnob().frames },
        { "tiny_knob.png", 2, [] { return drawKnobStrip (tinyKnob()); }, tinyKnob().frames },
        { "DriveLed.png", 1, [] { return drawLampStrip (34, 41); } },
        { "sticker.png", 1, [boldFont] { return drawSticker (290, 82, boldFont); } },
        { "lock.png", 1, [] { return drawPadlock (false, 64, juce::Colour (0xfff2efe6)); } },
        { "unlock.png", 1, [] { return drawPadlock (true, 64, juce::Colour (0xfff2efe6)); } },
        { "lock_on_2x.png", 1, [] { return drawPadlock (false, 40, juce::Colour (0xffffb547)); } },
    };

    // Adds knob_1.png through knob_7.png, each disc drawn for its own n at size 716.
    for (int n = 1; n <= 7; ++n)
        pictures.push_back ({ "knob_" + juce::String (n) + ".png", 8, [n] { return drawArtDisc (n, 716); } });

    struct TopBar { const char* stem; TopBarIcon icon; int w, h; };
    // The bindings are copied into init-captures because C++17 lambdas cannot capture structured
    // bindings. Each icon yields stem_off_2x.png and stem_on_2x.png, for 16 entries.
    for (auto [stem, icon, w, h] : { TopBar { "bell", TopBarIcon::bell, 40, 40 }, { "bypass", TopBarIcon::bypass, 40, 40 },
                                    { "delete", TopBarIcon::remove, 62, 50 }, { "more", TopBarIcon::more, 40, 40 },
                                    { "next", TopBarIcon::next, 42, 24 }, { "prev", TopBarIcon::previous, 42, 24 },
                                    { "random", TopBarIcon::random, 62, 50 }, { "save", TopBarIcon::save, 62, 50 } })
        for (auto on : { false, true })
            pictures.push_back ({ juce::String (stem) + (on ? "_on_2x.png" : "_off_2x.png"), 1,
                                  [icon = icon, w = w, h = h, on] { return drawTopBarIcon (icon, on, w, h); } });

    struct Round { const char* stem; RoundButton kind; };
    // Four kinds in two states give 8 entries, all drawn at 40 and named without the _2x suffix.
    for (auto [stem, kind] : { Round { "bypass", RoundButton::power }, { "sync", RoundButton::sync },
                               { "info", RoundButton::info }, { "reload", RoundButton::reload } })
        for (auto on : { false, true })
            pictures.push_back ({ juce::String (stem) + (on ? "_on.png" : "_off.png"), 1,
                                  [kind = kind, on] { return drawRoundButton (kind, on, 40); } });

    for (auto on : { false, true })
    {
        // The suffix is built once per state and shared by the three pictures of that pass.
        const juce::String state = on ? "_on.png" : "_off.png";
        pictures.push_back ({ "button" + state, 1, [on] { return drawPushButton (on, false, 81, 85); } });
        pictures.push_back ({ "soft_clip" + state, 1, [on] { return drawPushButton (on, true, 81, 85); } });
        pictures.push_back ({ "switch" + state, 1, [on] { return drawSlideSwitch (on, 78, 44); } });
    }

    // Holds 48 entries in insertion order: 11 fixed, 7 bank discs, 16 top-bar icons, 8 round
    // buttons and 6 push pictures.
    return pictures;
}

} // namespace artgen
