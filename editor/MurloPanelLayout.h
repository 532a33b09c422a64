#pragma once

#include "processor/ParameterIndex.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where everything of the main panel sits, in panel points (the panel is always 1030 x 600
    and scaled as a whole). Controls take their size from their artwork shown at half its
    pixel size, so only positions are given for them; the captions are placed relative to
    the controls they name.
*/
namespace murlo::panel
{
using ParameterIndex::Index;

constexpr int width = 1030;
constexpr int height = 600;

/** A rectangle that can live in the constant tables below. */
struct Rect
{
    int x, y, w, h;

    juce::Rectangle<int> toRectangle() const { return { x, y, w, h }; }
    juce::Point<int> topLeft() const         { return { x, y }; }
};

//==============================================================================
// Artwork

/** The five knob filmstrips of the image store. */
enum class Strip { main, big, small, mini, tiny };

/** Frames of the layer lights' strip (the knob strips' frames are counted by the image store). */
constexpr int ledFrames = 41;

/** The on/off picture pairs of the panel's buttons, in the order they are loaded. */
enum ButtonArt { bypassArt, switchArt, syncArt, infoArt, reloadArt, buttonArt, softClipArt };

/** The on/off picture pairs of the top bar's icons, in the order they are loaded. */
enum TopBarArt { prevArt, nextArt, saveArt, deleteArt, randomArt, bellArt, moreArt, topBypassArt };

/** Every knob and button shows its artwork at half its pixel size, so that it stays sharp at
    the largest window size. */
constexpr int imageDivisor = 2;

//==============================================================================
// Top bar

enum TopBarButton { nameButton, prevButton, nextButton, saveButton, deleteButton, randomButton,
                    bellButton, optionsButton, bypassButton, numTopBarButtons };

struct TopBarIcon
{
    TopBarButton button;
    TopBarArt art;
    juce::Point<int> position;
    const char* tooltip;
};

/** The icons in the order they are added, each above the previous. The save, delete and
    randomizer icons follow the preset browser, which sits between the two arrows and them. */
constexpr std::array<TopBarIcon, 7> topBarIcons { {
    { prevButton,    prevArt,   { 355, 9 },  "Prev Preset" },
    { nextButton,    nextArt,   { 355, 23 }, "Next Preset" },
    { saveButton,    saveArt,   { 579, 9 },  "Save Preset" },
    { deleteButton,  deleteArt, { 611, 9 },  "Delete Preset" },
    { randomButton,  randomArt, { 643, 9 },  "Randomizer" },
    { bellButton,    bellArt,   { 922, 12 }, "Notifications" },
    { optionsButton, moreArt,   { 952, 12 }, "Options" },
} };

constexpr juce::Point<int> bypassPosition { 982, 12 };
constexpr Rect nameButtonBounds { 0, 0, 230, 46 };
constexpr Rect logoBounds { 5, 5, 35, 35 };
constexpr Rect pluginNameBounds { 37, 0, 150, 46 };
constexpr Rect versionBounds { 114, 11, 60, 30 };
constexpr Rect leftTopBoxBounds { 353, 8, 322, 29 };
constexpr Rect rightTopBoxBounds { 917, 8, 92, 29 };
constexpr Rect presetBrowserBounds { 376, 9, 202, 25 };

/** The badge hangs at the bell's upper right; the notification panel hangs from the bell. */
constexpr juce::Point<int> badgeOffsetFromBell { 12, -3 };
constexpr int badgeWidth = 11, badgeHeight = 16;
constexpr juce::Point<int> notificationAnchorOffsetFromBell { 19, 3 };

/** The 13 x 13 lock marker sits just inside a control's top-left corner. */
constexpr juce::Point<int> lockIconOffset { 2, 2 };
constexpr int lockIconSize = 13;

//==============================================================================
// Bank section

constexpr Rect bankBoxFrameBounds { 409, 100, 210, 24 };
/** The box lies one point above its frame and one taller, so its text sits in the frame. */
constexpr int bankBoxHeight = 25;
constexpr int bankButtonsGap = 4, bankButtonsDown = 3, bankButtonsStep = 22;
constexpr Rect loadingBarBounds { 415, 126, 200, 8 };
constexpr Rect artworkBounds { 338, 130, 358, 358 };
constexpr int selectorDragSensitivity = 500;

//==============================================================================
// Layer strip under the selector: a light, a switch and two small knobs per layer.

constexpr int layerStripX = 332, layerStripStep = 50;
constexpr int ledBelowSelector = 355;
constexpr juce::Point<int> switchFromLed { -12, 25 };
constexpr juce::Point<int> levelKnobFromSwitch { -13, 40 };
constexpr juce::Point<int> pitchKnobFromSwitch { 21, 40 };

/** A layer's column, where the mouse shows its knobs, widens its light by this much. */
constexpr int layerColumnMargin = 5;

//==============================================================================
// The sections' controls, in the order they are built: each is added above the previous
// and appended to its list (knobs or buttons) in this order.

enum class Control { knob, button, triggerSyncLink, sticker, filterBoxBack, filterBox, filterBoxFront, routing };

/** parameterKnobs slots of the knobs that are not layer knobs (those are 0..15). */
enum KnobSlot { levelSlot = 16, pitchSlot, outGainSlot, bitsSlot, downsampleSlot, mixSlot, cutoffSlot,
                resonanceSlot, tripSpeedSlot, tripFuzzySlot, tripPhaseSlot, tripCutoffSlot,
                tripResonanceSlot, attackSlot, releaseSlot, numParameterKnobs };

struct SectionControl
{
    Control kind;
    int parameter;             // ParameterIndex, or -1
    int knobSlot;              // parameterKnobs slot of a knob, else -1
    Strip strip;               // a knob's filmstrip
    int art;                   // a button's ButtonArt
    Rect bounds;               // the top-left for knobs and buttons (sized by their artwork)
};

constexpr SectionControl knobAt (int parameter, int slot, Strip strip, int x, int y)
{
    return { Control::knob, parameter, slot, strip, -1, { x, y, 0, 0 } };
}

constexpr SectionControl buttonAt (int parameter, ButtonArt art, int x, int y)
{
    return { Control::button, parameter, -1, Strip::main, art, { x, y, 0, 0 } };
}

constexpr SectionControl panelAt (Control kind, int parameter, Rect bounds)
{
    return { kind, parameter, -1, Strip::main, -1, bounds };
}

constexpr std::array<SectionControl, 28> sectionControls { {
    // Performance
    knobAt (Index::level,   levelSlot,   Strip::main, 12, 120),
    knobAt (Index::pitch,   pitchSlot,   Strip::main, 122, 120),
    knobAt (Index::outGain, outGainSlot, Strip::main, 232, 120),
    buttonAt (Index::trigger, buttonArt, 27, 255),
    buttonAt (Index::sync,    switchArt, 102, 270),
    panelAt (Control::triggerSyncLink, -1, { 75, 303, 27, 5 }),
    knobAt (Index::attack,  attackSlot,  Strip::small, 169, 243),
    knobAt (Index::release, releaseSlot, Strip::small, 250, 243),
    // Trip
    knobAt (Index::tripSpeed, tripSpeedSlot, Strip::main, 12, 385),
    buttonAt (Index::tripSync, syncArt, 10, 366),
    knobAt (Index::tripPhase,     tripPhaseSlot,     Strip::tiny, 33, 364),
    knobAt (Index::tripFuzzy,     tripFuzzySlot,     Strip::main, 122, 385),
    knobAt (Index::tripCutoff,    tripCutoffSlot,    Strip::mini, 244, 395),
    knobAt (Index::tripResonance, tripResonanceSlot, Strip::mini, 244, 441),
    buttonAt (Index::tripMode,   switchArt, 302, 425),
    buttonAt (Index::tripEnable, bypassArt, 208, 353),
    panelAt (Control::sticker, -1, { 100, 515, 145, 41 }),
    // Filter
    knobAt (Index::filterCutoff,    cutoffSlot,    Strip::main, 805, 120),
    knobAt (Index::filterResonance, resonanceSlot, Strip::main, 915, 120),
    buttonAt (Index::filterEnable, bypassArt, 891, 88),
    panelAt (Control::filterBoxBack, -1, { 703, 145, 82, 47 }),
    panelAt (Control::filterBox, Index::filterType, { 704, 146, 80, 44 }),
    panelAt (Control::filterBoxFront, -1, { 703, 145, 82, 47 }),
    // Crusher
    knobAt (Index::crusherBits,       bitsSlot,       Strip::main, 695, 310),
    knobAt (Index::crusherDownsample, downsampleSlot, Strip::main, 805, 310),
    knobAt (Index::crusherMix,        mixSlot,        Strip::main, 915, 310),
    buttonAt (Index::crusherEnable, bypassArt, 891, 278),
    // Routing and the output's soft clip, level with the layer switches
    panelAt (Control::routing, Index::routing, { 763, 513, 154, 37 }),
} };

constexpr juce::Point<int> softClipPosition { 922, 510 };

//==============================================================================
// Panel styling

namespace colours
{
    constexpr juce::uint32 panel = 0xff2c2c2d;
    constexpr juce::uint32 darkText = 0xff191b1c;
    constexpr juce::uint32 highlightedText = 0xffffffa1;
    constexpr juce::uint32 titleText = 0xffdadada;
    constexpr juce::uint32 topBoxFill = 0xff232323;
    constexpr juce::uint32 topBoxEdge = 0xff333535;
    constexpr juce::uint32 topBoxOutline = 0xff0a0a0b;
    constexpr juce::uint32 frameEdge = 0xffa4a2a0;
    constexpr juce::uint32 frameOutline = 0xff000000;
    constexpr juce::uint32 filterBoxFill = 0xff18191a;
} // namespace colours

constexpr float frameEdgeAlpha = 0.7f;
constexpr int topBoxCorner = 3;
constexpr int bankFrameCorner = 5;

//==============================================================================
// Knob popups

constexpr float bubbleAlpha = 0.95f;
constexpr juce::Point<float> bubbleOffset { 0.0f, -5.0f };
/** The layer knobs are small and low on the panel: their bubbles go above the light. */
constexpr juce::Point<float> layerKnobBubbleOffset { 0.0f, -70.0f };
constexpr juce::Point<float> envelopeBubbleOffset { 0.0f, -10.0f };
constexpr juce::Point<int> selectorLockIconOffset { 45, 40 };
constexpr int editBoxWidth = 70;
constexpr int roundedBubble = 2, noPopup = 3;

/** "Trip Speed" in note values when synced to the host: 23 positions. */
constexpr double syncedTripSpeedInterval = 1.0 / 22.0;

//==============================================================================
// Captions and section titles

enum class LabelStyle { title, caption, switchCaption, small };

/** What a caption is placed against. The rows are pairs of controls where a title is centred
    over a whole row. */
enum class Anchor { bankBox, levelKnob, pitchKnob, outGainKnob, performanceRow, trigger, sync, attack, release,
                    tripSpeed, tripFuzzy, tripCutoff, tripResonance, tripPhase, tripMode,
                    filterBox, cutoff, resonance, bits, downsample, mix, crusherRow, routing, routingRow,
                    layerSwitch, layerLevelKnob, layerPitchKnob };

/** Which edge of the anchor a coordinate counts from. */
enum class Edge { left, right, centre, top, bottom };

/** Captions a click acts on, or that the panel changes later. */
enum class LabelRole { none, free, host, pen, rnd, phase, tripTitle, filterTitle, crusherTitle };

struct LabelRule
{
    const char* text;
    LabelStyle style;
    LabelRole role;
    Anchor xAnchor;
    Edge xEdge;
    int dx;
    Anchor yAnchor;
    Edge yEdge;
    int dy;
    bool widthFromAnchor;      // width = the x anchor's width + w, else w
    int w;
    int h;
};

constexpr int titleWidth = 120, titleHeight = 24, captionHeight = 12;

constexpr LabelRule title (const char* text, LabelRole role, Anchor centredOver, Anchor above, int dy)
{
    return { text, LabelStyle::title, role, centredOver, Edge::centre, -titleWidth / 2, above, Edge::top, dy, false, titleWidth, titleHeight };
}

/** A caption under a control, a little wider than it. */
constexpr LabelRule under (const char* text, LabelStyle style, Anchor anchor, int widen, int dy)
{
    return { text, style, LabelRole::none, anchor, Edge::left, -widen, anchor, Edge::bottom, dy, true, 2 * widen, captionHeight };
}

/** One of the two small captions above a switch: the left one names its off state. */
constexpr LabelRule switchEnd (const char* text, LabelRole role, Anchor anchor, Edge side)
{
    return { text, LabelStyle::small, role, anchor, side, -30, anchor, Edge::top, -14, true, 20, captionHeight };
}

/** The layer strip's captions come first (built per layer); then these, in this order. */
constexpr LabelRule bankTitle = title ("BANK", LabelRole::none, Anchor::bankBox, Anchor::bankBox, -30);
constexpr LabelRule layerNumberCaption = under ("", LabelStyle::caption, Anchor::layerSwitch, 10, 2);
constexpr LabelRule layerVolumeCaption = under ("VOL", LabelStyle::small, Anchor::layerLevelKnob, 10, 0);
constexpr LabelRule layerPitchCaption = under ("PITCH", LabelStyle::small, Anchor::layerPitchKnob, 10, 0);

constexpr std::array<LabelRule, 28> sectionLabels { {
    title ("PERFORMANCE", LabelRole::none, Anchor::performanceRow, Anchor::levelKnob, -35),
    under ("LEVEL", LabelStyle::caption, Anchor::levelKnob, 10, 4),
    under ("PITCH", LabelStyle::caption, Anchor::pitchKnob, 10, 4),
    under ("OUT GAIN", LabelStyle::caption, Anchor::outGainKnob, 10, 4),
    under ("TRIGGER", LabelStyle::caption, Anchor::trigger, 20, 2),
    under ("ATTACK", LabelStyle::caption, Anchor::attack, 10, -3),
    under ("RELEASE", LabelStyle::caption, Anchor::release, 10, -3),
    under ("SYNC", LabelStyle::switchCaption, Anchor::sync, 10, 8),
    switchEnd ("FREE", LabelRole::free, Anchor::sync, Edge::left),
    switchEnd ("HOST", LabelRole::host, Anchor::sync, Edge::right),
    title ("TRIP", LabelRole::tripTitle, Anchor::tripFuzzy, Anchor::tripSpeed, -35),
    under ("SPEED", LabelStyle::caption, Anchor::tripSpeed, 10, 4),
    under ("FUZZY", LabelStyle::caption, Anchor::tripFuzzy, 10, 4),
    under ("TO CUTOFF", LabelStyle::small, Anchor::tripCutoff, 20, 0),
    under ("TO RESONANCE", LabelStyle::small, Anchor::tripResonance, 25, 0),
    { "PHASE", LabelStyle::small, LabelRole::phase, Anchor::tripPhase, Edge::left, 15, Anchor::tripPhase, Edge::top, 4, false, 50, captionHeight },
    under ("MODE", LabelStyle::switchCaption, Anchor::tripMode, 10, 8),
    switchEnd ("PEN", LabelRole::pen, Anchor::tripMode, Edge::left),
    switchEnd ("RND", LabelRole::rnd, Anchor::tripMode, Edge::right),
    title ("FILTER", LabelRole::filterTitle, Anchor::crusherRow, Anchor::resonance, -35),
    { "TYPE", LabelStyle::caption, LabelRole::none, Anchor::filterBox, Edge::left, 1, Anchor::filterBox, Edge::bottom, 7, true, 0, captionHeight },
    under ("CUTOFF", LabelStyle::caption, Anchor::cutoff, 10, 4),
    under ("RESONANCE", LabelStyle::caption, Anchor::resonance, 10, 4),
    title ("CRUSHER", LabelRole::crusherTitle, Anchor::crusherRow, Anchor::bits, -35),
    under ("BITS", LabelStyle::caption, Anchor::bits, 10, 4),
    under ("DOWNSAMPLE", LabelStyle::caption, Anchor::downsample, 10, 4),
    under ("MIX", LabelStyle::caption, Anchor::mix, 10, 4),
    { "ROUTING", LabelStyle::title, LabelRole::none, Anchor::routingRow, Edge::left, -3, Anchor::routing, Edge::top, -45, true, 3, titleHeight },
} };

/** A section's switch sits at the right end of its title plate. */
constexpr juce::Point<int> enableButtonFromPlateRight { -24, 3 };
/** ... and its lock marker lower, where the plate does not hide it. */
constexpr int enableLockIconDown = 9;

/** Resolves one coordinate of a rule against its anchor's rectangle. */
inline int edgeOf (juce::Rectangle<int> r, Edge edge)
{
    switch (edge)
    {
        case Edge::left:   return r.getX();
        case Edge::right:  return r.getRight();
        case Edge::centre: return (2 * r.getX() + r.getWidth()) / 2;
        case Edge::top:    return r.getY();
        case Edge::bottom: return r.getBottom();
    }
    return 0;
}

inline juce::Rectangle<int> boundsFor (const LabelRule& rule, juce::Rectangle<int> xAnchor, juce::Rectangle<int> yAnchor)
{
    return { edgeOf (xAnchor, rule.xEdge) + rule.dx,
             edgeOf (yAnchor, rule.yEdge) + rule.dy,
             rule.widthFromAnchor ? xAnchor.getWidth() + rule.w : rule.w,
             rule.h };
}

/** Bold 14 for titles, plain 14 for captions, plain 11 for the small ones. */
constexpr float fontHeightFor (LabelStyle style) { return style == LabelStyle::small ? 11.0f : 14.0f; }

} // namespace murlo::panel
