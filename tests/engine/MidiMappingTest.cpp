#include <gtest/gtest.h>

#include "engine/MidiMapping.h"

#include <cmath>

namespace
{
using namespace murlo::midimapping;

const std::array<int, 8> whiteKeys { 0, 2, 4, 5, 7, 9, 11, 12 };
} // namespace

TEST (MidiMapping, WheelSpansTheBendRangeAndRestsJustAboveZero)
{
    EXPECT_DOUBLE_EQ (pitchBendSemitones (0, 2.0), -2.0);
    EXPECT_DOUBLE_EQ (pitchBendSemitones (16383, 2.0), 2.0);
    EXPECT_DOUBLE_EQ (pitchBendSemitones (16383, 12.0), 12.0);

    const auto rest = pitchBendSemitones (8192, 2.0);
    EXPECT_GT (rest, 0.0);
    EXPECT_NEAR (rest, (16384.0 / 16383.0 - 1.0) * 2.0, 1e-12);
}

TEST (MidiMapping, PitchFollowsNoteDistanceFromMiddleC)
{
    struct Case { double note, bend; float expected; };
    const Case cases[] = {
        { 60.0, 0.0, 0.5f },
        { 72.0, 0.0, 0.5f + 12.0f / 72.0f },
        { 48.0, 0.0, 0.5f - 12.0f / 72.0f },
        { 96.0, 0.0, 1.0f },
        { 127.0, 0.0, 1.0f },    // beyond +36 st is held at the top
        { 0.0, 0.0, 0.0f },      // no note yet: far below -36 st
        { 0.0, 12.0, 0.0f },     // a wheel move before any note still gives the bottom
        { 60.0, 2.0, 0.5f + 2.0f / 72.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (pitchFor (c.note, c.bend), c.expected, 1e-6f) << c.note << " bend " << c.bend;
}

TEST (MidiMapping, CutoffPlacesA440OnTheLogScale)
{
    EXPECT_NEAR (cutoffFor (69.0, 0.0), std::log (440.0 / 20.0) / std::log (1000.0), 1e-5);
    EXPECT_NEAR (cutoffFor (69.0, 0.0), 0.4475f, 1e-4f);
    EXPECT_NEAR (cutoffFor (81.0, 0.0), std::log (880.0 / 20.0) / std::log (1000.0), 1e-5);
    EXPECT_NEAR (cutoffFor (69.0, 12.0), cutoffFor (81.0, 0.0), 1e-5f);
    EXPECT_LT (cutoffFor (0.0, 0.0), 0.0f);   // below 20 Hz: the parameter limits it to 0
}

TEST (MidiMapping, SelectorKeysPickEnabledLayers)
{
    struct Case { double note, bend; int layers; std::optional<float> expected; };
    const Case cases[] = {
        { 72.0, 0.0, 3, 1.0f },
        { 72.0, 0.0, 8, 1.0f },
        { 62.0, 0.0, 3, 0.5f },
        { 65.0, 0.0, 3, 1.0f },           // 1.5 limited to 1
        { 64.0, 0.0, 8, 2.0f / 7.0f },
        { 60.0, 0.0, 8, 0.0f },
        { 67.0, 0.0, 1, 0.0f },           // a single layer: always the first
        { 61.0, 0.0, 3, std::nullopt },   // black key
        { 59.0, 0.0, 3, std::nullopt },   // below middle C
        { 73.0, 0.0, 3, std::nullopt },   // above the octave
        { 62.0, 1.0, 3, 1.0f },           // bend of a semitone pushes to the end
        { 62.0, -1.0, 3, 0.0f },
        { 62.0, 0.25, 3, 0.75f },
    };

    for (const auto& c : cases)
    {
        const auto got = selectorFor (c.note, c.bend, c.layers, whiteKeys);
        ASSERT_EQ (got.has_value(), c.expected.has_value()) << c.note;
        if (got)
        {
            EXPECT_NEAR (*got, *c.expected, 1e-6f) << c.note << " with " << c.layers << " layers";
        }
    }
}
