#pragma once

#include <array>

/** Where each of the 53 parameters sits in the processor's table. The engine reads the table
    every block and the editor binds its controls by these numbers; they never change.
    Layer k (0..7) has its switch at layerEnable + k, its level at layerLevel + k and its
    pitch at layerPitch + k.
*/
namespace ParameterIndex
{
    enum Index : int
    {
        noise = 0,
        layerEnable = 1,          // "Noise 1 Enable" .. "Noise 8 Enable": 1..8
        layerLevel = 9,           // "Noise 1 Level" .. "Noise 8 Level": 9..16
        layerPitch = 17,          // "Noise 1 Pitch" .. "Noise 8 Pitch": 17..24
        level = 25,
        pitch = 26,
        outGain = 27,
        selector = 28,
        crusherBits = 29,
        crusherDownsample = 30,
        crusherMix = 31,
        crusherEnable = 32,
        filterType = 33,
        filterCutoff = 34,
        filterResonance = 35,
        filterEnable = 36,
        routing = 37,
        softClip = 38,
        tripSpeed = 39,
        tripFuzzy = 40,
        tripPhase = 41,
        tripCutoff = 42,
        tripResonance = 43,
        tripMode = 44,
        tripSync = 45,
        tripEnable = 46,
        trigger = 47,
        sync = 48,
        attack = 49,
        release = 50,
        bypass = 51,
        snapshot = 52,
        count = 53
    };

    constexpr int numLayers = 8;

    /** The order hosts list the parameters in, and saved states their attributes: each
        layer's switch, level and pitch together, then the panel's sections. Saved sessions
        depend on it, so it never changes. */
    constexpr std::array<int, count> registrationOrder {
        noise,
        1, 9, 17,   2, 10, 18,   3, 11, 19,   4, 12, 20,
        5, 13, 21,  6, 14, 22,   7, 15, 23,   8, 16, 24,
        level, selector, pitch, outGain,
        crusherBits, crusherDownsample, crusherMix, crusherEnable,
        filterEnable, filterType, filterCutoff, filterResonance,
        routing, softClip,
        tripSpeed, tripFuzzy, tripPhase, tripCutoff, tripResonance, tripMode, tripSync,
        tripEnable, trigger, attack, release, sync, bypass, snapshot
    };
} // namespace ParameterIndex
