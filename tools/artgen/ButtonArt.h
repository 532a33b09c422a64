#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{

// Icons of the top bar: light glyphs for the dark boxes there; "on" is lit.
enum class TopBarIcon { previous, next, save, remove, random, bell, more, bypass };
juce::Image drawTopBarIcon (TopBarIcon icon, bool on, int width, int height);

// Small round buttons with a glyph: the section switches, tempo sync, bank info and rescan.
enum class RoundButton { power, sync, info, reload };
juce::Image drawRoundButton (RoundButton kind, bool on, int size);

// Square push buttons with a lamp slot: layer switches and trigger, and the soft clipper.
juce::Image drawPushButton (bool on, bool softClipGlyph, int width, int height);

// Two-position slide switch: thumb left when off, right when on.
juce::Image drawSlideSwitch (bool on, int width, int height);

} // namespace artgen
